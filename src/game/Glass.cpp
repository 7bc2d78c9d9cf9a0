#include "game/Glass.h"

#include "audio/SoundEffects.h"
#include "game/Bartender.h"
#include "game/GameWideValues.h"

namespace
{
struct Spot
{
    float x;
    float y;
};

// Where a served glass appears on each counter, beside the tap.
constexpr Spot glassStart[barCount] = {{300, 66}, {305, 105}, {310, 151}, {315, 204}};
// An empty past this x has slipped by the bartender; the 20 pixels before it are where he catches.
constexpr std::int32_t glassCatchX[barCount] = {305, 310, 315, 322};
constexpr std::int32_t catchZoneWidth = 20;
// An empty this close to the catch line makes him reach out for it.
constexpr std::int32_t catchPoseDistance = 30;
// A full glass left of this x has run off the far end of the counter.
constexpr std::int32_t glassFarEndX[barCount] = {10, 10, 10, 10};

constexpr float fullSpeed = -4;
constexpr float emptySpeed = 2;
constexpr float fallSpeed = 4;
constexpr std::int32_t fallDuration = 10;
constexpr std::int32_t blinkDraws = 2;
}

Glass::Glass(GameWideValues& gameValues, AnimationSet* animation, std::int32_t counter)
    : Sprite(animation), bar(counter), values(gameValues)
{
    setPosition(glassStart[bar].x, glassStart[bar].y, -10 - glassStart[bar].y);
    setFrame(fullFrame);
    setBlinkPeriod(blinkDraws);
}

void Glass::move()
{
    if (broken)
    {
        return;
    }
    if (falling)
    {
        addPosition(0, fallSpeed, 0);
    }
    else if (held)
    {
        visible = false;
    }
    else
    {
        visible = true;
        addPosition(empty ? emptySpeed : fullSpeed, 0, 0);
    }
}

void Glass::think()
{
    if (ix < glassFarEndX[bar] && !broken)
    {
        broken = true;
    }
    if (empty && ix > glassCatchX[bar] - catchPoseDistance && bar == values.bartender->bar)
    {
        values.bartender->startCatch();
    }
    if (empty && ix > glassCatchX[bar] - catchZoneWidth && !falling && !broken)
    {
        catchOrMiss();
    }
    if (falling)
    {
        --fallTicks;
        if (fallTicks == 0)
        {
            falling = false;
            broken = true;
        }
    }
    if (broken)
    {
        reportLoss();
        return;
    }
    setFrame(empty ? emptyFrame : fullFrame);
}

void Glass::catchOrMiss()
{
    if (bar == values.bartender->bar && !values.bartender->filling)
    {
        // Caught: the scene and the level lists sweep it out.
        dead = true;
        return;
    }
    if (ix > glassCatchX[bar])
    {
        falling = true;
        fallTicks = fallDuration;
    }
}

void Glass::reportLoss()
{
    if (lossReported)
    {
        return;
    }
    lossReported = true;
    values.bartender->lifeLost = true;
    values.bartender->freezeRequested = true;
    values.playHalted = true;
    values.playEffect(effect::shatter);
    setBlinking(true);
}
