/*
 * Answers whether a virtual key is down, from the table that press and release fill and, until
 * eventsOnly is set, also from the X server's live keyboard state. Both paths speak the same
 * codes, because virtualKeyOf folds keypad variants into the main key.
 */
#include "backends/linux/desktop/LinuxKeySource.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>

namespace
{
// Whether the X server reports any key of this virtual key down right now.
bool physicallyDown(int virtualKey)
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return false;
    Display* x = gdk_x11_display_get_xdisplay(display);
    char keymap[32] = {};
    XQueryKeymap(x, keymap);
    for (int keycode = 8; keycode < 256; ++keycode)
    {
        // The keymap holds one bit per keycode, eight to a byte: keycode 36 is bit 4 of byte 4.
        if ((keymap[keycode / 8] & (1 << (keycode % 8))) == 0)
            continue;
        // Group 0, level 0 is the unshifted symbol, so a held Shift does not change the match.
        const KeySym symbol = XkbKeycodeToKeysym(x, static_cast<KeyCode>(keycode), 0, 0);
        if (virtualKeyOf(static_cast<unsigned>(symbol)) == virtualKey)
            return true;
    }
    return false;
}
}

int virtualKeyOf(unsigned gdkKeyValue)
{
    switch (gdkKeyValue)
    {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return VirtualKey::enter;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return VirtualKey::space;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return VirtualKey::left;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return VirtualKey::up;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return VirtualKey::right;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return VirtualKey::down;
    case GDK_KEY_F1:
        return VirtualKey::f1;
    case GDK_KEY_F11:
        return VirtualKey::f11;
    case GDK_KEY_Escape:
        return VirtualKey::escape;
    default:
        return 0;
    }
}

bool LinuxKeySource::sample(int virtualKey)
{
    const bool seen = keys.sample(virtualKey);
    // The table is sampled first in either case; the server is asked only when the table says no.
    return eventsOnly ? seen : seen || physicallyDown(virtualKey);
}

void LinuxKeySource::press(int virtualKey)
{
    keys.press(virtualKey);
}

void LinuxKeySource::release(int virtualKey)
{
    keys.release(virtualKey);
}
