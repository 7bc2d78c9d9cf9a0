/*
 * Keeps two flags for each key: events set and clear down, while only sample clears
 * pressedSinceSample.
 */
#include "platform/KeyStateTable.h"

void KeyStateTable::press(int virtualKey)
{
    KeyState& key = keys[virtualKey];
    if (!key.down)
        key.pressedSinceSample = true;
    key.down = true;
}

void KeyStateTable::release(int virtualKey)
{
    // pressedSinceSample stays set, so a press and release between two samples still reads down
    // once.
    keys[virtualKey].down = false;
}

void KeyStateTable::releaseAll()
{
    for (auto& [virtualKey, key] : keys)
        key.down = false;
}

bool KeyStateTable::sample(int virtualKey)
{
    auto found = keys.find(virtualKey);
    if (found == keys.end())
        return false;
    KeyState& key = found->second;
    const bool seen = key.down || key.pressedSinceSample;
    key.pressedSinceSample = false;
    return seen;
}
