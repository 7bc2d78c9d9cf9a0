#pragma once

#include <cstdint>

#include "objects/Sprite.h"

class AnimationSet;
struct GameWideValues;

// One glass on one counter for its whole life: full, it slides from the bartender towards the
// customers; a customer holds it while he drinks; empty, it slides back and the bartender must catch
// it. A full glass reaching the far end, or an empty passing the bartender and falling, breaks and
// costs a life.
class Glass : public Sprite
{
public:
    static constexpr int fullFrame = 5;
    static constexpr int emptyFrame = 6;

    Glass(GameWideValues& values, AnimationSet* animation, std::int32_t counter);

    void move() override;
    void think() override;

    bool empty = false;
    // A customer holds it: hidden and still.
    bool held = false;
    std::int32_t bar = 0;
    std::int32_t fallTicks = 0;
    // Lost: it stops and blinks.
    bool broken = false;
    bool lossReported = false;
    // The empty passed the bartender and falls.
    bool falling = false;

private:
    GameWideValues& values;

    void catchOrMiss();
    void reportLoss();
};
