#pragma once

#include "platform/ButtonHost.h"

class DesktopWindow;

// The panel's push buttons, GTK buttons in the program window's client area.
class DesktopButtons : public ButtonHost
{
public:
    explicit DesktopButtons(DesktopWindow& window) : window(window) {}

    void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x, int y,
                       int width, int height) override;
    void setButtonText(void* control, const std::string& caption) override;
    void moveButton(void* control, int x, int y, int width, int height) override;

private:
    DesktopWindow& window;
};
