#include "gfx/FrameScaler.h"

#include <algorithm>

namespace
{
std::uint32_t mix(const std::uint32_t* pixels, std::ptrdiff_t stride, const int* sources, const std::uint32_t* weights,
                  int count)
{
    std::uint64_t channels[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t pixel = pixels[sources[i] * stride];
        for (int c = 0; c < 4; ++c)
            channels[c] += static_cast<std::uint64_t>((pixel >> (8 * c)) & 0xFF) * weights[i];
    }
    std::uint32_t mixed = 0;
    for (int c = 0; c < 4; ++c)
        mixed |= static_cast<std::uint32_t>(std::min<std::uint64_t>((channels[c] + (1u << 15)) >> 16, 0xFF)) << (8 * c);
    return mixed;
}
}

// Along one axis the replicated picture has sourceLength * replication pixels, and output pixel i
// covers its span [i, i + 1) * replicated / outLength. Counted in units of 1 / outLength of a
// replicated pixel, output i spans [i * replicated, (i + 1) * replicated) and source pixel s spans
// [s * replication * outLength, (s + 1) * replication * outLength): the overlaps are the weights.
void FrameScaler::prepare(Axis& axis, int sourceLength, int replication, int outLength)
{
    if (axis.sourceLength == sourceLength && axis.replication == replication && axis.outLength == outLength)
        return;
    axis.sourceLength = sourceLength;
    axis.replication = replication;
    axis.outLength = outLength;
    axis.taps.clear();
    axis.first.assign(1, 0);
    const long long replicated = static_cast<long long>(sourceLength) * replication;
    const long long sourceSpan = static_cast<long long>(replication) * outLength;
    for (int i = 0; i < outLength; ++i)
    {
        const long long begin = i * replicated;
        const long long end = begin + replicated;
        const std::size_t firstTap = axis.taps.size();
        std::uint32_t given = 0;
        for (long long s = begin / sourceSpan; s < sourceLength && s * sourceSpan < end; ++s)
        {
            const long long overlap = std::min(end, (s + 1) * sourceSpan) - std::max(begin, s * sourceSpan);
            const auto weight = static_cast<std::uint32_t>(overlap * weightOne / replicated);
            axis.taps.push_back({static_cast<int>(s), weight});
            given += weight;
        }
        // What the rounding down left over goes to the largest share, so that the weights sum to one.
        auto largest = std::max_element(axis.taps.begin() + static_cast<std::ptrdiff_t>(firstTap), axis.taps.end(),
                                        [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
        largest->weight += weightOne - given;
        axis.first.push_back(static_cast<int>(axis.taps.size()));
    }
}

const std::vector<std::uint32_t>& FrameScaler::scale(const std::uint32_t* pixels, int width, int height,
                                                     int replication, int outWidth, int outHeight)
{
    replication = std::max(replication, 1);
    outWidth = std::clamp(outWidth, width > 0 ? 1 : 0, width * replication);
    outHeight = std::clamp(outHeight, height > 0 ? 1 : 0, height * replication);
    result.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight), 0);
    if (pixels == nullptr || width <= 0 || height <= 0)
        return result;
    prepare(columns, width, replication, outWidth);
    prepare(rows, height, replication, outHeight);

    std::vector<int> sources;
    std::vector<std::uint32_t> weights;
    const auto split = [&](const Axis& axis, int i) {
        sources.clear();
        weights.clear();
        for (int t = axis.first[i]; t < axis.first[i + 1]; ++t)
        {
            sources.push_back(axis.taps[t].source);
            weights.push_back(axis.taps[t].weight);
        }
    };
    // Columns first, on the frame's own rows; then rows, on those narrowed rows.
    narrowed.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(height), 0);
    for (int x = 0; x < outWidth; ++x)
    {
        split(columns, x);
        for (int y = 0; y < height; ++y)
            narrowed[static_cast<std::size_t>(y) * outWidth + x] =
                mix(pixels + static_cast<std::ptrdiff_t>(y) * width, 1, sources.data(), weights.data(),
                    static_cast<int>(sources.size()));
    }
    for (int y = 0; y < outHeight; ++y)
    {
        split(rows, y);
        for (int x = 0; x < outWidth; ++x)
            result[static_cast<std::size_t>(y) * outWidth + x] =
                mix(narrowed.data() + x, outWidth, sources.data(), weights.data(), static_cast<int>(sources.size()));
    }
    return result;
}
