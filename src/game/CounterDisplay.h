#pragma once

#include <cstdint>

#include "objects/GuardedCounter.h"

class AnimationSet;
class Image32;

// A guarded counter that draws its value, either as decimal digits taken from a picture set
// (frame d is the digit d) or as a row of one icon repeated once per unit. A display with neither
// draws nothing.
class CounterDisplay : public GuardedCounter
{
public:
    // Where the display's x lies within the drawn row.
    enum Alignment : std::int32_t
    {
        centred = 0,
        leftEnd = 1,
        rightEnd = 2,
    };

    CounterDisplay();
    explicit CounterDisplay(AnimationSet* digits);
    CounterDisplay(const Image32* icon, std::int32_t maxIcons);

    void draw() override;

    // Icon mode: the most icons drawn.
    std::int32_t maxIcons = 0;
    // Pixels added between two digits or icons; may be negative.
    std::int32_t spacing = 0;
    // centred, rightEnd, or any other value for the left end.
    std::int32_t alignment = leftEnd;
    AnimationSet* digits = nullptr;
    const Image32* icon = nullptr;

private:
    std::int32_t rowLeft(std::int32_t rowWidth) const;
    void drawIcons();
    void drawDigits();
};
