#pragma once

#include <set>

class KeySource;

// Keys that went down while a menu had the keyboard belong to the menu, not to the game. When a
// menu closes, every key of the program that reads down (held, or pressed since its last sample)
// is held back: it reads as up until it has been sampled up once, so only a fresh press acts.
class KeyHoldBack
{
public:
    void holdBackDownKeys(KeySource& keys);
    // The key's sample as the game may see it.
    bool sample(KeySource& keys, int virtualKey);
    bool holdsBack(int virtualKey) const { return heldBack.contains(virtualKey); }

private:
    std::set<int> heldBack;
};
