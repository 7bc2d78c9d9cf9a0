/*
 * Turns decoded indexed frames into 32-bit pixels, prepares drawing and collision data from them,
 * and draws one image into another. Loading resizes the image, converts colours through the
 * palette, optionally merges an alpha frame and refreshes the translucency flag. Masks and spans
 * are built separately from the finished pixels. Drawing clips the source first, which leaves the
 * visible part in the destination's clipWindow, and then hands just the two images to the
 * Compositor.
 */
#include "gfx/Image32.h"

#include <algorithm>
#include <vector>

#include "gfx/Compositor.h"
#include "gfx/FrameBuffer.h"
#include "gfx/Image8.h"

namespace
{
constexpr std::int32_t largestSide = 0xFFFF;
constexpr std::uint32_t collisionAlphaThreshold = 0x40;

SpanKind classify(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0xFF)
    {
        return SpanKind::Opaque;
    }
    return alpha == 0 ? SpanKind::Transparent : SpanKind::Translucent;
}
}

Image32::Image32()
{
    resize(16, 16);
}

void Image32::resize(std::int32_t w, std::int32_t h)
{
    w = std::clamp(w, 0, largestSide);
    h = std::clamp(h, 0, largestSide);
    // Both factors are widened first because 65535 x 65535 does not fit in 32 signed bits.
    // make_unique zeroes the pixels, and loadFrame relies on that: those blitIndexed skips stay
    // fully transparent.
    storage = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    pixels = storage.get();
    setGeometry(w, h, 4);
}

// Stops at the first pixel whose alpha is not 0xFF; an empty image counts as opaque. Call it after
// changing pixels, since drawImage copies without blending while the flag is false.
void Image32::updateTranslucency()
{
    translucent = std::any_of(pixels, pixels + pixelCount, [](std::uint32_t p) { return p >> 24 != 0xFF; });
}

void Image32::buildCollisionMasks()
{
    // Rounds up to whole bytes: a row 10 pixels wide takes (10 + 7) / 8 = 2 bytes.
    const std::int32_t bytesPerRow = (width + 7) / 8;
    for (auto& mask : collisionMasks)
    {
        mask = std::make_unique<MaskRaster>();
        mask->width = bytesPerRow;
        mask->height = height;
        mask->pixelCount = bytesPerRow * height;
        mask->byteSize = mask->pixelCount;
        mask->pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(mask->byteSize));
    }
    // groups[n] holds the bits of pixels 8n..8n+7 of the row; the extra group past the right edge
    // stays clear, so mask s byte n is (groups[n] | groups[n + 1] << 8) >> s.
    std::vector<std::uint8_t> groups(static_cast<std::size_t>(bytesPerRow) + 1);
    for (std::int32_t y = 0; y < height; ++y)
    {
        std::fill(groups.begin(), groups.end(), 0);
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (std::int32_t x = 0; x < width; ++x)
        {
            if (row[x] >> 24 > collisionAlphaThreshold)
            {
                groups[x / 8] |= static_cast<std::uint8_t>(1u << (x % 8));
            }
        }
        for (std::int32_t n = 0; n < bytesPerRow; ++n)
        {
            // Pixel 9 is bit 1 of groups[1], thus bit 9 of the window for n = 0; mask 3 shifts it
            // to bit 6, three pixels further left. Pixels 0 to 2 fall off that mask's left edge.
            const unsigned window = groups[n] | groups[n + 1] << 8;
            for (int shift = 0; shift < 8; ++shift)
            {
                collisionMasks[shift]->pixels[y * bytesPerRow + n] = static_cast<std::uint8_t>(window >> shift);
            }
        }
    }
}

void Image32::buildSpans()
{
    std::vector<Span> runs;
    // Runs end at the row's edge even when the next row goes on with the same kind, so each row's
    // lengths add up to width. Alphas FF FF 80 00 00 give Opaque 2, Translucent 1, Transparent 2.
    for (std::int32_t y = 0; y < height; ++y)
    {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        std::int32_t x = 0;
        while (x < width)
        {
            const SpanKind kind = classify(row[x]);
            std::int32_t end = x + 1;
            while (end < width && classify(row[end]) == kind)
            {
                ++end;
            }
            runs.push_back(Span{kind, end - x});
            x = end;
        }
    }
    spans = std::make_unique<SpanList>();
    spans->count = static_cast<std::int32_t>(runs.size());
    spans->records = std::make_unique<Span[]>(runs.size());
    std::copy(runs.begin(), runs.end(), spans->records.get());
    spans->plan = RunPlan::build(pixels, width, height, spans->records.get());
}

