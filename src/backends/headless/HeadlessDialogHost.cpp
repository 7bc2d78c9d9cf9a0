/*
 * Drives a dialog procedure from scripted answers in place of a screen. Each turn of the loop in
 * run takes one answer and lets time pass, moves a key, or looks the answer up in a fixed table,
 * fills the edits and sends the button's command. The loop goes on until the procedure ends the
 * dialog or no usable answer comes. What the dialog showed is then appended to the history, from
 * which takeNewIds hands out the part not yet reported.
 */
#include "backends/headless/HeadlessDialogHost.h"

#include <charconv>
#include <set>

#include "backends/headless/HeadlessAnswers.h"
#include "backends/headless/HeadlessDialog.h"
#include "backends/headless/HeadlessKeySource.h"
#include "platform/HeldKeyFilter.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"
#include "ui/DialogTemplates.h"

namespace
{
// The edits an answer types into, in the order of its texts, and the button it presses.
struct AnswerAction
{
    int dialogId;
    const char* action;
    std::vector<int> edits;
    int button;
};

const std::vector<AnswerAction>& answerActions()
{
    using namespace controlId;
    // Built on the first call and kept for the whole run, so pointers into it stay valid. The same
    // word may stand for several dialogs, so an entry is found by dialog id and word together.
    static const std::vector<AnswerAction> actions{
        {dialogId::information, "ok", {}, ok},
        {dialogId::yesNo, "yes", {}, yes},
        {dialogId::yesNo, "no", {}, no},
        {dialogId::registration, "ok", {userNameEdit, passwordEdit}, ok},
        {dialogId::registration, "cancel", {}, cancel},
        {dialogId::registration, "newuser", {}, newUserButton},
        {dialogId::sendGame, "send", {senderEdit, recipientEdit}, ok},
        {dialogId::sendGame, "cancel", {}, cancel},
    };
    return actions;
}

// The keys an answer may press or release in a dialog.
int virtualKeyNamed(const std::string& name)
{
    if (name == "space")
        return VirtualKey::space;
    if (name == "enter")
        return VirtualKey::enter;
    return 0;
}

bool isPushButton(const DialogTemplate& dialogTemplate, int controlId)
{
    // The first control with the id decides. An edit, or an id the template lacks, gives false, so
    // a key pressed there sends no command.
    for (const DialogControl& control : dialogTemplate.controls)
    {
        if (control.id == controlId)
            return control.kind == DialogControlKind::pushButton ||
                   control.kind == DialogControlKind::defaultPushButton;
    }
    return false;
}

const AnswerAction* actionFor(const ScriptedAnswer& answer)
{
    for (const AnswerAction& action : answerActions())
    {
        if (action.dialogId == answer.dialogId && answer.action == action.action)
            return &action;
    }
    return nullptr;
}
}

void HeadlessDialogHost::run(const void*, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
{
    HeadlessDialog dialog(dialogTemplate);
    std::set<int> downAtOpening;
    for (int key : {VirtualKey::space, VirtualKey::enter})
    {
        if (keys.isDown(key))
            downAtOpening.insert(key);
    }
    // Tests of the dialogs alone run without a clock: for them a dialog settles at once.
    const bool clocked = Service<SystemClock>::installed();
    const auto now = [clocked] { return clocked ? Service<SystemClock>::get().milliseconds() : 0u; };
    HeldKeyFilter heldKeys(std::move(downAtOpening), now(),
                           clocked && procedure.opensUnasked() ? HeldKeyFilter::unaskedSettleMs : 0);
    // The keys held were noted before this call, so the filter starts from the state at opening.
    // If the procedure ends the dialog here, the loop takes no answer.
    procedure.opened(dialog);
    while (!dialog.ended())
    {
        std::optional<ScriptedAnswer> answer = answers.takeForDialog(dialogTemplate.id);
        // The player takes a moment before the next answer.
        if (answer && answer->action == "wait" && answer->arguments.size() == 1)
        {
            // Stays 0 when the text does not start with a number or the number is too large, so
            // such a wait takes no time; "250" waits 250 ms.
            std::uint32_t milliseconds = 0;
            const std::string& time = answer->arguments[0];
            std::from_chars(time.data(), time.data() + time.size(), milliseconds);
            if (clocked)
                Service<SystemClock>::get().sleep(milliseconds);
            continue;
        }
        if (answer && (answer->action == "key" || answer->action == "release") && answer->arguments.size() == 1)
        {
            const int key = virtualKeyNamed(answer->arguments[0]);
            const bool pressed = answer->action == "key";
            if (pressed)
                keys.press(key);
            else
                keys.release(key);
            // The filter is asked first so that it sees releases as well as presses; testing
            // pressed before it would hide the releases. A press that passes acts only when the
            // focus is on a push button.
            if (heldKeys.passes(key, pressed, now()) && pressed && isPushButton(dialogTemplate, dialog.focus()))
                procedure.command(dialog, dialog.focus());
            continue;
        }
        const AnswerAction* action = answer ? actionFor(*answer) : nullptr;
        if (action == nullptr)
        {
            // Only an answer that was taken but has no table entry is marked failed here. Both
            // cases leave the loop without a command, and the dialog is still recorded.
            if (answer)
                answers.markFailed("the answer \"" + answer->line + "\" does not fit dialog " +
                                   std::to_string(dialogTemplate.id));
            break;
        }
        // An answer without texts presses the button on the texts the dialog shows.
        for (std::size_t index = 0; index < answer->arguments.size() && index < action->edits.size(); ++index)
            dialog.setControlText(action->edits[index], answer->arguments[index]);
        // The command need not end the dialog: if it stays open, the next turn takes another
        // answer for it.
        procedure.command(dialog, action->button);
    }
    // Recorded only on closing, so a dialog run from within another one's command comes before it
    // in the history.
    Closed record{dialog.id(), dialog.caption(), {}, dialog.focus()};
    for (const DialogControl& control : dialogTemplate.controls)
        record.texts[control.id] = dialog.text(control.id);
    history.push_back(std::move(record));
}

std::vector<int> HeadlessDialogHost::takeNewIds()
{
    std::vector<int> ids;
    // With three records and reported at 1, this returns the ids of the last two and leaves
    // reported at 3, so the next call returns nothing.
    for (; reported < history.size(); ++reported)
        ids.push_back(history[reported].id);
    return ids;
}
