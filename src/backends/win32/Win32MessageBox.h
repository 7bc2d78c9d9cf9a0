#pragma once

#include "platform/MessageBoxHost.h"

// System message boxes, shown through the wide function.
class Win32MessageBox : public MessageBoxHost
{
public:
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;
};

// The one message box call, shared with the dialogs' own message boxes.
MessageBoxAnswer showWin32MessageBox(const void* owner, const std::string& text, const std::string& caption,
                                     MessageBoxButtons buttons);
