#pragma once

#include <cstdint>

// The visible part of a source image drawn at some position into a destination, as the last clip
// computation left it: source columns colFrom..colTo-1 and rows rowFrom..rowTo-1; srcStart is the
// element index of the first visible source row and dstStart the destination element under
// source column 0 of that row (it may lie left of the destination's first column).
struct ClipWindow
{
    std::int32_t colFrom = 0;
    std::int32_t rowFrom = 0;
    std::int32_t colTo = 0;
    std::int32_t rowTo = 0;
    std::int64_t srcStart = 0;
    std::int64_t dstStart = 0;
};

// What a clip computation cut off, as bit flags; nothingVisible when no pixel is drawn.
namespace ClipFlags
{
constexpr int cutRight = 1;
constexpr int cutBottom = 2;
constexpr int cutLeft = 4;
constexpr int cutTop = 8;
constexpr int nothingVisible = -1;
}
