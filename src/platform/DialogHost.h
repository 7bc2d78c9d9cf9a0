#pragma once

#include <string>

#include "platform/MessageBoxHost.h"
#include "platform/DialogTemplate.h"

// One open modal dialog, as its procedure sees it. Texts are UTF-8.
class DialogWindow
{
public:
    virtual ~DialogWindow() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setControlText(int controlId, const std::string& text) = 0;
    // The control's text, cut to at most maxCharacters characters.
    virtual std::string controlText(int controlId, std::size_t maxCharacters) const = 0;
    virtual void setFocus(int controlId) = 0;
    // Closes the dialog once the procedure's current reaction has returned.
    virtual void end() = 0;
    // A system message box owned by the dialog.
    virtual MessageBoxAnswer messageBox(const std::string& text, const std::string& caption,
                                        MessageBoxButtons buttons) = 0;
};

// The portable behaviour of one dialog: the platform calls it as its dialog opens and reacts.
class DialogProcedure
{
public:
    virtual ~DialogProcedure() = default;
    virtual void opened(DialogWindow& dialog) = 0;
    // A push button was pressed (or Enter, Escape or the close box gave its command id).
    virtual void command(DialogWindow& dialog, int controlId) = 0;
    // The dialog was dragged: the window behind it needs painting again.
    virtual void moved() = 0;
};

class DialogHost
{
public:
    virtual ~DialogHost() = default;
    // Builds the dialog from its template over the owner window (an opaque platform token) and runs
    // it modally: returns once the procedure has ended it.
    virtual void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) = 0;
};
