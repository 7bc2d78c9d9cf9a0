#include "game/Customer.h"

#include "audio/SoundEffects.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"

namespace
{
struct Spot
{
    float x;
    float y;
};

// Where the first customer of each counter starts; a customer pushed back past this x leaves.
constexpr Spot customerStart[barCount] = {{20, 44}, {25, 82}, {25, 126}, {22, 177}};
// A customer past this x has reached the bartender's end of the counter.
constexpr std::int32_t customerEndX[barCount] = {289, 293, 299, 303};

constexpr float queueSpacing = 35;
constexpr float walkSpeed = 0.5f;
constexpr float pushBackSpeed = -1;
// He takes a full glass whose x is within this many pixels of his own.
constexpr std::int32_t reach = 3;
constexpr std::int32_t drinkDuration = 60;
// A glass he lets go of reappears this far to his right.
constexpr float releaseOffset = 7;
// Points for leaving the bar, and the time bonus: this many divided by the milliseconds the level
// has run, so it is worth something only in the first 54 seconds.
constexpr std::int32_t pushOutPoints = 10;
constexpr std::uint32_t timeBonusDividend = 54000;
}

Customer::Customer(GameWideValues& gameValues, AnimationSet* animation, std::int32_t index, std::int32_t customerKind)
    : Sprite(animation), bar(index % barCount), values(gameValues)
{
    // Customers queue up counter by counter: the first barCount stand first in line, and so on.
    const std::int32_t placeInQueue = index / barCount;
    setPosition(static_cast<float>(placeInQueue) * queueSpacing + customerStart[bar].x, customerStart[bar].y, 0);
    stepToggle = customerKind % 2 != 0;
    frameBase = static_cast<std::int16_t>(customerKind * framesPerKind);
    stepPhase = (index + customerKind) % 3;
    setFrame(frameBase);
    strollTicks = newStrollTicks();
    showWalkingCycle(secondWalkFrame);
    // He arrives already one step into his walk.
    Customer::move();
}

std::int32_t Customer::newStrollTicks()
{
    return static_cast<std::int32_t>(values.random.next() % 70) + 50;
}

void Customer::showWalkingCycle(int cycleFrame)
{
    setFrame(frameBase + cycleFrame + (stepToggle ? 0 : 1));
}

void Customer::move()
{
    ++stepPhase;
    if (stepPhase > 3)
    {
        stepPhase = 0;
        stepToggle = !stepToggle;
    }
    if (heldGlass != nullptr)
    {
        // Drinking: a little behind where he stood, pushed back a pixel per tick, and set for a new
        // stroll once he walks on.
        setPosition(x, y, 10 - y);
        strollTicks = newStrollTicks();
        setFrame(frameBase + drinkFrame);
        addPosition(pushBackSpeed, 0, 0);
        return;
    }
    // A customer on a lower counter is drawn in front of one on a higher counter.
    setPosition(x, y, -y);
    if (strollTicks > 0)
    {
        --strollTicks;
        showWalkingCycle(secondWalkFrame);
    }
    else
    {
        showWalkingCycle(firstWalkFrame);
    }
    addPosition(walkSpeed, 0, 0);
}

void Customer::think()
{
    if (static_cast<float>(ix) < customerStart[bar].x)
    {
        leaveBar();
        // He has left: a glass he took now would stay hidden in the level for good.
        return;
    }
    if (ix > customerEndX[bar] && !reachedEnd)
    {
        reportReachedEnd();
    }
    if (heldGlass != nullptr)
    {
        if (drinkTicks != 0)
        {
            --drinkTicks;
            return;
        }
        letGoOfGlass();
    }
    // A glass that slid up to him while he drank is taken as soon as his hands are free.
    lookForGlass();
}

void Customer::leaveBar()
{
    std::uint32_t elapsed =
        values.readClock(ClockUse::timeBonus) - static_cast<std::uint32_t>(values.levelStartTime.get());
    if (elapsed == 0)
    {
        elapsed = 1;
    }
    values.score->add(static_cast<std::int32_t>(timeBonusDividend / elapsed));
    values.score->add(pushOutPoints);
    if (heldGlass != nullptr)
    {
        heldGlass->dead = true;
    }
    dead = true;
}

void Customer::reportReachedEnd()
{
    reachedEnd = true;
    setBlinking(true);
    values.bartender->lifeLost = true;
    values.bartender->freezeRequested = true;
    values.playHalted = true;
    values.playEffect(effect::shatter);
}

void Customer::letGoOfGlass()
{
    heldGlass->held = false;
    heldGlass->empty = true;
    heldGlass->setPosition(x + releaseOffset, heldGlass->y, 0);
    heldGlass = nullptr;
}

void Customer::lookForGlass()
{
    ObjectList& glasses = values.glassesOnBar[bar];
    for (GameObject* object = glasses.first(); object != nullptr; object = glasses.nextObject())
    {
        auto* glass = static_cast<Glass*>(object);
        const std::int32_t distance = glass->ix - ix;
        if (!glass->empty && !glass->held && distance >= -reach && distance <= reach)
        {
            glass->held = true;
            heldGlass = glass;
            drinkTicks = drinkDuration;
            return;
        }
    }
}
