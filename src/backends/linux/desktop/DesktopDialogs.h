#pragma once

#include "platform/DialogHost.h"

// The program's dialogs as modal GTK dialogs over their owner window, laid out from the dialog
// data: every control at its place, the texts the procedure sets, Enter pressing the default
// button and Escape the cancel button (where the dialog has one).
class DesktopDialogs : public DialogHost
{
public:
    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;
};
