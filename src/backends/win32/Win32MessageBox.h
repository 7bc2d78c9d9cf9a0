#pragma once

#include "platform/MessageBoxHost.h"

// System message boxes, shown through the wide function, with the program's words on their
// buttons.
class Win32MessageBox : public MessageBoxHost
{
public:
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;
};
