/*
 * Turns a controller's buttons and stick into held keys: update stores the state and settles each
 * stick axis, and holds answers from both.
 */
#include "platform/GamepadMapping.h"

#include <cmath>

#include "platform/KeySource.h"

void GamepadMapping::StickAxis::follow(float value)
{
    // A value that is no number (a broken driver or browser) is a stick at rest.
    const float distance = std::isfinite(value) ? std::fabs(value) : 0.0f;
    // Between deadZone and pressPoint neither branch runs and the old direction stays, so a stick
    // trembling near one limit does not press and release its key over and over.
    if (distance <= deadZone)
        direction = 0;
    else if (distance >= pressPoint)
        direction = value < 0 ? -1 : +1;
}

void GamepadMapping::update(const GamepadState& state)
{
    last = state;
    stickX.follow(state.stickX);
    stickY.follow(state.stickY);
}

bool GamepadMapping::holds(int virtualKey) const
{
    switch (virtualKey)
    {
    case VirtualKey::up:
        return last.dpadUp || stickY.direction < 0;
    case VirtualKey::down:
        return last.dpadDown || stickY.direction > 0;
    case VirtualKey::left:
        return last.dpadLeft || stickX.direction < 0;
    case VirtualKey::right:
        return last.dpadRight || stickX.direction > 0;
    case VirtualKey::space:
        return last.south;
    case VirtualKey::enter:
        return last.start;
    default:
        return false;
    }
}
