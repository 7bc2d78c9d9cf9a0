/*
 * Turns six polled keys into held directions, one-tick pulses and fire and start flags. An update
 * that is neither skipped nor locked out takes one sample, compares it with the previous tick's
 * values and then stores it for the next. keyOrder remembers which arrow went down last and
 * settles opposite arrows held together.
 */
#include "platform/KeyboardController.h"

#include "platform/KeySource.h"
#include "platform/Service.h"

KeySample KeyboardController::sampleKeys()
{
    KeySample keys;
    keys.right = sample(VirtualKey::right);
    keys.down = sample(VirtualKey::down);
    keys.left = sample(VirtualKey::left);
    keys.up = sample(VirtualKey::up);
    keys.space = sample(VirtualKey::space);
    keys.enter = sample(VirtualKey::enter);
    return keys;
}

KeySample KeyboardController::nextSample()
{
    return sampler ? sampler->sampleKeys(*this) : sampleKeys();
}

bool KeyboardController::sample(int virtualKey)
{
    // With no KeySource installed every key reads as up, and the held-back set stays as it is.
    return Service<KeySource>::installed() && heldBack.sample(Service<KeySource>::get(), virtualKey);
}

void KeyboardController::holdBackDownKeys()
{
    if (Service<KeySource>::installed())
        heldBack.holdBackDownKeys(Service<KeySource>::get());
}

KeyboardController::KeyboardController() : InputController(false)
{
    reset();
}

void KeyboardController::reset()
{
    // heldBack is not cleared, so a key held back before the reset must still be released first.
    InputController::reset();
    keyOrder.fill(0);
    prevRight = 0;
    prevDown = 0;
    prevLeft = 0;
    prevUp = 0;
}

void KeyboardController::pushKey(std::int32_t key)
{
    // Runs from the back so that each slot is copied before it is overwritten.
    for (std::size_t slot = keyOrder.size() - 1; slot > 0; --slot)
        keyOrder[slot] = keyOrder[slot - 1];
    keyOrder[0] = key;
}

void KeyboardController::removeKey(std::int32_t key)
{
    for (std::size_t slot = 0; slot < keyOrder.size(); ++slot)
    {
        if (keyOrder[slot] != key)
            continue;
        for (std::size_t later = slot; later + 1 < keyOrder.size(); ++later)
            keyOrder[later] = keyOrder[later + 1];
        keyOrder.back() = 0;
        return;
    }
}

std::int32_t KeyboardController::rank(std::int32_t key) const
{
    for (std::size_t slot = 0; slot < keyOrder.size(); ++slot)
    {
        if (keyOrder[slot] == key)
            return static_cast<std::int32_t>(slot);
    }
    // An absent key ranks 4, behind every held one, so a lone arrow wins its axis.
    return static_cast<std::int32_t>(keyOrder.size());
}

void KeyboardController::update()
{
    if (!windowInForeground)
        return;
    if (lockOut > 0)
    {
        // The sample is thrown away, but taking it clears the latches. The prev fields stay 0
        // after a reset, so an arrow still held gives its pulse on the next update.
        nextSample();
        --lockOut;
        return;
    }
    lockOut = 0;
    const KeySample keys = nextSample();

    pressX = 0;
    pressY = 0;
    // Right, down, left, up: when both arrows of an axis go down together, left and up come last
    // and so win the pulse and the front of keyOrder.
    struct Arrow
    {
        bool isDown;
        std::int32_t wasDown;
        std::int32_t key;
        std::int32_t* pulse;
        std::int32_t pulseValue;
    };
    const Arrow arrows[] = {
        {keys.right, prevRight, VirtualKey::right, &pressX, +1},
        {keys.down, prevDown, VirtualKey::down, &pressY, +1},
        {keys.left, prevLeft, VirtualKey::left, &pressX, -1},
        {keys.up, prevUp, VirtualKey::up, &pressY, -1},
    };
    for (const Arrow& arrow : arrows)
    {
        if (!arrow.isDown)
        {
            removeKey(arrow.key);
        }
        else if (arrow.wasDown == 0)
        {
            pushKey(arrow.key);
            *arrow.pulse = arrow.pulseValue;
        }
    }

    // fireHeld and startHeld still hold the previous tick here; they must be refreshed only after
    // this comparison.
    firePressed = (fireHeld == 0 && keys.space) ? 1 : 0;
    startPressed = (startHeld == 0 && keys.enter) ? 1 : 0;

    dirX = 0;
    if (keys.right)
        dirX = +1;
    // Left held, then right pressed: the ranks are 1 and 0, so dirX stays +1. Once right is
    // released, left ranks 0 against 4 and dirX becomes -1.
    if (keys.left && rank(VirtualKey::left) < rank(VirtualKey::right))
        dirX = -1;
    dirY = 0;
    if (keys.down)
        dirY = +1;
    if (keys.up && rank(VirtualKey::up) < rank(VirtualKey::down))
        dirY = -1;

    fireHeld = keys.space ? 1 : 0;
    startHeld = keys.enter ? 1 : 0;

    prevRight = keys.right ? 1 : 0;
    prevDown = keys.down ? 1 : 0;
    prevLeft = keys.left ? 1 : 0;
    prevUp = keys.up ? 1 : 0;
}
