#include "backends/linux/desktop/DesktopStyle.h"

#include <gtk/gtk.h>

namespace
{
// The panel's buttons and the dialogs' controls sit at the sizes the program lays them out at,
// so they are drawn compactly, as the program's own window system draws them.
constexpr const char* compactControls = R"css(
button.sandolin-panel { padding: 2px 6px; min-height: 0; min-width: 0; box-shadow: none; }
button.sandolin-panel label { font-size: 9pt; }
.sandolin-dialog entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }
.sandolin-dialog button { min-height: 0; padding: 0 6px; }
.sandolin-dialog * { font-size: 9pt; }
)css";
}

void installDesktopStyle()
{
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, compactControls, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}
