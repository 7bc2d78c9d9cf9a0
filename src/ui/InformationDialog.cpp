/*
 * Fills the dialog from the caption and text waiting in the shared requests, and empties both on
 * OK so that they are not shown again.
 */
#include "ui/InformationDialog.h"

#include "ui/DialogRequests.h"
#include "ui/DialogTemplates.h"

void InformationDialog::opened(DialogWindow& dialog)
{
    // Without a request the caption is left untouched.
    if (context.requests.infoCaption)
        dialog.setCaption(*context.requests.infoCaption);
    if (context.requests.infoBody)
        dialog.setControlText(controlId::infoText, *context.requests.infoBody);
    dialog.setControlText(controlId::ok, text("[ok]"));
}

void InformationDialog::command(DialogWindow& dialog, int controlId)
{
    if (controlId != controlId::ok)
        return;
    context.requests.infoCaption.reset();
    context.requests.infoBody.reset();
    dialog.end();
}
