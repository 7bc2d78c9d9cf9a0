#pragma once

#include "platform/ButtonHost.h"

// The panel's buttons as "BUTTON" child controls without a control id: a click reaches the parent
// window as WM_COMMAND with the control's handle.
class Win32ButtonHost : public ButtonHost
{
public:
    void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x, int y,
                       int width, int height) override;
    void setButtonText(void* control, const std::string& caption) override;
    void moveButton(void* control, int x, int y, int width, int height) override;
};
