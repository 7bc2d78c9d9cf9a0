/*
 * Collects a sender and a recipient address, checks both and opens the site's page that mails the
 * game. The OK button leads to send, which stops at the first bad address or when the page does
 * not open, leaving the typed texts in place. After a success the player chooses between another
 * recipient and closing.
 */
#include "ui/SendGameDialog.h"

#include "online/EmailAddress.h"
#include "online/GameNumber.h"
#include "online/RegistrationRecord.h"
#include "online/WebPages.h"
#include "ui/DialogTemplates.h"
#include "ui/PageOpening.h"

void SendGameDialog::opened(DialogWindow& dialog)
{
    dialog.setCaption(text("[sendgame_head]"));
    dialog.setControlText(controlId::sendGameText, text("[sendgame_body]"));
    dialog.setControlText(controlId::ok, text("[sendgame_send]"));
    dialog.setControlText(controlId::cancel, text("[cancel]"));
    dialog.setControlText(controlId::senderGroup, text("[sendgame_sender]"));
    dialog.setControlText(controlId::recipientGroup, text("[sendgame_recipient]"));
    // The registration's user name is an e-mail address, so it serves as the suggested sender.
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
    // Both edits are read first, but the check below stops at the first bad one: with two bad
    // addresses only the sender is complained about.
    const std::string sender = trimmedAddress(dialog.controlText(controlId::senderEdit, maxAddressLength));
    const std::string recipient = trimmedAddress(dialog.controlText(controlId::recipientEdit, maxAddressLength));
    // The site mails only to an address; a slip is said here, where it can be mended.
    if (!addressAccepted(dialog, sender, controlId::senderEdit, "[sendgame_bad_sender]") ||
        !addressAccepted(dialog, recipient, controlId::recipientEdit, "[sendgame_bad_recipient]"))
        return;
    // openPageFrom has already told the player about a failed start, and the dialog may be closed
    // by now, so nothing more is done here.
    if (!openPageFrom(dialog, context.strings, [&] { return openSendGamePage(gameNumber, sender, recipient); }))
        return;
    const MessageBoxAnswer more = dialog.messageBox(text("[sent_body]"), text("[sent_head]"), MessageBoxButtons::YesNo);
    if (more == MessageBoxAnswer::No)
    {
        dialog.end();
        return;
    }
    // The sender stays, ready for the next friend's address.
    dialog.setControlText(controlId::recipientEdit, "");
}

bool SendGameDialog::addressAccepted(DialogWindow& dialog, const std::string& address, int editId,
                                     const char* complaintKey)
{
    if (isPlausibleEmailAddress(address))
        return true;
    // The focus is set after the message box is closed, so that the player can type the correction
    // at once.
    dialog.messageBox(text(complaintKey), text("[sendgame_head]"), MessageBoxButtons::Ok);
    dialog.setFocus(editId);
    return false;
}
