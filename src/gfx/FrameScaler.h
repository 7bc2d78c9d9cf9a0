#pragma once

#include <cstdint>
#include <vector>

// Enlarges the frame for a high-DPI screen without blurring it. A whole-number factor replicates
// every pixel; a fractional one replicates to the next whole number and reduces that smoothly to
// the size asked, each output pixel the average of the area of the replicated picture it covers.
// So inside a pixel of the frame the colour stays exact, only the one pixel where two meet is a
// blend, and every row and column of the frame becomes the same height and width (no row is
// doubled while its neighbour is not).
class FrameScaler
{
public:
    // The width x height 0xAARRGGBB pixels replicated `replication` times and reduced to
    // outWidth x outHeight (at most the replicated size). The result lives until the next call.
    const std::vector<std::uint32_t>& scale(const std::uint32_t* pixels, int width, int height, int replication,
                                            int outWidth, int outHeight);

private:
    // One source pixel's share of an output pixel, out of weightOne.
    struct Tap
    {
        int source;
        std::uint32_t weight;
    };
    // The taps of every output pixel along one axis: output i uses taps[first[i]] to taps[first[i + 1]).
    struct Axis
    {
        int sourceLength = 0;
        int replication = 0;
        int outLength = 0;
        std::vector<Tap> taps;
        std::vector<int> first;
    };
    static constexpr std::uint32_t weightOne = 1u << 16;

    static void prepare(Axis& axis, int sourceLength, int replication, int outLength);

    Axis columns;
    Axis rows;
    std::vector<std::uint32_t> narrowed;
    std::vector<std::uint32_t> result;
};
