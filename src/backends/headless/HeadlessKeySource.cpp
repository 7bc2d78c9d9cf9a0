#include "backends/headless/HeadlessKeySource.h"

void HeadlessKeySource::press(int virtualKey)
{
    KeyState& key = keys[virtualKey];
    if (!key.down)
        key.pressedSinceSample = true;
    key.down = true;
}

void HeadlessKeySource::release(int virtualKey)
{
    keys[virtualKey].down = false;
}

void HeadlessKeySource::tap(int virtualKey)
{
    press(virtualKey);
    release(virtualKey);
}

bool HeadlessKeySource::sample(int virtualKey)
{
    auto found = keys.find(virtualKey);
    if (found == keys.end())
        return false;
    KeyState& key = found->second;
    const bool seen = key.down || key.pressedSinceSample;
    key.pressedSinceSample = false;
    return seen;
}
