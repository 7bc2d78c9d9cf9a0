#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/FrameScaler.h"

namespace
{
// A 5 x 3 picture of distinct opaque colours, one per pixel.
std::vector<std::uint32_t> checkerOfColours()
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 15; ++i)
        pixels.push_back(0xFF000000u | (i * 17u) << 16 | (255u - i * 17u) << 8 | (i % 2 ? 0xF0u : 0x0Fu));
    return pixels;
}

TEST(FrameScaler, WholeNumberFactorsReplicateEveryPixelExactly)
{
    const std::vector<std::uint32_t> picture = checkerOfColours();
    FrameScaler scaler;
    for (int factor : {1, 2, 3})
    {
        const std::vector<std::uint32_t>& scaled = scaler.scale(picture.data(), 5, 3, factor, 5 * factor, 3 * factor);
        ASSERT_EQ(scaled.size(), static_cast<std::size_t>(15 * factor * factor)) << factor;
        for (int y = 0; y < 3 * factor; ++y)
            for (int x = 0; x < 5 * factor; ++x)
                ASSERT_EQ(scaled[y * 5 * factor + x], picture[(y / factor) * 5 + x / factor])
                    << "factor " << factor << " at " << x << ", " << y;
    }
}

// At 150 % every source pixel becomes one and a half output pixels: output pixels 0, 2, 3, 5 ...
// lie inside one source pixel and keep its colour exactly; 1, 4 ... straddle two and are their
// even blend. So each column gets the same share: none is doubled while its neighbour is single.
TEST(FrameScaler, AFractionalFactorKeepsPixelsExactInsideAndBlendsOnlyWhereTwoMeet)
{
    const std::uint32_t black = 0xFF000000u;
    const std::uint32_t white = 0xFFFFFFFFu;
    const std::vector<std::uint32_t> stripes = {black, white, black, white};
    FrameScaler scaler;
    const std::vector<std::uint32_t>& scaled = scaler.scale(stripes.data(), 4, 1, 2, 6, 1);
    const std::vector<std::uint32_t> expected = {black, 0xFF808080u, white, black, 0xFF808080u, white};
    EXPECT_EQ(scaled, expected);

    // Two dimensions: a 2 x 2 picture at 150 % is 3 x 3 with the blends in the middle row and column.
    const std::vector<std::uint32_t> quarters = {black, white, white, black};
    const std::vector<std::uint32_t>& square = scaler.scale(quarters.data(), 2, 2, 2, 3, 3);
    const std::uint32_t grey = 0xFF808080u;
    EXPECT_EQ(square, (std::vector<std::uint32_t>{black, grey, white, grey, grey, grey, white, grey, black}));
}

TEST(FrameScaler, EveryOutputIsAnAverageThatKeepsAUniformPictureUniform)
{
    // Sizes the screens give: 125 %, 150 %, 175 % of the game's frame.
    const std::vector<std::uint32_t> flat(420 * 263, 0xFF3C7AB4u);
    FrameScaler scaler;
    for (const auto& [dpi, width, height] : {std::tuple{120, 525, 329}, {144, 630, 395}, {168, 735, 460}})
    {
        const int replication = (dpi + 95) / 96;
        const std::vector<std::uint32_t>& scaled = scaler.scale(flat.data(), 420, 263, replication, width, height);
        ASSERT_EQ(scaled.size(), static_cast<std::size_t>(width * height)) << dpi;
        for (std::uint32_t pixel : scaled)
            ASSERT_EQ(pixel, 0xFF3C7AB4u) << dpi;
    }
}

TEST(FrameScaler, AnEmptyPictureGivesAnEmptyResult)
{
    FrameScaler scaler;
    EXPECT_TRUE(scaler.scale(nullptr, 0, 0, 2, 0, 0).empty());
    const std::uint32_t one = 0xFF123456u;
    // A size beyond the replicated one is cut to it.
    EXPECT_EQ(scaler.scale(&one, 1, 1, 2, 5, 5), (std::vector<std::uint32_t>(4, one)));
}
}
