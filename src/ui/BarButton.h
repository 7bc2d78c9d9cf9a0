#pragma once

#include <cstdint>
#include <string>

#include "objects/GameObject.h"
#include "ui/DisplayScale.h"

// One push button of the panel beside the game picture. It is a game object only for its position
// and for living in the panel's object list; it never enters a scene.
class BarButton : public GameObject
{
public:
    static constexpr std::size_t maxCaptionLength = 49;
    static constexpr const char* captionTooLong = "caption to long";

    BarButton(const std::string& caption, std::uint32_t command);

    // A caption longer than 49 characters is shown as "caption to long". Updates the control.
    void setCaption(const std::string& text);
    const std::string& caption() const { return captionText; }
    std::uint32_t command() const { return commandNumber; }
    void* control() const { return controlHandle; }
    int width() const { return controlWidth; }
    int height() const { return controlHeight; }
    bool isMultiLine() const { return multiLine; }

    // Buttons from 46 pixels high up get room for two lines.
    void setSize(int width, int height);
    // Creates the control on parent through the installed ButtonHost.
    void createWindow(const void* parent);
    // Moves the control to its position shifted by (dx, dy), e.g. when the picture is centred; its
    // position and size at the screen's scale, the shift already at that scale.
    void moveControl(int dx, int dy, const DisplayScale& scale = DisplayScale());

private:
    std::string captionText;
    void* controlHandle = nullptr;
    std::uint32_t commandNumber;
    int controlWidth = 100;
    int controlHeight = 30;
    bool multiLine = false;
};
