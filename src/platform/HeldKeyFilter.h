#pragma once

#include <set>

// Keys held down when a dialog or message box opens belong to what the player was doing before
// it (a space still held from serving the last glass): they do not act in it until released. Such
// a key's repeated presses and its release are kept from the dialog; after that release the key
// acts as usual. Key codes are the platform's own, as long as presses and releases agree.
class HeldKeyFilter
{
public:
    explicit HeldKeyFilter(std::set<int> downAtOpening) : held(std::move(downAtOpening)) {}

    // Whether a press (down) or release of the key reaches the dialog.
    bool passes(int key, bool down)
    {
        if (!held.contains(key))
            return true;
        if (!down)
            held.erase(key);
        return false;
    }

private:
    std::set<int> held;
};
