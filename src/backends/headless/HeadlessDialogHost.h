#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/DialogHost.h"

class HeadlessAnswers;
class HeadlessKeySource;

// Runs dialogs without a screen: each reaction of the dialog comes from the next scripted answer
// (typing into the edits the answer names, then pressing its button; or a key pressed or released
// in the dialog, where space and Enter press the focused button) until the dialog ends. Keys held
// when the dialog opened do not act in it until released. When no fitting answer is left the
// dialog is closed and the answers are marked failed.
class HeadlessDialogHost : public DialogHost
{
public:
    // What a dialog showed when it closed.
    struct Closed
    {
        int id;
        std::string caption;
        std::map<int, std::string> texts;
        int focus;
    };

    HeadlessDialogHost(HeadlessAnswers& answers, HeadlessKeySource& keys) : answers(answers), keys(keys) {}

    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;

    const std::vector<Closed>& closed() const { return history; }
    // Ids of the dialogs opened since the previous call.
    std::vector<int> takeNewIds();

private:
    HeadlessAnswers& answers;
    HeadlessKeySource& keys;
    std::vector<Closed> history;
    std::size_t reported = 0;
};
