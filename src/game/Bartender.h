#pragma once

#include <cstdint>

#include "objects/Sprite.h"

class AnimationSet;
struct GameWideValues;

// The player's sprite behind the right-hand ends of the counters. The arrows move him from counter
// to counter (wrapping round), holding fire keeps him at the tap and releasing it serves a glass on
// his counter. He does not make the glass: he raises serveRequested and the game creates it. The
// flags below are how customers, glasses and the game talk to him.
class Bartender : public Sprite
{
public:
    // Frames of his picture set.
    static constexpr int tapFrame = 0;
    static constexpr int serveFrame = 1;
    static constexpr int lifeLostFrame = 2;
    static constexpr int celebrateFrame = 3;
    static constexpr int standFrame = 4;

    // He reads the halt of play and plays his effects through the values of his game.
    Bartender(GameWideValues& values, AnimationSet* animation);

    // Back to counter 0, standing, with every flag and request cleared.
    void reset();
    // An empty glass is coming in on his counter: show the catch pose.
    void startCatch();
    // The level is complete: show the celebration and tell the game.
    void celebrate();

    void move() override;
    void think() override;
    void draw() override;

    bool catching = false;
    std::int32_t catchTicks = 0;
    bool filling = false;
    bool lifeLost = false;
    bool levelDone = false;
    std::int32_t celebrateTicks = 0;
    bool freezeRequested = false;
    std::int32_t bar = 0;
    // An arrow pressed while filling (-1 up, +1 down), carried out after the release.
    std::int32_t heldDirection = 0;
    bool serveRequested = false;
    std::int32_t serveBar = -1;
    std::int32_t ticksSinceServe = 10;
    // The counter on which fire was released and no request made yet, -1 none.
    std::int32_t pendingServe = -1;

private:
    GameWideValues& values;

    void takeFireKey();
    void showPose();
    void showCatchPose();
    void changeCounter();
};
