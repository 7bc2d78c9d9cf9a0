/*
 * Checks clipping, blending and copying of 32-bit images against a slow reference that is simple
 * enough to verify by eye. The reference blend is first pinned to fixed results, and referenceDraw
 * then supplies the expected picture for the per-pixel path and the run path. Run path tests need
 * a frame whose pixels are final before its translucency flag and spans are built, since both are
 * derived from the pixels. Pictures are compared whole, so a stray write beside the frame also
 * fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/Compositor.h"
#include "gfx/FrameBuffer.h"
#include "gfx/Image32.h"
#include "gfx/Image8.h"

namespace
{
// The translucent flag stays false as resize leaves it, whatever alpha the colour has, so
// drawImage copies such an image instead of blending it.
Image32 filled(int width, int height, std::uint32_t colour)
{
    Image32 image;
    image.resize(width, height);
    std::fill(image.pixels, image.pixels + image.pixelCount, colour);
    return image;
}

// A sprite-like frame: an opaque core, a transparent corner, a translucent rim of several
// alphas and different colours everywhere, so that any misplaced pixel shows.
Image32 antialiasedFrame(int width, int height)
{
    Image32 image;
    image.resize(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint32_t alpha = 0xFF;
            // Tested before the rim, so the corner stays transparent although it lies partly on
            // the rim.
            if (x + y < 3)
            {
                alpha = 0;
            }
            else if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
            {
                // Gives 0x20, 0x50, 0x80, 0xB0 or 0xE0, never one of the two ends that are not
                // blended.
                alpha = static_cast<std::uint32_t>(0x20 + 0x30 * ((x + y) % 5));
            }
            image.pixels[x + y * width] = alpha << 24 | static_cast<std::uint32_t>(x * 13 + y * 1000 + 0x030201);
        }
    }
    image.updateTranslucency();
    return image;
}

// The blend rule applied channel by channel, as the reference for the compositor's loops.
std::uint32_t referenceBlend(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24;
    if (a == 0xFF)
    {
        return s;
    }
    if (a == 0)
    {
        return d;
    }
    // A blended pixel comes out opaque whatever alpha the destination had; only a source alpha of
    // 0 keeps the destination's alpha.
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
    {
        const std::uint32_t sc = s >> shift & 0xFF;
        const std::uint32_t dc = d >> shift & 0xFF;
        // The weights add up to 256, so a channel cannot pass 255 and spill into the next. White
        // at alpha 0x80 over black gives 255 * 128 >> 8 = 127, not 128.
        out |= ((dc * (256 - a) + sc * a) >> 8) << shift;
    }
    return out;
}

// Tests the bounds for each pixel instead of computing a clip window, so a mistake in the clip
// arithmetic cannot hide in the expected picture too.
Image32 referenceDraw(const Image32& background, const Image32& src, int x, int y)
{
    Image32 out = filled(background.width, background.height, 0);
    std::copy(background.pixels, background.pixels + background.pixelCount, out.pixels);
    for (int r = 0; r < src.height; ++r)
    {
        for (int c = 0; c < src.width; ++c)
        {
            const int dx = x + c;
            const int dy = y + r;
            if (dx >= 0 && dy >= 0 && dx < out.width && dy < out.height)
            {
                out.pixels[dx + dy * out.width] = referenceBlend(src.pixel(c, r), out.pixel(dx, dy));
            }
        }
    }
    return out;
}

std::vector<std::uint32_t> pixelsOf(const Image32& image)
{
    return std::vector<std::uint32_t>(image.pixels, image.pixels + image.pixelCount);
}
}

TEST(Clip, WindowAndFlags)
{
    struct Case
    {
        int x, y, w, h;
        int flags;
        // Columns and rows are in source coordinates with the end excluded. Both starts are pixel
        // indices of column 0 in the first visible row, so colFrom must still be added. For a 10 x
        // 10 source at (-3, -2), srcStart is 2 * 10 = 20 and dstStart is 0 * 20 - 3 = -3; adding
        // colFrom 3 lands on destination pixel 0.
        ClipWindow window;
    };
    // Destination 20 x 20.
    const Case cases[] = {
        {5, 4, 10, 10, 0, {0, 0, 10, 10, 0, 85}},
        {-3, -2, 10, 10, ClipFlags::cutLeft | ClipFlags::cutTop, {3, 2, 10, 10, 20, -3}},
        {15, 16, 10, 10, ClipFlags::cutRight | ClipFlags::cutBottom, {0, 0, 5, 4, 0, 335}},
        {-5, 3, 30, 4, ClipFlags::cutLeft | ClipFlags::cutRight, {5, 0, 25, 4, 0, 55}},
        {-10, 0, 10, 3, ClipFlags::cutLeft, {10, 0, 10, 3, 0, -10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
        Image32 dst = filled(20, 20, 0);
        Image32 src = filled(c.w, c.h, 0xFFFFFFFF);
        EXPECT_EQ(dst.clip(src, c.x, c.y), c.flags);
        EXPECT_EQ(dst.clipWindow.colFrom, c.window.colFrom);
        EXPECT_EQ(dst.clipWindow.rowFrom, c.window.rowFrom);
        EXPECT_EQ(dst.clipWindow.colTo, c.window.colTo);
        EXPECT_EQ(dst.clipWindow.rowTo, c.window.rowTo);
        EXPECT_EQ(dst.clipWindow.srcStart, c.window.srcStart);
        EXPECT_EQ(dst.clipWindow.dstStart, c.window.dstStart);
    }
}

TEST(Clip, NothingVisibleOutsideAndNothingDrawn)
{
    struct Case
    {
        int x, y;
    };
    Image32 dst = filled(20, 20, 0xFF102030);
    Image32 src = filled(10, 10, 0xFFFFFFFF);
    for (const Case c :
         {Case{20, 0}, Case{0, 20}, Case{-11, 0}, Case{0, -11}, Case{-2147483647, 0}, Case{2147483647, 2147483647}})
    {
        // At the far end of the int range, position plus size does not fit in an int, so these
        // positions check that such a sum does not wrap back into view.
        SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
        EXPECT_EQ(dst.clip(src, c.x, c.y), ClipFlags::nothingVisible);
        dst.drawImage(src, c.x, c.y);
    }
    // Touching the left or top edge from outside passes the test but shows no pixel.
    dst.drawImage(src, -10, 0);
    // At -10 the window is empty, with colFrom equal to colTo, although clip does not report
    // nothingVisible.
    dst.drawImage(src, 0, -10);
    EXPECT_EQ(pixelsOf(dst), pixelsOf(filled(20, 20, 0xFF102030)));
}

// Results are rounded down: white at alpha 1 over black gives 255 >> 8 = 0, and at alpha 254 it
// gives 64770 >> 8 = 253.
TEST(Blend, ExactArithmetic)
{
    struct Case
    {
        std::uint32_t source, destination, expected;
    };
    const Case cases[] = {
        {0x80FF0000, 0xFF0000FF, 0xFF7F007F}, {0x80FFFFFF, 0xFF000000, 0xFF7F7F7F},
        {0x01FFFFFF, 0xFF000000, 0xFF000000}, {0xFEFFFFFF, 0xFF000000, 0xFFFDFDFD},
        {0xFE000000, 0x00FFFFFF, 0xFF010101}, {0x40123456, 0xFFABCDEF, 0xFF84A6C8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.source << " over " << c.destination);
        EXPECT_EQ(Compositor::blendPixel(c.source, c.destination), c.expected);
        // Holds the reference to the same fixed values, because the later tests trust it for their
        // expected pictures.
        EXPECT_EQ(referenceBlend(c.source, c.destination), c.expected);
    }
    for (std::uint32_t a = 1; a < 255; ++a)
    {
        for (std::uint32_t value : {0x00u, 0x01u, 0x7Fu, 0x80u, 0xFEu, 0xFFu})
        {
            const std::uint32_t s = a << 24 | value << 16 | (255 - value) << 8 | value;
            // Neighbouring channels get opposite values, so a carry or borrow from one channel
            // into the next changes the result.
            const std::uint32_t d = 0xFF000000u | (255 - value) << 16 | value << 8 | (value ^ 0x5A);
            ASSERT_EQ(Compositor::blendPixel(s, d), referenceBlend(s, d)) << std::hex << s << " over " << d;
        }
    }
}

TEST(Blend, EveryAlphaGivesTheSameResultThroughEveryPath)
{
    // One row per background, one column per source alpha, drawn by the per-pixel path and by
    // the run path: every pixel must match the channel-by-channel rule.
    Image32 src;
    src.resize(256, 3);
    for (int a = 0; a < 256; ++a)
    {
        src.pixels[a] = static_cast<std::uint32_t>(a) << 24 | 0xFF8001u;
        // The product stays within 24 bits up to a = 254. At 255 it reaches 0x10100FD, but the
        // extra bit falls on an alpha bit that is already set.
        src.pixels[256 + a] = static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(a * 0x010203);
        src.pixels[512 + a] = static_cast<std::uint32_t>(a) << 24 | 0x00FFFFu;
    }
    src.updateTranslucency();
    Image32 background = filled(258, 4, 0xFF13E27Fu);
    // Under the fully transparent column: its alpha must survive too.
    background.pixels[258 + 1] = 0x00FFFFFF;
    const Image32 expected = referenceDraw(background, src, 1, 1);

    Image32 perPixel = filled(258, 4, 0);
    std::copy(background.pixels, background.pixels + background.pixelCount, perPixel.pixels);
    perPixel.blendImage(src, 1, 1);
    EXPECT_EQ(pixelsOf(perPixel), pixelsOf(expected));

    // Built only now, so that the blend above ran on a frame without spans and the draw below has
    // them.
    src.buildSpans();
    Image32 runs = filled(258, 4, 0);
    std::copy(background.pixels, background.pixels + background.pixelCount, runs.pixels);
    runs.drawImage(src, 1, 1);
    EXPECT_EQ(pixelsOf(runs), pixelsOf(expected));
}

TEST(Blend, OpaqueReplacesAndTransparentKeeps)
{
    Image32 dst = filled(3, 1, 0xFF445566);
    Image32 src = filled(3, 1, 0);
    src.pixels[0] = 0xFF010203;
    src.pixels[1] = 0x00FFFFFF;
    src.pixels[2] = 0x80000000;
    src.updateTranslucency();
    dst.blendImage(src, 0, 0);
    EXPECT_EQ(dst.pixels[0], 0xFF010203u);
    EXPECT_EQ(dst.pixels[1], 0xFF445566u);
    EXPECT_EQ(dst.pixels[2], 0xFF222A33u);
}

TEST(Copy, OpaqueImagesAreCopiedUnchangedIncludingAlpha)
{
    Image32 dst = filled(8, 6, 0xFF000000);
    Image32 src = antialiasedFrame(4, 3);
    // Clearing the flag makes drawImage copy. Source pixel (0, 1) has alpha 0 and would leave the
    // destination alone if blended; here its colour and alpha must both arrive.
    src.translucent = false;
    dst.drawImage(src, 6, -1);
    EXPECT_EQ(dst.pixel(6, 0), src.pixel(0, 1));
    EXPECT_EQ(dst.pixel(7, 1), src.pixel(1, 2));
    EXPECT_EQ(dst.pixel(5, 0), 0xFF000000u);
    EXPECT_EQ(dst.pixel(6, 2), 0xFF000000u);

    Image32 fullWidth = filled(8, 2, 0x11223344);
    // Only the first of the two rows fits, as the destination ends at row 5.
    dst.copyImage(fullWidth, 0, 5);
    EXPECT_EQ(dst.pixel(0, 5), 0x11223344u);
    EXPECT_EQ(dst.pixel(7, 5), 0x11223344u);
    EXPECT_EQ(dst.pixel(7, 4), 0xFF000000u);
}

TEST(RunPath, GivesThePixelsOfThePerPixelBlendWhereverTheFrameIsCut)
{
    struct Case
    {
        const char* where;
        int x, y;
        int width = 13;
        int height = 11;
    };
    const Case cases[] = {
        {"inside", 6, 5},
        {"cut at the bottom", 7, 30},
        {"cut at the left", -4, 9},
        {"cut at the right", 35, 2},
        {"cut at the top", 3, -6},
        {"cut at every edge", -2, -3, 48, 44},
        {"tall, inside", 2, 1, 9, 34},
        {"tall, cut at the bottom", 5, 10, 12, 40},
    };
    Image32 background = filled(40, 36, 0xFF3366CC);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        // Cut at the left or right, a run can start outside the destination and end inside it, so
        // the drawn length differs from the recorded one.
        Image32 frame = antialiasedFrame(c.width, c.height);
        frame.buildSpans();
        Image32 dst = filled(40, 36, 0);
        std::copy(background.pixels, background.pixels + background.pixelCount, dst.pixels);
        dst.drawImage(frame, c.x, c.y);
        EXPECT_EQ(pixelsOf(dst), pixelsOf(referenceDraw(background, frame, c.x, c.y)));
    }
}

TEST(RunPath, SkipsTransparentRunsWithoutLookingAtTheirPixels)
{
    Image32 frame = antialiasedFrame(6, 4);
    // Spans are a snapshot: changing pixels later does not update them, which is what lets the
    // poisoned pixel below still count as transparent.
    frame.buildSpans();
    // Pixels under a transparent run are never read by the run path: poison them after building.
    frame.pixels[0] = 0xFFFF00FF;
    Image32 dst = filled(10, 10, 0xFF000000);
    dst.drawImage(frame, 2, 2);
    EXPECT_EQ(dst.pixel(2, 2), 0xFF000000u);
}

// Rows drawn as patterns: 'o' opaque, '.' transparent, 't' translucent with an alpha and colour
// that change from pixel to pixel.
Image32 patternFrame(const std::vector<const char*>& rows)
{
    Image32 image;
    // The width comes from the first row, so there must be one, and each other row must be at
    // least as long.
    image.resize(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const char kind = rows[static_cast<std::size_t>(y)][x];
            // The remainder keeps a 't' between 1 and 254, so it can never turn into one of the
            // other two kinds.
            const std::uint32_t alpha = kind == 'o'   ? 0xFF
                                        : kind == '.' ? 0
                                                      : static_cast<std::uint32_t>(1 + (x * 37 + y * 91) % 254);
            image.pixels[x + y * image.width] =
                alpha << 24 | static_cast<std::uint32_t>(x * 0x0B0503 + y * 0x3007 + 0x102030);
        }
    }
    image.updateTranslucency();
    image.buildSpans();
    return image;
}

TEST(RunPath, BlendsEveryTranslucentPixelOnceWhateverItsNeighbours)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        {"odd runs either side of one opaque pixel", {"tttttottttt", "ottto.tttto", "tot.ttt.tot"}},
        {"rows wholly translucent, odd width", {"ttttttt", "ttttttt", "ttttttt"}},
        {"lone translucent pixels between transparent ones", {".t.t.t.", "t.....t", "..t.t.."}},
        {"odd runs at the row ends", {"tttoooo", "oooottt", "t.o.o.t"}},
        {"two pixels wide", {"tt", "to", ".t", "t."}},
        {"one pixel wide", {"t", "o", ".", "t"}},
    };
    Image32 background = filled(14, 9, 0xFF3366CC);
    for (std::int32_t i = 0; i < background.pixelCount; ++i)
    {
        // From pixel 52 on the product passes 24 bits and changes the alpha as well. Transparent
        // pixels must then keep an alpha other than 0xFF, while blended ones must become opaque.
        background.pixels[i] ^= static_cast<std::uint32_t>(i * 0x050301);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Image32 frame = patternFrame(c.rows);
        // Fully inside, and cut at the bottom after each of the rows.
        for (int y : {2, 6, 7, 8})
        {
            // The destination is nine rows high: at 6 three rows of the frame show, at 7 two and
            // at 8 one. A frame of three rows is therefore still whole at 6.
            SCOPED_TRACE(y);
            Image32 dst = filled(background.width, background.height, 0);
            std::copy(background.pixels, background.pixels + background.pixelCount, dst.pixels);
            dst.drawImage(frame, 1, y);
            EXPECT_EQ(pixelsOf(dst), pixelsOf(referenceDraw(background, frame, 1, y)));
        }
    }
}

// Index 253 leaves the destination as it was, here the 0 from resize. Expected colours are looked
// up in the shared palette, so the test does not depend on which palette is set. At x = -1 the
// first source column is lost, leaving 253, 255 in the top row and 253, 128 below.
TEST(BlitIndexed, ConvertsThroughTheFrameBufferPaletteAndKeepsTransparentPixels)
{
    Image8 indexed;
    indexed.resize(3, 2);
    const std::uint8_t values[] = {0, 253, 255, 7, 253, 128};
    std::copy(std::begin(values), std::end(values), indexed.pixels);
    Image32 dst;
    dst.resize(4, 2);
    dst.blitIndexed(indexed, 0, 0);
    EXPECT_EQ(pixelsOf(dst), (std::vector<std::uint32_t>{FrameBuffer::instance().paletteEntry(0), 0,
                                                         FrameBuffer::instance().paletteEntry(255), 0,
                                                         FrameBuffer::instance().paletteEntry(7), 0,
                                                         FrameBuffer::instance().paletteEntry(128), 0}));
    Image32 small;
    small.resize(2, 2);
    small.blitIndexed(indexed, -1, 0);
    EXPECT_EQ(pixelsOf(small), (std::vector<std::uint32_t>{0, FrameBuffer::instance().paletteEntry(255), 0,
                                                           FrameBuffer::instance().paletteEntry(128)}));
}
