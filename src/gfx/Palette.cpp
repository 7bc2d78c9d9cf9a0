#include "gfx/Palette.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ResourceSource.h"
#include "platform/ResourceStream.h"

namespace
{
constexpr std::uint32_t opaque = 0xFF000000u;
constexpr int rampLength = 236;

std::uint32_t channelAt(int start, float step, int k)
{
    // Single precision on purpose: the stored pictures were made against exactly these steps.
    const float offset = static_cast<float>(k) * step;
    return static_cast<std::uint32_t>(std::clamp(start + static_cast<int>(offset), 0, 255));
}
}

Palette::Palette()
{
    entries.fill(opaque);
    fillGradient(0, rampLength, 255, 255, 255, 0, 0, 0);
}

void Palette::fillGradient(int first, int count, int r0, int g0, int b0, int r1, int g1, int b1)
{
    const int n = std::min(std::abs(count), static_cast<int>(entries.size()));
    if (n == 0)
    {
        return;
    }
    const float stepR = static_cast<float>(r1 - r0) / static_cast<float>(n);
    const float stepG = static_cast<float>(g1 - g0) / static_cast<float>(n);
    const float stepB = static_cast<float>(b1 - b0) / static_cast<float>(n);
    for (int k = 0; k < n; ++k)
    {
        const long index = static_cast<long>(first) + k;
        if (index < 0 || index >= static_cast<long>(entries.size()))
        {
            continue;
        }
        entries[static_cast<std::size_t>(index)] =
            opaque | channelAt(r0, stepR, k) << 16 | channelAt(g0, stepG, k) << 8 | channelAt(b0, stepB, k);
    }
}

void Palette::loadFile(const ResourceSource& source, const ResourceName& name)
{
    ResourceStream stream;
    if (!source.open(name, stream))
    {
        return;
    }
    // The form type and the first chunk's id are not checked: the first chunk is the colour
    // table, starting with its version and entry count.
    stream.openRiff();
    stream.nextChunk();
    stream.readU32BE();
    for (std::uint32_t& entry : entries)
    {
        const std::uint32_t redGreenBlueFlags = stream.readU32BE();
        entry = opaque | redGreenBlueFlags >> 8;
    }
}
