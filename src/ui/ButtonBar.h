#pragma once

#include <cstdint>
#include <vector>

#include "objects/ObjectList.h"
#include "ui/BarButton.h"

// The vertical panel of command buttons beside the game picture. It stacks its buttons top to
// bottom without gaps, owns them through its list, and maps a clicked control to its command.
class ButtonBar : public ObjectList
{
public:
    ButtonBar() = default;
    ~ButtonBar() override = default;

    void configure(int x, int y, int width);
    // Gives the button the bar's width and this height and puts it below the previous one.
    // Ignored (and the button destroyed) before configure.
    void addButton(BarButton* button, int height);
    void createWindows(const void* parent);
    // The command of the button whose control this is; 0 when it is none of them.
    std::uint32_t commandFor(const void* control);
    // Moves every control to its place at the screen's scale, shifted by (dx, dy) at that scale.
    void moveControls(int dx, int dy, const DisplayScale& scale = DisplayScale());
    // The width the window keeps free for the bar beside the picture.
    int reportedWidth() const { return width + 2; }
    int nextButtonY() const { return nextY; }
    // The buttons, top to bottom.
    std::vector<BarButton*> buttons();

private:
    bool configured = false;
    int width = 0;
    int nextX = 0;
    int nextY = 0;
};
