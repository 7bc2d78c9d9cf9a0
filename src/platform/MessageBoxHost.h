#pragma once

#include <string>
#include <utility>
#include <vector>

// System message boxes: modal, blocking the main loop until the player answers. The button sets
// and answers are the program's own; each platform translates them to its system's.
enum class MessageBoxButtons
{
    Ok,
    OkCancel,
    YesNo
};
enum class MessageBoxAnswer
{
    Ok,
    Cancel,
    Yes,
    No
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

// The words on the boxes' buttons, in the program's language: a box shows these, not the system's
// own, which follow the system's language. UTF-8.
struct MessageBoxWords
{
    std::string ok = "OK";
    std::string cancel = "Cancel";
    std::string yes = "Yes";
    std::string no = "No";

    const std::string& of(MessageBoxAnswer answer) const
    {
        switch (answer)
        {
        case MessageBoxAnswer::Cancel:
            return cancel;
        case MessageBoxAnswer::Yes:
            return yes;
        case MessageBoxAnswer::No:
            return no;
        case MessageBoxAnswer::Ok:
            break;
        }
        return ok;
    }
    bool operator==(const MessageBoxWords&) const = default;
};

// The buttons of a set, left to right, by the answer each gives.
inline std::vector<MessageBoxAnswer> buttonsOf(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::OkCancel:
        return {MessageBoxAnswer::Ok, MessageBoxAnswer::Cancel};
    case MessageBoxButtons::YesNo:
        return {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
    case MessageBoxButtons::Ok:
        break;
    }
    return {MessageBoxAnswer::Ok};
}

class MessageBoxHost
{
public:
    virtual ~MessageBoxHost() = default;
    // owner is an opaque window token of the platform (null for none). Texts are UTF-8; the buttons
    // carry words().
    virtual MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                                  MessageBoxButtons buttons) = 0;

    // The string table hands over the words of each language it loads.
    void useWords(MessageBoxWords languageWords) { buttonWords = std::move(languageWords); }
    const MessageBoxWords& words() const { return buttonWords; }

private:
    MessageBoxWords buttonWords;
};
