#pragma once

#include <cstdint>
#include <set>

// Keys held down when a dialog or message box opens belong to what the player was doing before
// it (a space still held from serving the last glass): they do not act in it until released. Such
// a key's repeated presses and its release are kept from the dialog; after that release the key
// acts as usual. Key codes are the platform's own, as long as presses and releases agree.
// A dialog that opens by itself during play (not at the player's asking) also keeps out, for a
// moment, the keys pressed just as it appears: they were meant for the game.
class HeldKeyFilter
{
public:
    // How long a dialog that opened by itself keeps fresh presses out.
    static constexpr std::uint32_t unaskedSettleMs = 500;

    // openedAt and the times given to passes are on one millisecond clock (it may wrap).
    explicit HeldKeyFilter(std::set<int> downAtOpening, std::uint32_t openedAt = 0, std::uint32_t settleMs = 0)
        : held(std::move(downAtOpening)), opened(openedAt), settle(settleMs)
    {
    }

    // Whether a press (down) or release of the key reaches the dialog. A key pressed while the
    // dialog settles is held from then on, as if it had been down at the opening.
    bool passes(int key, bool down, std::uint32_t now = 0)
    {
        if (down && now - opened < settle)
        {
            held.insert(key);
            return false;
        }
        if (!held.contains(key))
            return true;
        if (!down)
            held.erase(key);
        return false;
    }

private:
    std::set<int> held;
    std::uint32_t opened;
    std::uint32_t settle;
};
