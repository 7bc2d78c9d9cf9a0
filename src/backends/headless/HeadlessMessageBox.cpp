/*
 * Answers a message box at once from the script and records what was shown together with the
 * answer given. The scripted word counts only if the box has that button; otherwise the dismissing
 * answer stands.
 */
#include "backends/headless/HeadlessMessageBox.h"

#include "backends/headless/HeadlessAnswers.h"

namespace
{
// The answer the word names, when the box offers it.
std::optional<MessageBoxAnswer> offeredAnswer(const std::string& word, MessageBoxButtons buttons)
{
    // A YesNo box takes only "yes" and "no"; "cancel" needs an OkCancel box, and "ok" fits
    // whatever is not YesNo.
    const bool okOffered = buttons != MessageBoxButtons::YesNo;
    const bool cancelOffered = buttons == MessageBoxButtons::OkCancel;
    const bool yesNoOffered = buttons == MessageBoxButtons::YesNo;
    if (word == "ok" && okOffered)
        return MessageBoxAnswer::Ok;
    if (word == "cancel" && cancelOffered)
        return MessageBoxAnswer::Cancel;
    if (word == "yes" && yesNoOffered)
        return MessageBoxAnswer::Yes;
    if (word == "no" && yesNoOffered)
        return MessageBoxAnswer::No;
    return std::nullopt;
}
}

MessageBoxAnswer HeadlessMessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                          MessageBoxButtons buttons)
{
    // Set first, so it remains the result both when no answer is scripted and when the scripted
    // word names no button of this box.
    MessageBoxAnswer answer = dismissedAnswer(buttons);
    if (std::optional<ScriptedAnswer> scripted = answers.takeForMessageBox(caption))
    {
        if (std::optional<MessageBoxAnswer> offered = offeredAnswer(scripted->action, buttons))
            answer = *offered;
        else
            answers.markFailed("the answer \"" + scripted->line + "\" is not a button of the message box");
    }
    std::vector<std::string> buttonWords;
    for (MessageBoxAnswer button : buttonsOf(buttons))
        buttonWords.push_back(words().of(button));
    history.push_back({owner, text, caption, buttons, answer, std::move(buttonWords)});
    return answer;
}

std::vector<std::string> HeadlessMessageBox::takeNewCaptions()
{
    std::vector<std::string> captions;
    // The index moves past each caption returned, so a second call with no new box in between
    // gives an empty list, while shown still has the full history.
    for (; reported < history.size(); ++reported)
        captions.push_back(history[reported].caption);
    return captions;
}