// Window columns and rows count from the source's own corner, with colTo and rowTo exclusive. When
// nothing is visible, clipWindow keeps its earlier content.
int Image32::clip(const Image& src, std::int32_t x, std::int32_t y)
{
    // 64-bit arithmetic: positions come from game objects and may lie anywhere.
    const std::int64_t sx = x;
    const std::int64_t sy = y;
    const std::int64_t w = src.width;
    const std::int64_t h = src.height;
    if (sx + w < 0 || sx >= width || sy + h < 0 || sy >= height)
    {
        return ClipFlags::nothingVisible;
    }
    int flags = 0;
    ClipWindow window;
    window.colTo = src.width;
    window.rowTo = src.height;
    if (sx < 0)
    {
        window.colFrom = static_cast<std::int32_t>(-sx);
        flags |= ClipFlags::cutLeft;
    }
    if (sx + w > width)
    {
        window.colTo = static_cast<std::int32_t>(width - sx);
        flags |= ClipFlags::cutRight;
    }
    if (sy < 0)
    {
        window.rowFrom = static_cast<std::int32_t>(-sy);
        // The start moves by whole rows only; columns cut at the left stay in colFrom. A 10 x 10
        // source at (-3, -2) gives colFrom 3, rowFrom 2, srcStart 20 and dstStart -3, which
        // reaches column 0 once colFrom is added.
        window.srcStart = -sy * w;
        window.dstStart = sx;
        flags |= ClipFlags::cutTop;
    }
    else
    {
        window.srcStart = 0;
        window.dstStart = sx + sy * width;
    }
    if (sy + h > height)
    {
        window.rowTo = static_cast<std::int32_t>(height - sy);
        flags |= ClipFlags::cutBottom;
    }
    clipWindow = window;
    return flags;
}

void Image32::drawImage(const Image32& src, std::int32_t x, std::int32_t y)
{
    if (!src.translucent)
    {
        copyImage(src, x, y);
        return;
    }
    if (!src.spans)
    {
        blendImage(src, x, y);
        return;
    }
    const int flags = clip(src, x, y);
    if (flags == ClipFlags::nothingVisible)
    {
        return;
    }
    // The run list describes whole rows from the top, so it only fits when nothing is cut off
    // at the left, right or top; a frame one pixel wide has no pixel pairs to blend by.
    if ((flags & (ClipFlags::cutRight | ClipFlags::cutLeft | ClipFlags::cutTop)) != 0 || src.width < 2)
    {
        Compositor::blendRows(*this, src);
    }
    else
    {
        Compositor::drawRuns(*this, src);
    }
}

void Image32::copyImage(const Image32& src, std::int32_t x, std::int32_t y)
{
    if (clip(src, x, y) != ClipFlags::nothingVisible)
    {
        Compositor::copyRows(*this, src);
    }
}

void Image32::blendImage(const Image32& src, std::int32_t x, std::int32_t y)
{
    if (clip(src, x, y) != ClipFlags::nothingVisible)
    {
        Compositor::blendRows(*this, src);
    }
}

void Image32::blitIndexed(const Image8& src, std::int32_t x, std::int32_t y)
{
    const FrameBuffer& frameBuffer = FrameBuffer::instance();
    // Clips without touching clipWindow. A source 10 wide at x = -3 keeps columns 3 to 9, which
    // land in 0 to 6 of a wide enough image; a source wholly outside gives an empty range.
    const std::int64_t firstCol = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    const std::int64_t endCol = std::min<std::int64_t>(src.width, static_cast<std::int64_t>(width) - x);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
    const std::int64_t endRow = std::min<std::int64_t>(src.height, static_cast<std::int64_t>(height) - y);
    for (std::int64_t r = firstRow; r < endRow; ++r)
    {
        const std::uint8_t* in = src.pixels + r * src.width;
        std::uint32_t* out = pixels + (y + r) * width + x;
        for (std::int64_t c = firstCol; c < endCol; ++c)
        {
            if (in[c] != Image8::transparentIndex)
            {
                out[c] = frameBuffer.palette[in[c]];
            }
        }
    }
}

bool Image32::loadFrame(ResourceStream& stream)
{
    Image8 indexed;
    if (!indexed.decode(stream))
    {
        return false;
    }
    resize(indexed.width, indexed.height);
    blitIndexed(indexed, 0, 0);
    updateTranslucency();
    resetFrameRect();
    return true;
}

// If just the alpha frame fails, the result is false but the image already holds the new colour
// frame.
bool Image32::loadFrameWithAlpha(ResourceStream& stream, ResourceStream& alphaStream)
{
    const bool colourLoaded = loadFrame(stream);
    // The alpha frame is read even when the colour frame failed, so that both streams stay at
    // the same frame; it is not merged then, which keeps the failed frame fully transparent.
    Image8 alpha;
    if (!alpha.decode(alphaStream) || !colourLoaded)
    {
        return false;
    }
    // Where the sizes differ, only the shared top-left part is merged; pixels outside it keep the
    // alpha from the conversion.
    const std::int32_t w = std::min(width, alpha.width);
    const std::int32_t h = std::min(height, alpha.height);
    for (std::int32_t y = 0; y < h; ++y)
    {
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * width;
        const std::uint8_t* in = alpha.pixels + static_cast<std::size_t>(y) * alpha.width;
        for (std::int32_t x = 0; x < w; ++x)
        {
            out[x] = (out[x] & 0x00FFFFFFu) | static_cast<std::uint32_t>(in[x]) << 24;
        }
    }
    // The merge replaced alpha values, so the flag set by loadFrame may no longer hold.
    updateTranslucency();
    resetFrameRect();
    return true;
}
