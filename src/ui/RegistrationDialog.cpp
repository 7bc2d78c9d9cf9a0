#include "ui/RegistrationDialog.h"

#include "objects/GuardedCounter.h"
#include "online/GameNumber.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"
#include "online/RegistrationRecord.h"
#include "online/ReplayFolder.h"
#include "online/ReplayUpload.h"
#include "online/ScoreSubmission.h"
#include "online/SettingsStore.h"
#include "online/UnregisteredScore.h"
#include "online/WebPages.h"
#include "platform/ReplayStore.h"
#include "platform/Service.h"
#include "platform/TextEncoding.h"
#include "ui/DialogRequests.h"
#include "ui/DialogTemplates.h"
#include "ui/GameAccess.h"
#include "ui/PageOpening.h"
#include "ui/WebAddresses.h"

namespace
{
// The score server's answers.
constexpr std::int32_t libraryMissing = -1;
constexpr std::int32_t acceptedNew = 0;
constexpr std::int32_t acceptedAgain = 1;
constexpr std::int32_t unknownUser = 2;
constexpr std::int32_t wrongPassword = 3;
}

void RegistrationDialog::opened(DialogWindow& dialog)
{
    std::string caption = text("[reg_head_begin]") + std::to_string(context.bestScore.get()) + text("[reg_head_end]");
    if (caption.size() > maxCaptionLength)
        caption.resize(maxCaptionLength);
    dialog.setCaption(caption);
    dialog.setControlText(controlId::registrationText, text("[reg_body]"));
    dialog.setControlText(controlId::userNameEdit, context.record.userName);
    dialog.setControlText(controlId::passwordEdit, context.record.password);
    dialog.setControlText(controlId::ok, text("[ok]"));
    dialog.setControlText(controlId::cancel, text("[cancel]"));
    dialog.setControlText(controlId::newUserButton, text("[reg_newuser_btn]"));
    dialog.setControlText(controlId::userNameGroup, text("[reg_user_grp]"));
    dialog.setControlText(controlId::passwordGroup, text("[reg_passwd_grp]"));
    // What the user still has to type gets the focus; with both known, Enter submits at once.
    if (context.record.userName.empty())
        dialog.setFocus(controlId::userNameEdit);
    else if (context.record.password.empty())
        dialog.setFocus(controlId::passwordEdit);
    else
        dialog.setFocus(controlId::ok);
}

void RegistrationDialog::command(DialogWindow& dialog, int controlId)
{
    if (controlId == controlId::ok)
        submit(dialog);
    else if (controlId == controlId::cancel)
        dialog.end();
    else if (controlId == controlId::newUserButton)
        openPageFrom(dialog, context.strings, redirectPageAddress(context.online.redirectHost, "new_user"));
}

