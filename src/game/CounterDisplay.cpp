/*
 * Draws a guarded counter's value as a row of pictures in whole pixels. draw picks the mode, with
 * an icon taking precedence over digits, and both modes get their left edge from rowLeft, which
 * applies the alignment to the full row width.
 */
#include "game/CounterDisplay.h"

#include <string>

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"

CounterDisplay::CounterDisplay()
{
    category = 3;
}

CounterDisplay::CounterDisplay(AnimationSet* digitSet) : CounterDisplay()
{
    digits = digitSet;
}

CounterDisplay::CounterDisplay(const Image32* iconImage, std::int32_t mostIcons) : CounterDisplay()
{
    icon = iconImage;
    maxIcons = mostIcons;
    spacing = 3;
}

void CounterDisplay::draw()
{
    if (!visible || target == nullptr)
    {
        return;
    }
    if (icon != nullptr)
    {
        drawIcons();
    }
    else if (digits != nullptr)
    {
        drawDigits();
    }
}

std::int32_t CounterDisplay::rowLeft(std::int32_t rowWidth) const
{
    switch (alignment)
    {
    case centred:
        return ix - rowWidth / 2;
    case rightEnd:
        return ix - rowWidth;
    default:
        return ix;
    }
}

void CounterDisplay::drawIcons()
{
    std::int32_t count = get();
    if (count < 0)
    {
        count = 0;
    }
    if (count > maxIcons)
    {
        count = maxIcons;
    }
    const std::int32_t step = icon->width + spacing;
    // The row width includes the gap after the last icon: 3 icons 10 wide with spacing 3 give 39,
    // not 36, so a rightEnd row stops 3 pixels short of x.
    const std::int32_t left = rowLeft(count * step);
    for (std::int32_t k = 0; k < count; ++k)
    {
        target->drawImage(*icon, left + k * step, iy);
    }
}

void CounterDisplay::drawDigits()
{
    const Image32* shown = digits->current();
    if (shown == nullptr)
    {
        return;
    }
    const std::int32_t value = get();
    // A negative value shows as 0; a minus sign would otherwise reach select as frame -3.
    const std::string text = std::to_string(value < 0 ? 0 : value);
    const std::int32_t step = shown->width + spacing;
    std::int32_t left = rowLeft(static_cast<std::int32_t>(text.size()) * step);
    for (const char digit : text)
    {
        digits->select(digit - '0');
        target->drawImage(*digits->current(), left, iy);
        left += step;
    }
}
