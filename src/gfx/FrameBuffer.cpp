/*
 * Creates the process-wide frame buffer on first use and fills its starting palette.
 */
#include "gfx/FrameBuffer.h"

#include "gfx/Palette.h"

FrameBuffer::FrameBuffer()
{
    for (std::uint32_t i = 0; i < palette.size(); ++i)
    {
        // Entry 0x12 becomes 0xFF121212.
        palette[i] = 0xFF000000u + i * 0x010101u;
    }
}

FrameBuffer& FrameBuffer::instance()
{
    static FrameBuffer frameBuffer;
    return frameBuffer;
}

void FrameBuffer::setPalette(const Palette& p)
{
    palette = p.entries;
    ++serial;
}
