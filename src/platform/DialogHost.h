#pragma once

#include <atomic>
#include <functional>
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

    // Work that takes seconds (a score registration measures the machine and waits for the
    // server). Carries it out while the dialog stays alive: it and the window behind it are
    // painted, it can be moved, and its buttons reach the procedure, which may end the dialog
    // meanwhile. Then abandoned is raised, the work is to stop as soon as it can, and the dialog
    // goes at once. Returns once the work has returned: true when the dialog is still open. A
    // platform without threads does the work at once (the browser's waits give way by themselves).
    using Work = std::function<void(const std::atomic<bool>& abandoned)>;
    virtual bool runAlive(const Work& work)
    {
        const std::atomic<bool> never{false};
        work(never);
        return true;
    }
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
    // The dialog opens by itself during play rather than at the player's asking: the keys pressed
    // as it appears are kept from it for a moment (HeldKeyFilter).
    virtual bool opensUnasked() const { return false; }
};

class DialogHost
{
public:
    virtual ~DialogHost() = default;
    // Builds the dialog from its template over the owner window (an opaque platform token) and runs
    // it modally: returns once the procedure has ended it.
    virtual void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) = 0;
};
