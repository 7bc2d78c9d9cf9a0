/*
 * Pins down the data an image carries beside its pixels: geometry, translucency flag, collision
 * masks and spans, and the palette of the frame buffer. The derived data is built by explicit
 * calls after the pixels are written, and resize throws it away. Most tests write chosen alphas,
 * make one such call and compare the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/FrameBuffer.h"
#include "gfx/Image32.h"
#include "gfx/Image8.h"
#include "gfx/Palette.h"

namespace
{
Image32 imageWithAlphas(int width, const std::vector<std::uint32_t>& alphas)
{
    Image32 image;
    // The alphas must fill whole rows: the division rounds down, while the loop below writes a
    // pixel for each of them.
    image.resize(width, static_cast<int>(alphas.size()) / width);
    for (std::size_t i = 0; i < alphas.size(); ++i)
    {
        image.pixels[i] = alphas[i] << 24 | 0x123456u;
    }
    return image;
}

std::vector<std::uint8_t> maskRow(const Image32& image, int shift, int row)
{
    // The masks must have been built before, and shift must be 0 to 7.
    const MaskRaster& mask = *image.collisionMasks[shift];
    return std::vector<std::uint8_t>(mask.row(row), mask.row(row) + mask.width);
}
}

TEST(Image32, NewImageIsSixteenSquareTransparentAndUnprepared)
{
    Image32 image;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    EXPECT_EQ(image.pixelCount, 256);
    EXPECT_EQ(image.byteSize, 1024);
    EXPECT_EQ(image.rowBytes, 64);
    EXPECT_EQ(image.hotX, 8);
    EXPECT_EQ(image.hotY, 8);
    // Right and bottom are the last pixel inside, not one past it.
    EXPECT_EQ(image.frameRect, (Rect{0, 0, 15, 15}));
    // False although the pixels are transparent: the flag changes only when updateTranslucency
    // looks at them.
    EXPECT_FALSE(image.translucent);
    EXPECT_FALSE(image.hasCollisionMasks());
    EXPECT_EQ(image.spans, nullptr);
    for (int i = 0; i < image.pixelCount; ++i)
    {
        ASSERT_EQ(image.pixels[i], 0u);
    }
}

TEST(Image32, ResizeResetsGeometryPixelsAndPreparedData)
{
    Image32 image = imageWithAlphas(2, {0xFF, 0x80});
    image.updateTranslucency();
    image.buildSpans();
    image.buildCollisionMasks();
    // Moved off its default so that the reset by resize can be seen.
    image.hotX = 0;
    image.resize(5, 3);
    EXPECT_EQ(image.hotX, 2);
    EXPECT_EQ(image.hotY, 1);
    EXPECT_EQ(image.frameRect, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(image.byteSize, 60);
    EXPECT_FALSE(image.translucent);
    EXPECT_FALSE(image.hasCollisionMasks());
    EXPECT_EQ(image.spans, nullptr);
    EXPECT_EQ(image.pixels[14], 0u);

    Image8 indexed;
    indexed.resize(5, 3);
    EXPECT_EQ(indexed.byteSize, 15);
    EXPECT_EQ(indexed.rowBytes, 5);
    // A negative size gives an empty image.
    image.resize(-4, 2);
    EXPECT_EQ(image.pixelCount, 0);
}

TEST(Image32, TranslucentWhenAnyPixelIsNotFullyOpaque)
{
    Image32 opaque = imageWithAlphas(2, {0xFF, 0xFF});
    opaque.updateTranslucency();
    EXPECT_FALSE(opaque.translucent);
    Image32 oneHole = imageWithAlphas(2, {0xFF, 0xFE});
    oneHole.updateTranslucency();
    EXPECT_TRUE(oneHole.translucent);
}

TEST(CollisionMasks, OpaqueRowOfTenInEveryShift)
{
    Image32 image = imageWithAlphas(10, std::vector<std::uint32_t>(10, 0xFF));
    image.buildCollisionMasks();
    ASSERT_TRUE(image.hasCollisionMasks());
    // Mask width is in bytes: ten pixels at eight per byte need two.
    EXPECT_EQ(image.collisionMasks[0]->width, 2);
    EXPECT_EQ(image.collisionMasks[0]->height, 1);
    const std::vector<std::vector<std::uint8_t>> expected = {
        {0xFF, 0x03}, {0xFF, 0x01}, {0xFF, 0x00}, {0x7F, 0x00}, {0x3F, 0x00}, {0x1F, 0x00}, {0x0F, 0x00}, {0x07, 0x00},
    };
    for (int shift = 0; shift < 8; ++shift)
    {
        // Shift s drops the first s pixels and moves the rest down, with the lowest bit as the
        // leftmost pixel. At shift 3 seven of the ten pixels remain, giving 0x7F and 0x00.
        SCOPED_TRACE(shift);
        EXPECT_EQ(maskRow(image, shift, 0), expected[shift]);
    }
}

TEST(CollisionMasks, BitLayoutAndAlphaThreshold)
{
    // Row 0: only pixel 9 counts (0x41); 0x40 at pixel 1 stays clear. Row 1: pixels 0 and 15.
    std::vector<std::uint32_t> alphas(32, 0);
    alphas[1] = 0x40;
    alphas[9] = 0x41;
    alphas[16] = 0xFF;
    alphas[31] = 0x80;
    Image32 image = imageWithAlphas(16, alphas);
    image.buildCollisionMasks();
    EXPECT_EQ(maskRow(image, 0, 0), (std::vector<std::uint8_t>{0x00, 0x02}));
    // Pixel 9 moves to 9 - 2 = 7, the top bit of byte 0. In row 1 at shift 7, pixel 0 drops out
    // and pixel 15 moves to 8, the lowest bit of byte 1.
    EXPECT_EQ(maskRow(image, 2, 0), (std::vector<std::uint8_t>{0x80, 0x00}));
    EXPECT_EQ(maskRow(image, 0, 1), (std::vector<std::uint8_t>{0x01, 0x80}));
    EXPECT_EQ(maskRow(image, 7, 1), (std::vector<std::uint8_t>{0x00, 0x01}));
    EXPECT_EQ(image.collisionMasks[7]->byteSize, 4);
}

TEST(Spans, RunsOfOneKindPerRow)
{
    Image32 image = imageWithAlphas(4, {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFE, 0xFF, 0x00});
    image.buildSpans();
    ASSERT_NE(image.spans, nullptr);
    // Alphas 0x01 and 0xFE share one run, since only the kind matters and not the value. The
    // lengths of each row add up to the width of 4.
    const std::vector<std::pair<SpanKind, int>> expected = {
        {SpanKind::Opaque, 2},      {SpanKind::Transparent, 1}, {SpanKind::Translucent, 1}, {SpanKind::Transparent, 4},
        {SpanKind::Translucent, 2}, {SpanKind::Opaque, 1},      {SpanKind::Transparent, 1},
    };
    ASSERT_EQ(image.spans->count, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.spans->records[i].kind, expected[i].first);
        EXPECT_EQ(image.spans->records[i].length, expected[i].second);
    }
}

TEST(FrameBuffer, StartsWithAGreyRampAndCountsPaletteChanges)
{
    // A separate object, so the palette set below does not reach tests that use the shared
    // instance.
    FrameBuffer frameBuffer;
    EXPECT_EQ(frameBuffer.paletteEntry(0), 0xFF000000u);
    EXPECT_EQ(frameBuffer.paletteEntry(128), 0xFF808080u);
    EXPECT_EQ(frameBuffer.paletteEntry(255), 0xFFFFFFFFu);
    EXPECT_EQ(frameBuffer.paletteEntry(256 + 1), 0xFF010101u);
    EXPECT_EQ(frameBuffer.paletteSerial(), 0);
    Palette palette;
    palette.entries[7] = 0xFF123456u;
    frameBuffer.setPalette(palette);
    // Setting an equal palette again still raises the serial, which counts calls and not
    // differences.
    frameBuffer.setPalette(palette);
    EXPECT_EQ(frameBuffer.paletteSerial(), 2);
    EXPECT_EQ(frameBuffer.paletteEntry(7), 0xFF123456u);
    EXPECT_EQ(frameBuffer.width, 16);
}
