#include "gfx/Compositor.h"

#include <cstring>

#include "gfx/Image32.h"
#include "gfx/PixelRuns.h"

std::uint32_t Compositor::blendPixel(std::uint32_t s, std::uint32_t d)
{
    return PixelRuns::blendOne(s, d);
}

void Compositor::copyRows(Image32& dst, const Image32& src)
{
    const ClipWindow& window = dst.clipWindow;
    const std::int32_t columns = window.colTo - window.colFrom;
    const std::int32_t rows = window.rowTo - window.rowFrom;
    if (columns <= 0 || rows <= 0)
    {
        return;
    }
    std::uint32_t* out = dst.pixels + window.dstStart + window.colFrom;
    const std::uint32_t* in = src.pixels + window.srcStart + window.colFrom;
    if (columns == dst.width && columns == src.width)
    {
        // Whole rows on both sides lie back to back: one block copy.
        std::memcpy(out, in, static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 4);
        return;
    }
    for (std::int32_t r = 0; r < rows; ++r)
    {
        std::memcpy(out, in, static_cast<std::size_t>(columns) * 4);
        out += dst.width;
        in += src.width;
    }
}

void Compositor::blendRows(Image32& dst, const Image32& src)
{
    const ClipWindow& window = dst.clipWindow;
    const std::int32_t columns = window.colTo - window.colFrom;
    if (columns <= 0)
    {
        return;
    }
    std::uint32_t* out = dst.pixels + window.dstStart + window.colFrom;
    const std::uint32_t* in = src.pixels + window.srcStart + window.colFrom;
    for (std::int32_t r = window.rowFrom; r < window.rowTo; ++r)
    {
        PixelRuns::blendAny(out, in, columns);
        out += dst.width;
        in += src.width;
    }
}

void Compositor::drawRuns(Image32& dst, const Image32& src)
{
    const ClipWindow& window = dst.clipWindow;
    // buildSpans is the only maker of span lists: their runs cover each row exactly, so the walk
    // needs no bounds of its own.
    const Span* span = src.spans->records.get();
    std::uint32_t* outRow = dst.pixels + window.dstStart;
    const std::uint32_t* inRow = src.pixels + window.srcStart;
    const std::int32_t width = src.width;
    for (std::int32_t r = window.rowFrom; r < window.rowTo; ++r)
    {
        std::int32_t x = 0;
        while (x < width)
        {
            const std::int32_t length = span->length;
            if (span->kind == SpanKind::Opaque)
            {
                PixelRuns::copyOpaque(outRow + x, inRow + x, length);
            }
            else if (span->kind == SpanKind::Translucent)
            {
                PixelRuns::blendTranslucent(outRow + x, inRow + x, length, width - x);
            }
            x += length;
            ++span;
        }
        outRow += dst.width;
        inRow += width;
    }
}
