#include "gfx/Compositor.h"

#include <algorithm>
#include <cstring>

#include "gfx/Image32.h"
#include "gfx/OpaqueRunCopy.h"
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
    const RunPlan& plan = src.spans->plan;
    std::uint32_t* out = dst.pixels + window.dstStart;
    const std::uint32_t* in = src.pixels;
    const std::ptrdiff_t outStride = dst.width;
    const std::ptrdiff_t inStride = src.width;
    // A band of rows at a time, so that the blends find the rows the copies just brought into
    // the cache; a group belongs to the band of its second pair.
    constexpr std::int32_t bandRows = 16;
    const BlendGroup* group = plan.blendGroups.data();
    for (std::int32_t from = 0; from < window.rowTo; from += bandRows)
    {
        const std::int32_t to = std::min(from + bandRows, window.rowTo);
        const std::int32_t firstRun = plan.opaqueRunsBefore[from];
        copyOpaqueRuns(plan.opaqueRuns.data() + firstRun, plan.opaqueRunsBefore[to] - firstRun, out, outStride, in,
                       inStride);
        for (const BlendGroup* const bandEnd = plan.blendGroups.data() + plan.blendGroupsBefore[to]; group < bandEnd;
             ++group)
        {
            PixelRuns::blendGroup(*group, out + group->row[0] * outStride + group->column[0],
                                  out + group->row[1] * outStride + group->column[1]);
        }
    }
    // Cut at the bottom, a group may pair the last visible row with the first hidden one.
    if (group < plan.blendGroups.data() + plan.blendGroups.size() && group->row[0] < window.rowTo)
    {
        PixelRuns::blendGroupFirstPair(*group, out + group->row[0] * outStride + group->column[0]);
    }
}
