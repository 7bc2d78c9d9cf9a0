#pragma once

#include "ui/GameDialog.h"

// Asks whether to register a new best score; Yes requests the registration dialog. Only its two
// buttons close it.
class YesNoPrompt : public GameDialog
{
public:
    using GameDialog::GameDialog;
    void opened(DialogWindow& dialog) override;
    void command(DialogWindow& dialog, int controlId) override;
    // It appears when a game ends, while the player may still be tapping the space bar.
    bool opensUnasked() const override { return true; }
};
