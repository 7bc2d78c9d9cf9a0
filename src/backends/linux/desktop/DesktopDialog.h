#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "platform/DialogHost.h"
#include "platform/DialogFit.h"

// One open dialog: a GTK dialog holding the template's controls, reached by control id.
class DesktopDialog : public DialogWindow
{
public:
    DesktopDialog(GtkWindow* owner, const DialogTemplate& dialogTemplate, DialogProcedure& procedure);
    ~DesktopDialog() override;
    DesktopDialog(const DesktopDialog&) = delete;
    DesktopDialog& operator=(const DesktopDialog&) = delete;

    // Shows the dialog and runs it until the procedure ends it.
    void runModal();

    void setCaption(const std::string& caption) override;
    void setControlText(int controlId, const std::string& text) override;
    std::string controlText(int controlId, std::size_t maxCharacters) const override;
    void setFocus(int controlId) override;
    void end() override { ended = true; }
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) override;
    // The work runs on a thread of its own while GTK's main loop goes on here.
    bool runAlive(const Work& work) override;

private:
    struct Control
    {
        DialogControlKind kind;
        GtkWidget* widget; // what is placed in the layout
        GtkWidget* text;   // what holds the text: the button's label, the entry, the text view
        FitControl place;  // where it is in the layout, in pixels
    };

    void build(const DialogTemplate& dialogTemplate);
    GtkWidget* makeControl(const DialogControl& control, Control& made);
    // Grows the dialog until its texts show whole (fitDialog).
    void fitTexts();
    int captionWidth(const Control& control) const;
    int wrappedHeight(const Control& control, int width) const;
    // Carries out a command with the dialog shown busy until the procedure returns.
    void command(int controlId);
    void setCursor(const char* name);

    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);

    DialogProcedure& procedure;
    GtkWidget* dialog = nullptr;
    GtkWidget* layout = nullptr;
    std::map<int, Control> controls;
    // The control ids in the template's order.
    std::vector<int> order;
    WindowSize size;
    int cancelId = 0;
    bool hasCloseBox = false;
    bool ended = false;
    bool busy = false;
    int lastX = -1;
    int lastY = -1;
};
