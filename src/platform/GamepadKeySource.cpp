/*
 * Merges the controllers' states into one key table, padKeys, which is brought up to date at each
 * change and read by sample beside the keyboard.
 */
#include "platform/GamepadKeySource.h"

namespace
{
// refreshKeys looks at these keys alone, so a key added to GamepadMapping::holds has to be listed
// here too.
constexpr int padKeyList[] = {VirtualKey::up,    VirtualKey::down,  VirtualKey::left,
                              VirtualKey::right, VirtualKey::space, VirtualKey::enter};
}

GamepadKeySource::GamepadKeySource(KeySource& keyboard) : keyboard(keyboard) {}

void GamepadKeySource::padChanged(int pad, const GamepadState& state)
{
    // A number not seen before gets a fresh mapping on its first report.
    pads[pad].update(state);
    refreshKeys();
}

void GamepadKeySource::padRemoved(int pad)
{
    pads.erase(pad);
    refreshKeys();
}

void GamepadKeySource::refreshKeys()
{
    for (int key : padKeyList)
    {
        bool held = false;
        for (const auto& [pad, mapping] : pads)
            held = held || mapping.holds(key);
        if (held)
            padKeys.press(key);
        else
            padKeys.release(key);
    }
}

bool GamepadKeySource::sample(int virtualKey)
{
    // Both are asked, so that each one's record of presses since the last sample is used up.
    const bool onKeyboard = keyboard.sample(virtualKey);
    const bool onPads = padKeys.sample(virtualKey);
    return onKeyboard || onPads;
}
