#pragma once

#include <string>

// System message boxes: modal, blocking the main loop until the player answers. The button sets
// and answers keep the values of the Win32 message box so that every platform agrees on them.
enum class MessageBoxButtons : unsigned { Ok = 0x0, OkCancel = 0x1, YesNo = 0x4 };
enum class MessageBoxAnswer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    // owner is an opaque window token of the platform (null for none). Texts are Windows-1252.
    virtual MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                                  MessageBoxButtons buttons) = 0;
};
