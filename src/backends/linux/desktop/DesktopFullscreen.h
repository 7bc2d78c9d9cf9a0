#pragma once

#include <gtk/gtk.h>

// The window's full-screen state, which is the program's full screen on a desktop: the screen's
// own mode is never changed.
class DesktopFullscreen
{
public:
    bool isOn() const { return on; }
    // Into full screen; false without a window.
    bool enter(GtkWindow* window);
    // Out of full screen; false when the window was not in it.
    bool leave(GtkWindow* window);
    // The window is gone, and its state with it.
    void forget() { on = false; }
    // Out of full screen the window's largest size is its contents' size (see the source).
    static void holdWindowedSize(GtkWindow* window, bool hold);

private:
    bool on = false;
};
