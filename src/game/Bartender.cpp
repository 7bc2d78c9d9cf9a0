#include "game/Bartender.h"

#include "audio/SoundEffects.h"
#include "game/GameWideValues.h"
#include "platform/InputController.h"

namespace
{
struct Spot
{
    float x;
    float y;
};

// Where he stands on each counter in each pose; the pictures differ in size, so each pose has its
// own place.
constexpr Spot standPositions[barCount] = {{320, 75}, {326, 114}, {332, 162}, {338, 210}};
constexpr Spot fillPositions[barCount] = {{327, 77}, {335, 115}, {348, 164}, {360, 214}};
constexpr Spot servePositions[barCount] = {{315, 75}, {321, 114}, {327, 162}, {333, 210}};

// The serve pose shows while ticksSinceServe is at most this, i.e. for three ticks after a release.
constexpr std::int32_t servePoseTicks = 2;
constexpr std::int32_t ticksSinceServeLimit = 10;
// Draws of the celebration before he raises his arms, and the most that are counted.
constexpr std::int32_t celebrationRaiseDraws = 18;
constexpr std::int32_t celebrationDrawLimit = 100;
}

Bartender::Bartender(GameWideValues& gameValues, AnimationSet* animation) : Sprite(animation), values(gameValues)
{
    setFrame(standFrame);
    reset();
}

void Bartender::reset()
{
    bar = 0;
    setFrame(standFrame);
    setPosition(standPositions[0].x, standPositions[0].y, 0);
    filling = false;
    pendingServe = -1;
    catching = false;
    catchTicks = 0;
    levelDone = false;
    celebrateTicks = 0;
    lifeLost = false;
    ticksSinceServe = ticksSinceServeLimit;
    freezeRequested = false;
    heldDirection = 0;
    serveRequested = false;
    serveBar = -1;
}

void Bartender::startCatch()
{
    catching = true;
    catchTicks = 0;
}

void Bartender::celebrate()
{
    levelDone = true;
    celebrateTicks = 0;
}

void Bartender::move()
{
    if (values.playHalted)
    {
        return;
    }
    takeFireKey();
    showPose();
    if (catching)
    {
        showCatchPose();
    }
    // The pose was placed for the old counter, so a change shows from the next tick on.
    changeCounter();
}

void Bartender::takeFireKey()
{
    if (controller != nullptr && controller->fireHeld != 0)
    {
        filling = true;
        ticksSinceServe = 0;
    }
    else if (filling)
    {
        filling = false;
        pendingServe = bar;
    }
}

void Bartender::showPose()
{
    if (filling)
    {
        setFrame(tapFrame);
        setPosition(fillPositions[bar].x, fillPositions[bar].y, 0);
        return;
    }
    if (ticksSinceServe <= servePoseTicks)
    {
        setFrame(serveFrame);
        setPosition(servePositions[bar].x, servePositions[bar].y, 0);
    }
    else
    {
        setFrame(standFrame);
        setPosition(standPositions[bar].x, standPositions[bar].y, 0);
    }
    if (ticksSinceServe < ticksSinceServeLimit)
    {
        ++ticksSinceServe;
    }
}

void Bartender::showCatchPose()
{
    // An incoming empty renews the pose every tick, so it lasts while the glass comes in and two
    // ticks more.
    setFrame(serveFrame);
    setPosition(servePositions[bar].x, servePositions[bar].y, 0);
    ++catchTicks;
    if (catchTicks > 1)
    {
        catching = false;
        catchTicks = 0;
    }
}

void Bartender::changeCounter()
{
    const std::int32_t pressed = controller != nullptr ? controller->pressY : 0;
    if (pressed != 0 && filling)
    {
        // He cannot leave the tap; the last arrow pressed is carried out after the release.
        heldDirection = pressed;
    }
    if (filling)
    {
        return;
    }
    if (pressed > 0 || heldDirection > 0)
    {
        heldDirection = 0;
        bar = bar == barCount - 1 ? 0 : bar + 1;
    }
    else if (pressed < 0 || heldDirection < 0)
    {
        heldDirection = 0;
        bar = bar == 0 ? barCount - 1 : bar - 1;
    }
}

void Bartender::think()
{
    // He never ages or dies, so the sprite's own think is not run.
    if (pendingServe != -1 && !values.playHalted)
    {
        serveRequested = true;
        serveBar = pendingServe;
        values.playEffect(effect::slide);
        pendingServe = -1;
    }
}

void Bartender::draw()
{
    if (levelDone)
    {
        if (celebrateTicks < celebrationDrawLimit)
        {
            ++celebrateTicks;
        }
        setFrame(celebrateTicks >= celebrationRaiseDraws ? celebrateFrame : tapFrame);
    }
    if (lifeLost)
    {
        setFrame(lifeLostFrame);
    }
    Sprite::draw();
}
