/*
 * Carries out the button requests of the ButtonHost interface on the GTK window held by
 * DesktopWindow. The void* that createButton returns is the handle callers pass back to the other
 * two methods, which cast it to a GTK widget again.
 */
#include "backends/linux/desktop/DesktopButtons.h"

#include <gtk/gtk.h>

#include "backends/linux/desktop/DesktopWindow.h"

namespace
{
// Captions are shown as the tables write them, line breaks included.
std::string shownCaption(const std::string& caption)
{
    std::string text = caption;
    std::erase(text, '\r');
    return text;
}
}

void* DesktopButtons::createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style,
                                   int x, int y, int width, int height)
{
    // Only the program's own window can be the parent; the null test also covers a window that
    // does not exist yet or any more.
    if (parentWindow == nullptr || parentWindow != window.window())
        return nullptr;
    return window.addButton(shownCaption(caption), style.multiLine, x, y, width, height);
}

void DesktopButtons::setButtonText(void* control, const std::string& caption)
{
    // Without its window the button behind the handle may be gone, so the handle is not touched.
    if (control == nullptr || window.window() == nullptr)
        return;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(control));
    if (label != nullptr && GTK_IS_LABEL(label))
        gtk_label_set_text(GTK_LABEL(label), shownCaption(caption).c_str());
}

void DesktopButtons::moveButton(void* control, int x, int y, int width, int height)
{
    if (control != nullptr)
        window.moveButton(static_cast<GtkWidget*>(control), x, y, width, height);
}
