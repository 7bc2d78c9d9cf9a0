/*
 * Recovers the GtkWindow from the untyped owner token, null for no owner, and keeps one
 * DesktopDialog alive for one modal run.
 */
#include "backends/linux/desktop/DesktopDialogs.h"

#include "backends/linux/desktop/DesktopDialog.h"

void DesktopDialogs::run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
{
    GtkWindow* owner = ownerWindow != nullptr ? GTK_WINDOW(const_cast<void*>(ownerWindow)) : nullptr;
    DesktopDialog dialog(owner, dialogTemplate, procedure);
    dialog.runModal();
}
