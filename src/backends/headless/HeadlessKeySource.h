#pragma once

#include "platform/KeySource.h"
#include "platform/KeyStateTable.h"

// Keys driven by a script instead of a keyboard. A press is latched until the key is next sampled,
// as the Windows key state does, so a key pressed and released between two samples is still seen
// once.
class HeadlessKeySource : public KeySource
{
public:
    void press(int virtualKey) { keys.press(virtualKey); }
    void release(int virtualKey) { keys.release(virtualKey); }
    // Down for exactly the next sample of the key, then up.
    void tap(int virtualKey);

    bool sample(int virtualKey) override { return keys.sample(virtualKey); }
    bool isDown(int virtualKey) const { return keys.isDown(virtualKey); }

private:
    KeyStateTable keys;
};
