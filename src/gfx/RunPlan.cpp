#include "gfx/RunPlan.h"

#include <cstddef>
#include <optional>

#include "gfx/SpanList.h"

namespace
{
struct PixelPair
{
    std::int32_t row;
    std::int32_t column;
    // The left pixel is blended by another pair and must come out as it went in.
    bool keepLeft;
};

// The weights and terms of one lane (see BlendGroup).
void setLane(BlendGroup& group, int lane, std::uint32_t pixel, bool keep)
{
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(lane) * 4;
    std::uint16_t* weight = group.destinationWeight + first;
    std::uint16_t* term = group.sourceTerm + first;
    const std::uint32_t alpha = pixel >> 24;
    for (int channel = 0; channel < 4; ++channel)
    {
        const std::uint32_t value = pixel >> (channel * 8) & 0xFF;
        if (keep || alpha == 0)
        {
            weight[channel] = 256;
            term[channel] = 0;
        }
        else if (alpha == 0xFF)
        {
            weight[channel] = 0;
            term[channel] = static_cast<std::uint16_t>(value * 256);
        }
        else if (channel == 3)
        {
            weight[channel] = 0;
            term[channel] = 0xFF00;
        }
        else
        {
            weight[channel] = static_cast<std::uint16_t>(256 - alpha);
            term[channel] = static_cast<std::uint16_t>(value * alpha);
        }
    }
}

// Puts pairs two by two into blend groups. A pair may wait for its partner into the next row,
// which the prefix counts allow for: a group counts for the row of its second pair.
class GroupBuilder
{
public:
    GroupBuilder(const std::uint32_t* pixels, std::int32_t width, std::vector<BlendGroup>& groups)
        : pixels(pixels), width(width), groups(groups)
    {
    }

    void add(PixelPair pair)
    {
        if (waiting)
        {
            emit(*waiting, pair);
            waiting.reset();
        }
        else
        {
            waiting = pair;
        }
    }

    // A pair drawn only after every pair added before it has been drawn.
    void addAfterOthers(PixelPair pair)
    {
        flush();
        emit(pair, pair);
    }

    void flush()
    {
        if (waiting)
        {
            // The same pair in both halves: both compute the same pixels from the same input.
            emit(*waiting, *waiting);
            waiting.reset();
        }
    }

private:
    void emit(PixelPair first, PixelPair second)
    {
        BlendGroup& group = groups.emplace_back();
        const PixelPair pairs[2] = {first, second};
        for (int i = 0; i < 2; ++i)
        {
            group.row[i] = pairs[i].row;
            group.column[i] = pairs[i].column;
            const std::uint32_t* at = pixels + static_cast<std::size_t>(pairs[i].row) * width + pairs[i].column;
            setLane(group, i * 2, at[0], pairs[i].keepLeft);
            setLane(group, i * 2 + 1, at[1], false);
        }
    }

    const std::uint32_t* pixels;
    std::int32_t width;
    std::vector<BlendGroup>& groups;
    std::optional<PixelPair> waiting;
};

// Covers the translucent run [from, from + length) of a row with pairs. An odd run borrows a
// neighbour, which is opaque or transparent and so may be drawn by several lanes; a row that is
// one odd translucent run has none, and its last pixel goes with the one before it, kept.
void addTranslucentRun(GroupBuilder& builder, std::int32_t row, std::int32_t from, std::int32_t length,
                       std::int32_t width)
{
    std::int32_t start = from;
    std::int32_t end = from + length;
    bool lastAlone = false;
    if (length % 2 != 0)
    {
        if (end < width)
        {
            ++end;
        }
        else if (from > 0)
        {
            --start;
        }
        else
        {
            --end;
            lastAlone = true;
        }
    }
    for (std::int32_t column = start; column < end; column += 2)
    {
        builder.add(PixelPair{row, column, false});
    }
    if (lastAlone)
    {
        builder.addAfterOthers(PixelPair{row, width - 2, true});
    }
}
}

RunPlan RunPlan::build(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, const Span* spans)
{
    RunPlan plan;
    if (width < 2)
    {
        return plan;
    }
    plan.opaqueRunsBefore.reserve(static_cast<std::size_t>(height) + 1);
    plan.blendGroupsBefore.reserve(static_cast<std::size_t>(height) + 1);
    GroupBuilder builder(pixels, width, plan.blendGroups);
    const Span* span = spans;
    for (std::int32_t row = 0; row < height; ++row)
    {
        plan.opaqueRunsBefore.push_back(static_cast<std::int32_t>(plan.opaqueRuns.size()));
        plan.blendGroupsBefore.push_back(static_cast<std::int32_t>(plan.blendGroups.size()));
        for (std::int32_t x = 0; x < width; x += span->length, ++span)
        {
            if (span->kind == SpanKind::Opaque)
            {
                plan.opaqueRuns.push_back(OpaqueRun{row, x, span->length});
            }
            else if (span->kind == SpanKind::Translucent)
            {
                addTranslucentRun(builder, row, x, span->length, width);
            }
        }
    }
    builder.flush();
    plan.opaqueRunsBefore.push_back(static_cast<std::int32_t>(plan.opaqueRuns.size()));
    plan.blendGroupsBefore.push_back(static_cast<std::int32_t>(plan.blendGroups.size()));
    return plan;
}
