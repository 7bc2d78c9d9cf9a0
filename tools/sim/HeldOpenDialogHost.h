#pragma once

#include <cstdint>

#include "platform/DialogHost.h"

class HeadlessClock;

// Dialogs that stay open for a while on the virtual clock before they are answered, as a user
// reads and types, so that a run shows what the game makes of the time it was blocked.
class HeldOpenDialogHost : public DialogHost
{
public:
    HeldOpenDialogHost(DialogHost& answering, HeadlessClock& clock, std::uint32_t heldMs)
        : answering(answering), clock(clock), heldMs(heldMs)
    {
    }

    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;

private:
    DialogHost& answering;
    HeadlessClock& clock;
    std::uint32_t heldMs;
};
