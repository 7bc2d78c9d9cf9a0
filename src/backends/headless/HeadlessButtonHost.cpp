/*
 * Creates button records and changes them in place through the token that createButton returned.
 */
#include "backends/headless/HeadlessButtonHost.h"

void* HeadlessButtonHost::createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style,
                                       int x, int y, int width, int height)
{
    // Each record has its own allocation, so its address, the token, stays valid while the vector
    // grows.
    created.push_back(std::make_unique<Button>(Button{parentWindow, caption, style, x, y, width, height}));
    return created.back().get();
}

void HeadlessButtonHost::setButtonText(void* control, const std::string& caption)
{
    // The cast is unchecked: control must be a token from createButton.
    static_cast<Button*>(control)->caption = caption;
}

void HeadlessButtonHost::moveButton(void* control, int x, int y, int width, int height)
{
    auto* button = static_cast<Button*>(control);
    button->x = x;
    button->y = y;
    button->width = width;
    button->height = height;
}

std::vector<const HeadlessButtonHost::Button*> HeadlessButtonHost::buttons() const
{
    std::vector<const Button*> all;
    for (const auto& button : created)
        all.push_back(button.get());
    return all;
}
