#pragma once

#include "platform/DialogHost.h"

// The program's dialogs from their DIALOG resources (generated from the same dialog data as on the
// other platforms), run modally with DialogBoxParamW; the portable procedure fills in the texts
// and reacts to the buttons.
class Win32DialogHost : public DialogHost
{
public:
    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;
};
