/*
 * Both public take functions check whether the front answer suits the request and leave the rest
 * to take, which removes it only on a match.
 */
#include "backends/headless/HeadlessAnswers.h"

void HeadlessAnswers::add(ScriptedAnswer answer)
{
    queue.push_back(std::move(answer));
}

std::optional<ScriptedAnswer> HeadlessAnswers::take(bool wanted, const std::string& requester)
{
    if (failed())
        return std::nullopt;
    if (queue.empty())
    {
        failureMessage = "no answer for " + requester;
        return std::nullopt;
    }
    // The unsuitable answer stays in the queue, so remaining still counts it.
    if (!wanted)
    {
        failureMessage = "the next answer, \"" + queue.front().line + "\", is not for " + requester;
        return std::nullopt;
    }
    ScriptedAnswer answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

std::optional<ScriptedAnswer> HeadlessAnswers::takeForDialog(int dialogId)
{
    // The empty check guards front; for an empty queue take reports the missing answer before it
    // looks at wanted.
    const bool wanted = !queue.empty() && queue.front().dialogId == dialogId;
    return take(wanted, "dialog " + std::to_string(dialogId));
}

std::optional<ScriptedAnswer> HeadlessAnswers::takeForMessageBox(const std::string& caption)
{
    const bool wanted = !queue.empty() && queue.front().forMessageBox();
    return take(wanted, "message box \"" + caption + "\"");
}

void HeadlessAnswers::markFailed(const std::string& message)
{
    if (!failed())
        failureMessage = message;
}
