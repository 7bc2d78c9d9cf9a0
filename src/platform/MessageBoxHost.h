#pragma once

#include <string>

// System message boxes: modal, blocking the main loop until the player answers. The button sets
// and answers keep the values of the Win32 message box so that every platform agrees on them.
enum class MessageBoxButtons : unsigned
{
    Ok = 0x0,
    OkCancel = 0x1,
    YesNo = 0x4
};
enum class MessageBoxAnswer : int
{
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7
};

// The answer of a box closed without one of its buttons (its close box, Escape, or a box the
// platform could not show): the one that changes nothing. Every platform answers so.
constexpr MessageBoxAnswer dismissedAnswer(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::YesNo:
        return MessageBoxAnswer::No;
    case MessageBoxButtons::OkCancel:
        return MessageBoxAnswer::Cancel;
    case MessageBoxButtons::Ok:
        break;
    }
    return MessageBoxAnswer::Ok;
}

class MessageBoxHost
{
public:
    virtual ~MessageBoxHost() = default;
    // owner is an opaque window token of the platform (null for none). Texts are UTF-8.
    virtual MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                                  MessageBoxButtons buttons) = 0;
};
