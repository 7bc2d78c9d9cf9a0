#include "backends/linux/desktop/DesktopFullscreen.h"

#include <gdk/gdkwayland.h>

bool DesktopFullscreen::enter(GtkWindow* window)
{
    if (window == nullptr)
        return false;
    if (!on)
    {
        on = true;
        holdWindowedSize(window, false);
        gtk_window_fullscreen(window);
    }
    return true;
}

bool DesktopFullscreen::leave(GtkWindow* window)
{
    if (!on)
        return false;
    on = false;
    if (window != nullptr)
        gtk_window_unfullscreen(window);
    return true;
}

// A Wayland compositor hands a window that leaves full screen the size it remembers for it, which
// need not be the size of its contents; the window takes what the compositor gives unless its
// largest size says otherwise. Out of full screen that largest size is the contents' size. (An X11
// window manager would refuse to maximize a window of fixed size, so there the window keeps its
// size by its contents alone.)
void DesktopFullscreen::holdWindowedSize(GtkWindow* window, bool hold)
{
    GdkDisplay* display = gdk_display_get_default();
    if (window == nullptr || display == nullptr || !GDK_IS_WAYLAND_DISPLAY(display))
        return;
    GdkGeometry hints{};
    if (hold)
    {
        GtkRequisition contents;
        gtk_widget_get_preferred_size(GTK_WIDGET(window), &contents, nullptr);
        hints.max_width = contents.width;
        hints.max_height = contents.height;
    }
    gtk_window_set_geometry_hints(window, nullptr, &hints, hold ? GDK_HINT_MAX_SIZE : static_cast<GdkWindowHints>(0));
}
