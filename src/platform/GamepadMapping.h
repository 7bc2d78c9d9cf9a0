#pragma once

#include "platform/GamepadState.h"

// One game controller as the keys it stands for: the d-pad and the left stick are the arrows,
// the south button is space (fire: held as long as the button is) and start is Enter.
//
// A stick tilted only a little sends nothing, so that a resting or drifting stick cannot move the
// bartender; a direction is taken once its axis is tilted past half way and let go only when the
// axis is back near the middle, so that a stick held about half way does not flicker on and off.
class GamepadMapping
{
public:
    // Within this distance of the middle an axis is at rest: its direction is let go.
    static constexpr float deadZone = 0.25f;
    // From this distance on an axis takes its direction.
    static constexpr float pressPoint = 0.5f;

    void update(const GamepadState& state);
    // Whether the controller holds this virtual key now.
    bool holds(int virtualKey) const;

private:
    // A stick axis's direction: -1, 0 or +1, kept between the dead zone and the press point.
    struct StickAxis
    {
        int direction = 0;
        void follow(float value);
    };

    GamepadState last;
    StickAxis stickX;
    StickAxis stickY;
};
