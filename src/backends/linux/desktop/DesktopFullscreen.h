#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/WindowHost.h"

// The window's full-screen state, which stands for the one display mode offered: the 640 x 480
// one that the program asks for. The screen's own mode is never changed.
class DesktopFullscreen
{
public:
    static std::vector<DisplayMode> modes();

    bool isOn() const { return on; }
    // Into full screen for the mode asked (the DisplayModeField bits say which of its fields
    // count); false for a mode other than the one offered.
    bool enter(GtkWindow* window, const DisplayMode& mode, unsigned fields);
    // Out of full screen; false when the window was not in it.
    bool leave(GtkWindow* window);
    // The window is gone, and its state with it.
    void forget() { on = false; }
    // Out of full screen the window's largest size is its contents' size (see the source).
    static void holdWindowedSize(GtkWindow* window, bool hold);

private:
    bool on = false;
};
