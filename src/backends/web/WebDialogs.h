#pragma once

#include "platform/DialogHost.h"
#include "platform/MessageBoxHost.h"

// Modal dialogs as HTML <dialog> elements built from the dialog data. While a dialog is open the
// program waits for its next button (the page turns Enter into the default button, Escape into the
// cancel button where there is one, and the close box into the cancel command); a reaction that
// takes long, such as a score registration, shows the dialog busy meanwhile.
class WebDialogs : public DialogHost
{
public:
    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;
};

// Message boxes as small HTML <dialog> elements with the buttons of the set.
class WebMessageBoxes : public MessageBoxHost
{
public:
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;
};
