#include "gfx/Image8.h"

#include <algorithm>
#include <cstring>

#include "platform/ResourceStream.h"

namespace
{
constexpr std::int32_t largestSide = 0xFFFF;

// Walks the token stream of a frame of pixelTotal pixels with escape byte escape, starting at
// tokens and at most available bytes long. Writes the pixels to out when it is not null (a run
// that would go past the frame stops at its end). Returns the number of bytes the tokens take,
// or 0 when the stream ends before the frame is complete.
std::size_t walkTokens(const std::uint8_t* tokens, std::size_t available, std::uint8_t escape, std::size_t pixelTotal,
                       std::uint8_t* out)
{
    std::size_t used = 0;
    std::size_t produced = 0;
    while (produced < pixelTotal)
    {
        if (used >= available)
        {
            return 0;
        }
        const std::uint8_t token = tokens[used++];
        if (token != escape)
        {
            if (out != nullptr)
            {
                out[produced] = token;
            }
            ++produced;
            continue;
        }
        if (available - used < 2)
        {
            return 0;
        }
        const std::uint8_t value = tokens[used];
        const std::size_t count = std::min<std::size_t>(tokens[used + 1], pixelTotal - produced);
        used += 2;
        if (out != nullptr)
        {
            std::memset(out + produced, value, count);
        }
        produced += count;
    }
    return used;
}
}

Image8::Image8()
{
    resize(16, 16);
}

void Image8::resize(std::int32_t w, std::int32_t h)
{
    w = std::clamp(w, 0, largestSide);
    h = std::clamp(h, 0, largestSide);
    // Left uninitialised, as make_unique_for_overwrite would (which the web build's libc++ lacks):
    // every pixel is written before it is read.
    storage.reset(new std::uint8_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
    pixels = storage.get();
    setGeometry(w, h, 1);
}

bool Image8::decode(ResourceStream& stream)
{
    const std::uint32_t start = stream.cursor();
    if (!stream.matchString("hgf/rle"))
    {
        return false;
    }
    const std::int32_t w = stream.readU16BE();
    const std::int32_t h = stream.readU16BE();
    if (stream.atEnd() || stream.remaining() < 1)
    {
        stream.rewind();
        stream.skip(start);
        return false;
    }
    const std::uint8_t* tokens = stream.cursorData();
    const std::size_t available = stream.remaining() - 1;
    const std::uint8_t escape = tokens[0];
    const std::size_t pixelTotal = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // One escape token of three bytes yields at most 255 pixels, so a frame larger than that
    // bound cannot be complete and is refused before anything is allocated.
    const std::size_t mostPixels = available / 3 * 255 + available % 3;
    const std::size_t used =
        pixelTotal > mostPixels ? 0 : walkTokens(tokens + 1, available, escape, pixelTotal, nullptr);
    if (pixelTotal != 0 && used == 0)
    {
        stream.rewind();
        stream.skip(start);
        return false;
    }
    resize(w, h);
    walkTokens(tokens + 1, available, escape, pixelTotal, pixels);
    stream.skip(static_cast<std::uint32_t>(used + 1));
    return true;
}
