/*
 * Feeds hand-made RLE frames through a resource stream and checks what comes out as 8-bit indices
 * (Image8) and as 32-bit colours (Image32). A successful decode must leave the cursor right behind
 * the frame, because frames lie back to back and the next decode starts there. A failed one must
 * leave image and cursor as they were. The paired loader reads colours and alpha from two streams,
 * which have to advance together even when the colour frame is bad.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/FrameBuffer.h"
#include "gfx/Image32.h"
#include "gfx/Image8.h"
#include "gfx/RleFixture.h"
#include "platform/ResourceStream.h"
#include "resources/ScopedProgramResources.h"
#include "resources/StoredZip.h"

namespace
{
// A stream over bytes made in the test, opened the way the program opens its data.
class BytesStream
{
public:
    explicit BytesStream(std::vector<std::uint8_t> bytes)
    {
        // The bytes must be registered before the stream opens their number. Tests with two of
        // these objects use number 61 twice, so they rely on an open stream keeping its own bytes.
        resources.add(ResourceType::RcData, 61, std::move(bytes));
        stream.open(61);
    }
    // Declared before the stream, so it is destroyed after it.
    ScopedProgramResources resources;
    ResourceStream stream;
};

// Takes the tokens as they stand, so a test can write empty, overlong or cut runs that rleFrame
// would not produce.
std::vector<std::uint8_t> frameWithTokens(int width, int height, std::uint8_t escape,
                                          const std::vector<std::uint8_t>& tokens)
{
    std::vector<std::uint8_t> bytes = rleFrameHeader(width, height, escape);
    bytes.insert(bytes.end(), tokens.begin(), tokens.end());
    return bytes;
}

std::vector<std::uint8_t> pixelsOf(const Image8& image)
{
    return std::vector<std::uint8_t>(image.pixels, image.pixels + image.pixelCount);
}
}

TEST(RleDecode, TokenRules)
{
    struct Case
    {
        const char* rule;
        int width, height;
        std::uint8_t escape;
        std::vector<std::uint8_t> tokens;
        std::vector<std::uint8_t> pixels;
        // Counted from offset 12, behind magic and size, so it includes the escape byte: three
        // literals make 4.
        std::size_t bytesAfterHeader;
    };
    const std::vector<Case> cases = {
        {"literals", 3, 1, 253, {4, 5, 6}, {4, 5, 6}, 4},
        {"a run", 3, 1, 253, {253, 7, 3}, {7, 7, 7}, 4},
        {"an empty run produces nothing", 2, 1, 253, {253, 7, 0, 1, 2}, {1, 2}, 6},
        {"the escape value only as a run", 2, 1, 253, {253, 253, 2}, {253, 253}, 4},
        {"escape 0 makes 253 a literal", 3, 1, 0, {253, 0, 9, 2}, {253, 9, 9}, 5},
        {"a 1 x 1 frame takes two bytes", 1, 1, 39, {12}, {12}, 2},
        {"runs and literals across rows", 3, 2, 1, {1, 8, 4, 2, 3}, {8, 8, 8, 8, 2, 3}, 6},
        {"a run past the end stops at the frame's end", 2, 2, 3, {3, 5, 200}, {5, 5, 5, 5}, 4},
        {"a frame of no pixels takes its escape byte", 0, 5, 3, {}, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        std::vector<std::uint8_t> bytes = frameWithTokens(c.width, c.height, c.escape, c.tokens);
        // A byte that belongs to no frame; a decoder that reads too far moves the cursor past the
        // expected place.
        bytes.push_back(0xEE);
        BytesStream source(bytes);
        Image8 image;
        ASSERT_TRUE(image.decode(source.stream));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(pixelsOf(image), c.pixels);
        // A run cut off at the frame's end still uses up its three bytes: {3, 5, 200} fills four
        // pixels and ends at 12 + 4.
        EXPECT_EQ(source.stream.cursor(), 12 + c.bytesAfterHeader);
        EXPECT_EQ(image.hotX, c.width / 2);
        // The right and bottom edges are inclusive, so a 3 x 1 frame gives {0, 0, 2, 0} and a
        // width of 0 gives -1.
        EXPECT_EQ(image.frameRect, (Rect{0, 0, c.width - 1, c.height - 1}));
    }
}

TEST(RleDecode, FramesFollowEachOtherWithoutPadding)
{
    // The run of five ones crosses from the first row of four into the second.
    const RleFrame first{4, 3, {1, 1, 1, 1, 1, 253, 253, 2, 9, 9, 9, 9}, 253};
    // Pixel 0 equals this frame's escape and is written as 0, 0, 1. A decoder still using 253
    // would read those bytes as literals and get 0, 0, 1, 1.
    const RleFrame second{2, 2, {0, 1, 2, 3}, 0};
    BytesStream source(rleFile({first, second}));
    // The frame count comes first and must be read before a decode, which expects the magic at the
    // cursor.
    EXPECT_EQ(source.stream.readU16BE(), 2u);
    Image8 a;
    Image8 b;
    ASSERT_TRUE(a.decode(source.stream));
    ASSERT_TRUE(b.decode(source.stream));
    EXPECT_EQ(pixelsOf(a), first.pixels);
    EXPECT_EQ(pixelsOf(b), second.pixels);
    EXPECT_EQ(source.stream.cursor(), source.stream.size());
}

TEST(RleDecode, FailuresLeaveImageAndCursorUnchanged)
{
    struct Case
    {
        const char* fault;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> badMagic = frameWithTokens(1, 1, 0, {5});
    badMagic[3] = 'X';
    // Thirteen bytes: cutting at 10 splits the size, cutting at 12 leaves out only the escape
    // byte.
    const std::vector<std::uint8_t> header = rleFrameHeader(2, 2, 0);
    const std::vector<Case> cases = {
        {"wrong magic", badMagic},
        {"truncated header", std::vector<std::uint8_t>(header.begin(), header.begin() + 10)},
        {"no escape byte", std::vector<std::uint8_t>(header.begin(), header.begin() + 12)},
        {"too few tokens", frameWithTokens(2, 2, 0, {1, 2, 3})},
        {"a run cut after its value", frameWithTokens(2, 2, 0, {1, 0, 4})},
        {"a size no remaining bytes can fill", frameWithTokens(0xFFFF, 0xFFFF, 0, {0, 1, 255, 0, 1, 255})},
        {"empty data", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // One byte ahead of the frame puts its start at 1, so a cursor reset to 0 is told apart
        // from one put back where it was.
        std::vector<std::uint8_t> bytes = {0xAA};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        BytesStream source(bytes);
        source.stream.readU8();
        Image8 image;
        // Marks the image's initial 16-wide buffer, so a partial write or a replaced buffer shows.
        image.pixels[0] = 42;
        EXPECT_FALSE(image.decode(source.stream));
        EXPECT_EQ(source.stream.cursor(), 1u);
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.pixels[0], 42);
    }
}

TEST(RleLoadFrame, ConvertsThroughThePaletteWithIndex253Transparent)
{
    BytesStream source(rleFile({{3, 1, {0, 253, 255}}, {2, 1, {4, 5}}}));
    source.stream.readU16BE();
    Image32 withHole;
    ASSERT_TRUE(withHole.loadFrame(source.stream));
    EXPECT_EQ(withHole.pixel(0, 0), FrameBuffer::instance().paletteEntry(0));
    // The whole word is zero, alpha and colour alike, while indices 0 and 255 are ordinary opaque
    // entries.
    EXPECT_EQ(withHole.pixel(1, 0), 0u);
    EXPECT_EQ(withHole.pixel(2, 0), FrameBuffer::instance().paletteEntry(255));
    EXPECT_TRUE(withHole.translucent);
    EXPECT_EQ(withHole.hotX, 1);
    Image32 solid;
    ASSERT_TRUE(solid.loadFrame(source.stream));
    // Without index 253 in the frame the flag stays false.
    EXPECT_FALSE(solid.translucent);
    // The stream is used up, so this load fails and the two-pixel image remains.
    EXPECT_FALSE(solid.loadFrame(source.stream));
    EXPECT_EQ(solid.width, 2);
}

TEST(RleLoadFrame, AlphaFrameReplacesAlphaWithinBothFrames)
{
    struct Case
    {
        const char* sizes;
        RleFrame alpha;
        std::vector<std::uint32_t> alphas;
    };
    // Alpha bytes are used as they are, so 253 is just a value here. Frames are matched by row and
    // column from the top left: of the 3 x 3 frame the 2 x 2 image takes 1, 2, 4, 5, and pixels
    // outside a smaller frame keep 0xFF.
    const std::vector<Case> cases = {
        {"same size", {2, 2, {0x80, 0, 0xFF, 253}}, {0x80, 0, 0xFF, 253}},
        {"alpha frame smaller", {1, 1, {0x10}}, {0x10, 0xFF, 0xFF, 0xFF}},
        {"alpha frame larger", {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, 2, 4, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sizes);
        BytesStream colours(rleFrame({2, 2, {10, 11, 12, 13}}));
        BytesStream alphas(rleFrame(c.alpha));
        Image32 image;
        ASSERT_TRUE(image.loadFrameWithAlpha(colours.stream, alphas.stream));
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(image.pixels[i] >> 24, c.alphas[i]) << "pixel " << i;
            // The colour stays even where alpha is 0.
            EXPECT_EQ(image.pixels[i] & 0xFFFFFF, FrameBuffer::instance().paletteEntry(10 + i) & 0xFFFFFF);
        }
        EXPECT_TRUE(image.translucent);
        EXPECT_EQ(alphas.stream.cursor(), alphas.stream.size());
    }
}

TEST(RleLoadFrame, AFailedColourFrameStaysTransparentAndTheAlphaStreamKeepsPace)
{
    BytesStream colours(bytesOf("not an RLE frame"));
    BytesStream alphas(rleFrame({2, 1, {0xFF, 0xFF}}));
    Image32 image;
    EXPECT_FALSE(image.loadFrameWithAlpha(colours.stream, alphas.stream));
    // The alpha frame is consumed although no image was made, so the next pair still matches.
    EXPECT_EQ(alphas.stream.cursor(), alphas.stream.size());
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.pixels[0], 0u);
}
