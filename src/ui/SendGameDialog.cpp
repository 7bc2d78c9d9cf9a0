#include "ui/SendGameDialog.h"

#include "online/GameNumber.h"
#include "online/RegistrationRecord.h"
#include "online/WebPages.h"
#include "ui/DialogTemplates.h"

void SendGameDialog::opened(DialogWindow& dialog)
{
    dialog.setCaption(text("[sendgame_head]"));
    dialog.setControlText(controlId::sendGameText, text("[sendgame_body]"));
    dialog.setControlText(controlId::ok, text("[sendgame_send]"));
    dialog.setControlText(controlId::cancel, text("[cancel]"));
    dialog.setControlText(controlId::senderGroup, text("[sendgame_sender]"));
    dialog.setControlText(controlId::recipientGroup, text("[sendgame_recipient]"));
    dialog.setControlText(controlId::senderEdit, context.record.userName);
}

void SendGameDialog::command(DialogWindow& dialog, int controlId)
{
    if (controlId == controlId::ok)
        send(dialog);
    else if (controlId == controlId::cancel)
        dialog.end();
}

void SendGameDialog::send(DialogWindow& dialog)
{
    const std::string sender = dialog.controlText(controlId::senderEdit, maxAddressLength);
    const std::string recipient = dialog.controlText(controlId::recipientEdit, maxAddressLength);
    openSendGamePage(gameNumber, sender, recipient);
    const MessageBoxAnswer more = dialog.messageBox(text("[sent_body]"), text("[sent_head]"), MessageBoxButtons::YesNo);
    if (more == MessageBoxAnswer::No)
    {
        dialog.end();
        return;
    }
    // The sender stays, ready for the next friend's address.
    dialog.setControlText(controlId::recipientEdit, "");
}
