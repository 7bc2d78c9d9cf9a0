#pragma once

#include "platform/DialogHost.h"
#include "ui/DialogContext.h"

// A dialog of the program: it works on the shared context and keeps the game picture painted
// while it is dragged over it.
class GameDialog : public DialogProcedure
{
public:
    explicit GameDialog(const DialogContext& context) : context(context) {}
    void moved() override;

protected:
    const std::string& text(const char* key) const;

    const DialogContext& context;
};
