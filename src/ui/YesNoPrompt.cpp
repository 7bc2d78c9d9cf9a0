/*
 * Runs a two-button prompt whose wording and effect hang on bestScorePrompt in the shared
 * requests; without it only the button labels are set, and Yes merely closes.
 */
#include "ui/YesNoPrompt.h"

#include "ui/DialogRequests.h"
#include "ui/DialogTemplates.h"

void YesNoPrompt::opened(DialogWindow& dialog)
{
    dialog.setControlText(controlId::yes, text("[yes]"));
    dialog.setControlText(controlId::no, text("[no]"));
    if (!context.requests.bestScorePrompt)
        return;
    dialog.setCaption(text("[regquery_head]"));
    dialog.setControlText(controlId::promptText, text("[regquery_body]"));
    dialog.setFocus(controlId::yes);
}

void YesNoPrompt::command(DialogWindow& dialog, int controlId)
{
    if (controlId == controlId::yes)
    {
        // Yes only leaves a flag in the requests; no dialog is opened here.
        if (context.requests.bestScorePrompt)
            context.requests.registrationRequested = true;
        dialog.end();
    }
    else if (controlId == controlId::no)
    {
        dialog.end();
    }
}
