#pragma once

#include <map>

#include "platform/KeySource.h"

// Keys driven by a script instead of a keyboard. A press is latched until the key is next sampled,
// as the Windows key state does, so a key pressed and released between two samples is still seen
// once.
class HeadlessKeySource : public KeySource
{
public:
    void press(int virtualKey);
    void release(int virtualKey);
    // Down for exactly the next sample of the key, then up.
    void tap(int virtualKey);

    bool sample(int virtualKey) override;

private:
    struct KeyState
    {
        bool down = false;
        bool pressedSinceSample = false;
    };

    std::map<int, KeyState> keys;
};
