#pragma once

#include <cstdint>

#include "objects/Sprite.h"

class AnimationSet;
class Glass;
struct GameWideValues;

// A customer walks along his counter from its left end towards the bartender. He takes a full glass
// that reaches him, is pushed back while he drinks, then sends the empty back and walks on. Pushed
// out past the start of his counter he leaves and scores; reaching the bartender's end costs a life.
class Customer : public Sprite
{
public:
    // Frames relative to his kind's first frame.
    static constexpr int firstWalkFrame = 0;
    static constexpr int secondWalkFrame = 2;
    static constexpr int drinkFrame = 4;
    static constexpr int framesPerKind = 5;

    // Customer number index of the level, of the given kind (0..4). Customers are dealt over the
    // counters in turn and queue up 35 pixels apart on each.
    Customer(GameWideValues& values, AnimationSet* animation, std::int32_t index, std::int32_t kind);

    void move() override;
    void think() override;

    std::int32_t bar = 0;
    // 0..3, advances every tick.
    std::int32_t stepPhase = 0;
    // Ticks left before he lets go of the empty glass.
    std::int32_t drinkTicks = 0;
    Glass* heldGlass = nullptr;
    // Flips every fourth tick; picks one of the two frames of a walking cycle.
    bool stepToggle = false;
    std::int16_t frameBase = 0;
    // He reached the bartender's end and the life loss has been reported.
    bool reachedEnd = false;
    // Ticks left of the second walking cycle.
    std::int32_t strollTicks = 0;

    std::int32_t kind() const { return frameBase / framesPerKind; }

private:
    GameWideValues& values;

    std::int32_t newStrollTicks();
    void showWalkingCycle(int cycleFrame);
    void leaveBar();
    void reportReachedEnd();
    void letGoOfGlass();
    void lookForGlass();
};