void RegistrationDialog::submit(DialogWindow& dialog)
{
    // The button stays usable while the submission runs; pressing it again sends nothing more.
    if (sending)
        return;
    RegistrationRecord& record = context.record;
    // Spaces typed around the address (a space bar still tapped as the dialog opened) are no part
    // of it.
    record.userName = trimmedBlanks(dialog.controlText(controlId::userNameEdit, maxUserNameLength));
    record.password = dialog.controlText(controlId::passwordEdit, maxPasswordLength);
    if (record.userName.empty() || record.password.empty())
        return;
    record.submittedScore = context.bestScore.get();
    record.scorePlayTime = static_cast<std::int32_t>(context.requests.bestScorePlayTime);
    record.totalPlayTime = static_cast<std::int32_t>(context.storedPlayTime + context.game.runPlayTime());
    record.tampered = context.game.tampered();
    dialog.setControlText(controlId::ok, text("[reg_sending_btn]"));
    // The submission works on a copy, so that a dialog cancelled meanwhile leaves the record to
    // the next one whatever the abandoned submission still does.
    ensureComputerId();
    RegistrationRecord sent = record;
    sending = true;
    const bool open = dialog.runAlive([&sent](const std::atomic<bool>& abandoned) { submitScore(sent, &abandoned); });
    sending = false;
    record.submittedScore = 0;
    if (!open)
        return;
    record.resultCode = sent.resultCode;
    record.resultText = sent.resultText;
    record.problem = sent.problem;
    record.refusalStatus = sent.refusalStatus;
    record.versionNotice = sent.versionNotice;
    registeredScore = sent.submittedScore;

    if (record.versionNotice > 1)
    {
        openPageFrom(dialog, context.strings, versionPageAddress(context.online.makerWebHost, record.versionNotice));
        dialog.end();
    }
    switch (record.resultCode)
    {
    case libraryMissing:
        dialog.setControlText(controlId::ok, text("[reg_again_btn]"));
        openPageFrom(dialog, context.strings, downloadPageAddress(context.online.makerWebHost));
        break;
    case unknownUser:
        dialog.setControlText(controlId::ok, text("[reg_again_btn]"));
        openPageFrom(dialog, context.strings, redirectPageAddress(context.online.redirectHost, "new_user"));
        break;
    case wrongPassword:
        dialog.setControlText(controlId::ok, text("[reg_again_btn]"));
        openPageFrom(dialog, context.strings, passwordPageAddress(context.online.makerWebHost, record.userName));
        break;
    case acceptedNew:
    case acceptedAgain:
        accepted(dialog);
        break;
    default:
        failed(dialog);
        break;
    }
}

// The score stays as it was, registerable now and in later runs; the player is told why it was
// not taken and can press the button again or cancel.
void RegistrationDialog::failed(DialogWindow& dialog)
{
    dialog.setControlText(controlId::ok, text("[reg_again_btn]"));
    dialog.messageBox(text("[reg_failed_body]") + "\n" + reason() + "\n" + text("[reg_failed_later]"),
                      text("[reg_failed_head]"), MessageBoxButtons::Ok);
}

std::string RegistrationDialog::reason() const
{
    const RegistrationRecord& record = context.record;
    switch (record.problem)
    {
    case ExchangeProblem::noConnection:
        return text("[reg_failed_noconnection]");
    case ExchangeProblem::noAnswer:
        return text("[reg_failed_noanswer]");
    case ExchangeProblem::refused:
        return text("[reg_failed_refused]") + " (HTTP " + std::to_string(record.refusalStatus) + ").";
    case ExchangeProblem::none:
        break;
    }
    // The server answered, with a code this program does not know.
    return text("[reg_failed_refused]") + " (" + std::to_string(record.resultCode) + ").";
}

void RegistrationDialog::accepted(DialogWindow& dialog)
{
    RegistrationRecord& record = context.record;
    context.bestScore.set(0);
    context.game.clearScore();
    const MessageBoxAnswer answer =
        dialog.messageBox(text("[regok_body]"), text("[regok_head]"), MessageBoxButtons::OkCancel);
    context.settings.writeText("lastLogin", record.userName);
    UnregisteredScore::forget(context.settings);
    keepBestReplay(dialog);
    if (answer == MessageBoxAnswer::Ok)
        openPageFrom(dialog, context.strings,
                     [&record] { return openAccountPage(gameNumber, record.userName, record.password); });
    dialog.end();
}

// The accepted score's game goes beside the settings as this user's best, and to the server that
// accepted it, which can prove the score by playing it again. Neither shows anything: an old
// server without replays answers 404 and the registration stands as it was.
void RegistrationDialog::keepBestReplay(DialogWindow& dialog)
{
    const std::string& replay = context.requests.bestScoreReplay;
    if (replay.empty())
        return;
    if (Service<ReplayStore>::installed())
        Service<ReplayStore>::get().save(bestReplayName(context.record.userName), replay);
    dialog.runAlive([&](const std::atomic<bool>&) { uploadReplay(context.record, registeredScore, replay); });
}
