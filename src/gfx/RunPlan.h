#pragma once

#include <cstdint>
#include <vector>

struct Span;

// One opaque run of a row, copied as a block.
struct OpaqueRun
{
    std::int32_t row;
    std::int32_t column;
    std::int32_t length;
};

// Four pixels drawn by one blend: two pairs of neighbouring pixels of the image, pair i covering
// columns column[i] and column[i] + 1 of row[i]. Every channel c of every lane becomes
// (d * destinationWeight + sourceTerm) >> 8, which with the terms chosen per pixel is the blend
// rule for a translucent source pixel (256 - a and s * a, alpha lane 0 and 0xFF00), the source
// itself for an opaque one (0 and s * 256) and the destination unchanged for a transparent one or
// one that another lane blends (256 and 0). Lanes run from pair 0's left pixel to pair 1's right
// pixel, channels in memory order (blue, green, red, alpha). Precomputing s * a here leaves the
// drawing one multiply and one add per channel.
struct BlendGroup
{
    alignas(16) std::uint16_t destinationWeight[16];
    alignas(16) std::uint16_t sourceTerm[16];
    std::int32_t row[2];
    std::int32_t column[2];
};

// A span list turned into what the run path draws: the opaque runs, and the translucent pixels
// in blend groups, each translucent pixel in exactly one lane so that it is blended once. Both
// lists are in row order; the prefix counts say how many entries lie wholly above each row, so
// that a frame cut at the bottom reads nothing below its last visible row.
struct RunPlan
{
    std::vector<OpaqueRun> opaqueRuns;
    std::vector<BlendGroup> blendGroups;
    // Entry r: opaque runs and blend groups with every pixel in rows 0..r-1; height + 1 entries.
    std::vector<std::int32_t> opaqueRunsBefore;
    std::vector<std::int32_t> blendGroupsBefore;

    // pixels: width x height ARGB words; spans: their run list as Image32::buildSpans makes it.
    // An image narrower than two pixels has no pairs and gets an empty plan.
    static RunPlan build(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, const Span* spans);
};
