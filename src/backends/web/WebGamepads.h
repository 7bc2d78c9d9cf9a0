#pragma once

#include <set>

class GamepadKeySource;

// The game controllers through the browser's Gamepad API, which is asked for their state at every
// pass of the program's loop (it has no events for buttons). Controllers in the standard mapping
// give the d-pad, the south button, start and the left stick; one that goes away lets go of its
// keys.
class WebGamepads
{
public:
    explicit WebGamepads(GamepadKeySource& keys) : keys(keys) {}

    void poll();

private:
    GamepadKeySource& keys;
    std::set<int> connected;
};
