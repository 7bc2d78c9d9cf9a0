#pragma once

#include "platform/ButtonHost.h"

// The panel's push buttons, HTML buttons beside the canvas. A button's token is its number.
class WebButtons : public ButtonHost
{
public:
    void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x, int y,
                       int width, int height) override;
    void setButtonText(void* control, const std::string& caption) override;
    void moveButton(void* control, int x, int y, int width, int height) override;

private:
    int made = 0;
};
