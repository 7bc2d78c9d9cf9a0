#pragma once

#include <cstdint>

// An inclusive rectangle of pixels: right and bottom are the last column and row inside it.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};
