#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/HeldKeyFilter.h"

class LinuxKeySource;

// Every key event of the program's windows passes here before GTK dispatches it: the keys now
// down are known whichever window has the keyboard, and the innermost open dialog or message box
// does not see the keys that were held when it opened (HeldKeyFilter). While a dialog has the
// keyboard the game's keys follow its key events too, so that what is still down when it closes
// (the Enter that closed it) is known to be down and held back from the game.
class DesktopKeyboard
{
public:
    explicit DesktopKeyboard(LinuxKeySource& gameKeys);
    ~DesktopKeyboard();
    DesktopKeyboard(const DesktopKeyboard&) = delete;
    DesktopKeyboard& operator=(const DesktopKeyboard&) = delete;

    // For as long as it lives, the dialog opened with it keeps held keys out, and for settleMs the
    // keys pressed as it appears.
    class DialogOpened
    {
    public:
        explicit DialogOpened(std::uint32_t settleMs = 0);
        ~DialogOpened();
        DialogOpened(const DialogOpened&) = delete;
        DialogOpened& operator=(const DialogOpened&) = delete;
    };

private:
    static void dispatch(GdkEvent* event, gpointer self);
    bool passes(const GdkEventKey& key);

    LinuxKeySource& gameKeys;
    std::set<int> down;
    std::vector<HeldKeyFilter> openDialogs;
};
