#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/DialogHost.h"

class HeadlessAnswers;

// Runs dialogs without a screen: each reaction of the dialog comes from the next scripted answer
// (typing into the edits the answer names, then pressing its button) until the dialog ends. When
// no fitting answer is left the dialog is closed and the answers are marked failed.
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

    explicit HeadlessDialogHost(HeadlessAnswers& answers) : answers(answers) {}

    void run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure) override;

    const std::vector<Closed>& closed() const { return history; }
    // Ids of the dialogs opened since the previous call.
    std::vector<int> takeNewIds();

private:
    HeadlessAnswers& answers;
    std::vector<Closed> history;
    std::size_t reported = 0;
};
