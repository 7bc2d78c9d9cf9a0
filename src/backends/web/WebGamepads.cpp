/*
 * Copies the page's current controller states into the key source on each poll, then compares the
 * indices seen with those of the previous poll to report controllers that have gone.
 */
#include "backends/web/WebGamepads.h"

#include "backends/web/WebPage.h"
#include "platform/GamepadKeySource.h"
#include "platform/GamepadState.h"

void WebGamepads::poll()
{
    std::set<int> seen;
    for (const webPage::Gamepad& pad : webPage::gamepads())
    {
        GamepadState state;
        state.dpadUp = pad.up;
        state.dpadDown = pad.down;
        state.dpadLeft = pad.left;
        state.dpadRight = pad.right;
        state.south = pad.south;
        state.start = pad.start;
        state.stickX = pad.stickX;
        state.stickY = pad.stickY;
        keys.padChanged(pad.index, state);
        seen.insert(pad.index);
    }
    // Must run before connected is replaced: with 0 and 1 known and only 1 seen, padRemoved(0) is
    // called.
    for (int pad : connected)
    {
        if (seen.count(pad) == 0)
            keys.padRemoved(pad);
    }
    connected = std::move(seen);
}
