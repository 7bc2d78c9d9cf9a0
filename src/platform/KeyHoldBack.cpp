/*
 * Masks keys through a set: holdBackDownKeys adds to it, and a later up sample removes the key
 * again.
 */
#include "platform/KeyHoldBack.h"

#include "platform/KeySource.h"

namespace
{
constexpr int programKeys[] = {VirtualKey::enter, VirtualKey::space, VirtualKey::left, VirtualKey::up,
                               VirtualKey::right, VirtualKey::down,  VirtualKey::f1};
}

void KeyHoldBack::holdBackDownKeys(KeySource& keys)
{
    for (int key : programKeys)
    {
        // Sampling also uses up the key's latch, so a tap made in the menu is caught here.
        if (keys.sample(key))
            heldBack.insert(key);
    }
}

bool KeyHoldBack::sample(KeySource& keys, int virtualKey)
{
    const bool down = keys.sample(virtualKey);
    if (!heldBack.contains(virtualKey))
        return down;
    if (!down)
        heldBack.erase(virtualKey);
    return false;
}
