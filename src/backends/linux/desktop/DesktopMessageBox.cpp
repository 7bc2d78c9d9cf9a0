/*
 * Shows one modal question or notice and maps its buttons to GTK response codes and the response
 * back to an answer. The two switches must agree: a code the second does not know counts as a
 * dismissal.
 */
#include "backends/linux/desktop/DesktopMessageBox.h"

#include <gtk/gtk.h>

#include "backends/linux/desktop/DesktopKeyboard.h"

namespace
{
gint responseOf(MessageBoxAnswer answer)
{
    switch (answer)
    {
    case MessageBoxAnswer::Cancel:
        return GTK_RESPONSE_CANCEL;
    case MessageBoxAnswer::Yes:
        return GTK_RESPONSE_YES;
    case MessageBoxAnswer::No:
        return GTK_RESPONSE_NO;
    case MessageBoxAnswer::Ok:
        break;
    }
    return GTK_RESPONSE_OK;
}

// GTK ends lines with LF alone.
std::string shown(const std::string& text)
{
    std::string lines = text;
    // A CR without an LF goes too: "a\rb" is shown as "ab".
    std::erase(lines, '\r');
    return lines;
}
}

MessageBoxAnswer DesktopMessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                         MessageBoxButtons buttons)
{
    GtkWindow* parent = owner != nullptr ? GTK_WINDOW(const_cast<void*>(owner)) : nullptr;
    const bool question = buttons != MessageBoxButtons::Ok;
    // The text goes in through "%s", so a percent sign in it is not read as a format.
    GtkWidget* box = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", shown(text).c_str());
    // The program's words, not GTK's, which follow the desktop's language.
    for (MessageBoxAnswer button : buttonsOf(buttons))
        gtk_dialog_add_button(GTK_DIALOG(box), words().of(button).c_str(), responseOf(button));
    // The first button of the set is the one Enter presses.
    const gint preferred = responseOf(buttonsOf(buttons).front());
    gtk_window_set_title(GTK_WINDOW(box), shown(caption).c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(box), preferred);
    // Must live while the box runs: a key still held from before, such as Enter, would otherwise
    // answer it at once.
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
        // Closed without a button, by the close box for instance; the answer then depends on which
        // buttons were offered.
        return dismissedAnswer(buttons);
    }
}
