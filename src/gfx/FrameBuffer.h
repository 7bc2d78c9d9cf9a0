#pragma once

#include <array>
#include <cstdint>

#include "gfx/Image32.h"

class Palette;

// The one image every object draws into and the window shows, with the palette through which
// 8-bit frames get their colours when they are loaded.
class FrameBuffer : public Image32
{
public:
    FrameBuffer();

    // One per process, as the program has one window: a game draws a whole frame into it on every
    // draw and the window shows it before anything else draws.
    static FrameBuffer& instance();

    void setPalette(const Palette& p);
    // Raised by every setPalette, so that the window notices palette changes.
    std::int32_t paletteSerial() const { return serial; }
    std::uint32_t paletteEntry(std::uint32_t i) const { return palette[i % 256]; }

    // Starts as an opaque grey ramp: entry i has red, green and blue all equal to i.
    std::array<std::uint32_t, 256> palette;

private:
    std::int32_t serial = 0;
};
