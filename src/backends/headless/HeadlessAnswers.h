#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

// One scripted answer to a dialog or a message box: the action names the button pressed
// ("ok", "yes", "newuser"...), the arguments are the texts typed into the dialog's edits first,
// in UTF-8.
struct ScriptedAnswer
{
    // 0 for a message box.
    int dialogId = 0;
    std::string action;
    std::vector<std::string> arguments;
    // The answer as the script wrote it, for messages.
    std::string line;

    bool forMessageBox() const { return dialogId == 0; }
};

// The queue of scripted answers, consumed in order whenever a dialog or a message box needs one.
// A request that finds no answer, or one meant for something else, marks the queue failed with a
// message for the user; every later request then finds nothing.
class HeadlessAnswers
{
public:
    void add(ScriptedAnswer answer);
    std::optional<ScriptedAnswer> takeForDialog(int dialogId);
    // caption names the message box in the failure message.
    std::optional<ScriptedAnswer> takeForMessageBox(const std::string& caption);

    // Records a failure found by whoever consumed an answer; the first failure is kept.
    void markFailed(const std::string& message);
    bool failed() const { return !failureMessage.empty(); }
    // E.g. "no answer for dialog 131"; empty while nothing failed.
    const std::string& failure() const { return failureMessage; }
    std::size_t remaining() const { return queue.size(); }

private:
    std::optional<ScriptedAnswer> take(bool wanted, const std::string& requester);

    std::deque<ScriptedAnswer> queue;
    std::string failureMessage;
};
