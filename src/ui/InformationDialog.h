#pragma once

#include "ui/GameDialog.h"

// Shows the requested information caption and text with an OK button, the only way to close it.
class InformationDialog : public GameDialog
{
public:
    using GameDialog::GameDialog;
    void opened(DialogWindow& dialog) override;
    void command(DialogWindow& dialog, int controlId) override;
};
