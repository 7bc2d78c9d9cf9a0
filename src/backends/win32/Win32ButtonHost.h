#pragma once

#include <map>

#include <windows.h>

#include "platform/ButtonHost.h"

// The panel's buttons as "BUTTON" child controls without a control id: a click reaches the parent
// window as WM_COMMAND with the control's handle. They show the system's message font at their
// window's DPI, as the menu and the dialogs do, and take the font of a new DPI when moved.
class Win32ButtonHost : public ButtonHost
{
public:
    Win32ButtonHost() = default;
    ~Win32ButtonHost() override;
    Win32ButtonHost(const Win32ButtonHost&) = delete;
    Win32ButtonHost& operator=(const Win32ButtonHost&) = delete;

    void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x, int y,
                       int width, int height) override;
    void setButtonText(void* control, const std::string& caption) override;
    void moveButton(void* control, int x, int y, int width, int height) override;

private:
    void useFontOfItsDpi(HWND control);

    // One message font for each DPI a button was shown at; fonts live as long as the buttons.
    std::map<UINT, HFONT> fonts;
};
