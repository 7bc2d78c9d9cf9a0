/*
 * Advances the virtual clock by the held time first, then passes the dialog to the wrapped host.
 */
#include "HeldOpenDialogHost.h"

#include "backends/headless/HeadlessClock.h"

void HeldOpenDialogHost::run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
{
    clock.advance(heldMs);
    answering.run(ownerWindow, dialogTemplate, procedure);
}
