#pragma once

#include <cstdint>
#include <string>

#include "ui/GameDialog.h"

// Registers the best score with the score server under the user's name and password, and reacts
// to the server's answer: success closes it, some answers open a web page, any other answer
// leaves it open for another try.
class RegistrationDialog : public GameDialog
{
public:
    static constexpr std::size_t maxUserNameLength = 64;
    static constexpr std::size_t maxPasswordLength = 16;
    static constexpr std::size_t maxCaptionLength = 99;

    using GameDialog::GameDialog;
    void opened(DialogWindow& dialog) override;
    void command(DialogWindow& dialog, int controlId) override;

private:
    void submit(DialogWindow& dialog);
    void accepted(DialogWindow& dialog);
    void failed(DialogWindow& dialog);
    // One line saying why the last submission was not taken.
    std::string reason() const;
    void keepBestReplay(DialogWindow& dialog);

    // The score as the last submission sent it (negated when tampered).
    std::int32_t registeredScore = 0;
    bool sending = false;
};
