#include "ui/ButtonBar.h"

void ButtonBar::configure(int x, int y, int barWidth)
{
    nextX = x;
    nextY = y;
    width = barWidth;
    configured = true;
}

void ButtonBar::addButton(BarButton* button, int height)
{
    if (!configured)
    {
        // The bar takes ownership of every button handed to it, so one it refuses must not leak.
        delete button;
        return;
    }
    button->setSize(width, height);
    button->setXY(static_cast<float>(nextX), static_cast<float>(nextY));
    nextY += height;
    pushBack(button);
}

std::vector<BarButton*> ButtonBar::buttons()
{
    std::vector<BarButton*> all;
    for (GameObject* object = first(); object != nullptr; object = nextObject())
        all.push_back(static_cast<BarButton*>(object));
    return all;
}

void ButtonBar::createWindows(const void* parent)
{
    for (BarButton* button : buttons())
        button->createWindow(parent);
}

std::uint32_t ButtonBar::commandFor(const void* control)
{
    std::uint32_t command = 0;
    // The whole list is walked, so of two buttons sharing a control the later one would win.
    for (BarButton* button : buttons())
    {
        if (control != nullptr && button->control() == control)
            command = button->command();
    }
    return command;
}

void ButtonBar::moveControls(int dx, int dy, const DisplayScale& scale)
{
    for (BarButton* button : buttons())
        button->moveControl(dx, dy, scale);
}
