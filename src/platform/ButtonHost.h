#pragma once

#include <string>

// A push-button control of the platform, as the button panel beside the game picture needs it.
// Control and window tokens are opaque to the portable code (null for none). Texts are UTF-8.
struct ButtonControlStyle
{
    // The caption may wrap onto several lines (line feeds break it); it is always left aligned.
    bool multiLine = false;
};

class ButtonHost
{
public:
    virtual ~ButtonHost() = default;
    // Creates a visible push button on the parent window, in the parent's client pixels; null when
    // the platform cannot create one.
    virtual void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x,
                               int y, int width, int height) = 0;
    virtual void setButtonText(void* control, const std::string& caption) = 0;
    virtual void moveButton(void* control, int x, int y, int width, int height) = 0;
};
