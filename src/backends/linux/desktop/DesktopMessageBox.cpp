#include "backends/linux/desktop/DesktopMessageBox.h"

#include <gtk/gtk.h>

#include "backends/linux/desktop/DesktopKeyboard.h"

namespace
{
// GTK ends lines with LF alone.
std::string shown(const std::string& text)
{
    std::string lines = text;
    std::erase(lines, '\r');
    return lines;
}
}

MessageBoxAnswer DesktopMessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                         MessageBoxButtons buttons)
{
    GtkWindow* parent = owner != nullptr ? GTK_WINDOW(const_cast<void*>(owner)) : nullptr;
    const bool question = buttons != MessageBoxButtons::Ok;
    // GTK's own button sets carry the desktop's translated labels.
    GtkButtonsType offered = GTK_BUTTONS_OK;
    gint preferred = GTK_RESPONSE_OK;
    if (buttons == MessageBoxButtons::OkCancel)
        offered = GTK_BUTTONS_OK_CANCEL;
    if (buttons == MessageBoxButtons::YesNo)
    {
        offered = GTK_BUTTONS_YES_NO;
        preferred = GTK_RESPONSE_YES;
    }
    GtkWidget* box =
        gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, offered, "%s", shown(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), shown(caption).c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(box), preferred);
    const DesktopKeyboard::DialogOpened heldKeysKeptOut;
    const gint response = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    switch (response)
    {
    case GTK_RESPONSE_OK:
        return MessageBoxAnswer::Ok;
    case GTK_RESPONSE_CANCEL:
        return MessageBoxAnswer::Cancel;
    case GTK_RESPONSE_YES:
        return MessageBoxAnswer::Yes;
    case GTK_RESPONSE_NO:
        return MessageBoxAnswer::No;
    default:
        return dismissedAnswer(buttons);
    }
}
