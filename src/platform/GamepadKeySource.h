#pragma once

#include <map>

#include "platform/GamepadMapping.h"
#include "platform/KeySource.h"
#include "platform/KeyStateTable.h"

// The keyboard and every connected game controller as one keyboard: a key is down while the
// keyboard or any controller holds it, so several controllers act together like several
// keyboards, and a key held on one and let go on another stays down until all have let go.
// Controller presses are sampled as keys are: one that came and went between two samples is
// still seen once.
//
// The platform tells it each controller's state whenever it learns one, under a number of its
// choosing that stays the same while the controller is connected, and when a controller is gone.
class GamepadKeySource : public KeySource
{
public:
    explicit GamepadKeySource(KeySource& keyboard);

    void padChanged(int pad, const GamepadState& state);
    // A controller that is gone lets go of every key it held.
    void padRemoved(int pad);

    bool sample(int virtualKey) override;

private:
    void refreshKeys();

    KeySource& keyboard;
    std::map<int, GamepadMapping> pads;
    KeyStateTable padKeys;
};
