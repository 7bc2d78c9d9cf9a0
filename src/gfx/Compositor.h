#pragma once

#include <cstdint>

class Image32;

// The drawing loops of Image32, in integer arithmetic only. Each works on the clip window that
// Image32::clip left in the destination.
class Compositor
{
public:
    // Blends s over d with s's alpha a (1..254): each colour channel becomes
    // (d * (256 - a) + s * a) >> 8, alpha 0xFF.
    static std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d);

    static void copyRows(Image32& dst, const Image32& src);
    static void blendRows(Image32& dst, const Image32& src);
    // Draws the run plan made with the source's span list: opaque runs copied, translucent pixels
    // blended four at a time, transparent ones left alone. Only for windows not cut at the left,
    // right or top, and sources at least two pixels wide.
    static void drawRuns(Image32& dst, const Image32& src);
};
