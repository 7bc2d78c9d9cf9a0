#pragma once

#include <string>
#include <vector>

#include "platform/MessageBoxHost.h"

class HeadlessAnswers;

// Message boxes answered from the scripted answers. Every box shown is recorded.
class HeadlessMessageBox : public MessageBoxHost
{
public:
    struct Shown
    {
        const void* owner;
        std::string text;
        std::string caption;
        MessageBoxButtons buttons;
        MessageBoxAnswer answer;
        // The buttons' words, left to right.
        std::vector<std::string> buttonWords;
    };

    explicit HeadlessMessageBox(HeadlessAnswers& answers) : answers(answers) {}

    // Without a fitting answer the box gets the answer that changes nothing (OK, Cancel or No)
    // and the answers are marked failed.
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;

    const std::vector<Shown>& shown() const { return history; }
    // Captions of the boxes shown since the previous call.
    std::vector<std::string> takeNewCaptions();

private:
    HeadlessAnswers& answers;
    std::vector<Shown> history;
    std::size_t reported = 0;
};
