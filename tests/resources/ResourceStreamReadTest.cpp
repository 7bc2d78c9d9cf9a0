/*
 * Pins down how ResourceStream reads numbers, matches strings, moves its cursor and walks RIFF
 * chunks. StreamOver installs the given bytes as a program resource and opens the stream on it, so
 * tests go through the normal open path. The cursor and the at-end flag are separate state: a read
 * that does not fit returns zero, sets the flag and leaves the cursor alone. For RIFF data,
 * openRiff has to come first; nextChunk then steps from header to header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ResourceStream.h"
#include "resources/ScopedProgramResources.h"
#include "resources/StoredZip.h"

namespace
{
constexpr std::uint16_t fixtureId = 77;

// A stream filled with bytes through a program resource, the way the program fills its own.
class StreamOver
{
public:
    // A constructor cannot return the result of open, so it is kept in opened for the test to
    // check.
    explicit StreamOver(std::vector<std::uint8_t> bytes)
    {
        resources.add(ResourceType::RcData, fixtureId, std::move(bytes));
        opened = stream.open(fixtureId);
    }
    // Must stay above stream: members are destroyed in reverse order, so the stream goes before
    // the bytes it borrows.
    ScopedProgramResources resources;
    ResourceStream stream;
    bool opened = false;
};
}

TEST(ResourceStreamRead, ReadsBothByteOrders)
{
    StreamOver fixture({0x12, 0x34, 0x56, 0x78, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x9A, 0xBC, 0x42});
    ASSERT_TRUE(fixture.opened);
    ResourceStream& s = fixture.stream;
    EXPECT_EQ(s.readU32BE(), 0x12345678u);
    EXPECT_EQ(s.readU32LE(), 0x78563412u);
    EXPECT_EQ(s.readU16BE(), 0x9ABCu);
    EXPECT_EQ(s.readU16LE(), 0xBC9Au);
    EXPECT_EQ(s.readU8(), 0x42u);
    EXPECT_EQ(s.cursor(), 13u);
    // All 13 bytes are used up, yet the flag is still clear: reading exactly to the end does not
    // set it, only asking for more does.
    EXPECT_FALSE(s.atEnd());
}

TEST(ResourceStreamRead, EveryReadAtTheEndGivesZeroSetsAtEndAndKeepsTheCursor)
{
    struct Case
    {
        const char* read;
        std::function<std::uint32_t(ResourceStream&)> call;
        // Bytes remaining when the call is made, too few in each case. matchString needs four for
        // its three characters, since the closing NUL counts.
        std::uint32_t bytesLeft;
    };
    const std::vector<Case> cases = {
        {"readU8", [](ResourceStream& s) { return s.readU8(); }, 0},
        {"readU16BE", [](ResourceStream& s) { return s.readU16BE(); }, 1},
        {"readU16LE", [](ResourceStream& s) { return s.readU16LE(); }, 1},
        {"readU32BE", [](ResourceStream& s) { return s.readU32BE(); }, 3},
        {"readU32LE", [](ResourceStream& s) { return s.readU32LE(); }, 2},
        {"readU32BE", [](ResourceStream& s) { return s.readU32BE(); }, 0},
        {"matchString", [](ResourceStream& s) { return s.matchString("\xAB\xAB\xAB") ? 1u : 0u; }, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.read) + " with bytes left: " + std::to_string(c.bytesLeft));
        // The filler is non-zero, so a read that used the bytes left over would not return the
        // expected zero.
        StreamOver fixture(std::vector<std::uint8_t>(5 + c.bytesLeft, 0xAB));
        ResourceStream& s = fixture.stream;
        s.skip(5);
        EXPECT_EQ(c.call(s), 0u);
        EXPECT_TRUE(s.atEnd());
        EXPECT_EQ(s.cursor(), 5u);
    }
}

TEST(ResourceStreamRead, MatchStringComparesExactlyAndStepsPastTheNul)
{
    StreamOver fixture({'h', 'g', 'f', '/', 'r', 'l', 'e', 0, 'X'});
    ResourceStream& s = fixture.stream;
    EXPECT_FALSE(s.matchString("hgf/RLE"));
    // A prefix does not match, because its NUL is compared with the 'e' in the data.
    EXPECT_FALSE(s.matchString("hgf/rl"));
    // Needs nine bytes with its NUL, exactly what the stream holds, so it fails on the comparison
    // and the at-end flag stays clear.
    EXPECT_FALSE(s.matchString("hgf/rle!"));
    EXPECT_EQ(s.cursor(), 0u);
    EXPECT_FALSE(s.atEnd());
    EXPECT_TRUE(s.matchString("hgf/rle"));
    EXPECT_EQ(s.cursor(), 8u);
    EXPECT_EQ(*s.cursorData(), 'X');
}

TEST(ResourceStreamRead, RewindAndSkip)
{
    StreamOver fixture({1, 2, 3});
    ResourceStream& s = fixture.stream;
    s.skip(2);
    EXPECT_EQ(s.readU8(), 3u);
    // Skipping past the end sets the flag but leaves the cursor at 3; rewind clears both.
    s.skip(1);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.cursor(), 3u);
    s.rewind();
    EXPECT_FALSE(s.atEnd());
    EXPECT_EQ(s.readU8(), 1u);
}

TEST(ResourceStreamRead, EmptyStreamIsAtEndAndHasNoData)
{
    ResourceStream s;
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.cursorData(), nullptr);
    EXPECT_EQ(s.readU32LE(), 0u);
    EXPECT_EQ(s.cursor(), 0u);
}

TEST(ResourceStreamRiff, NotRiffGivesTheErrorCode)
{
    StreamOver fixture(bytesOf("RIFX\x04\x00\x00\x00PAL "));
    EXPECT_EQ(fixture.stream.openRiff(), ResourceStream::riffNotFound);
    EXPECT_EQ(ResourceStream::riffNotFound, 0x45525221u);
}

TEST(ResourceStreamRiff, WalksChunksWithoutPadBytesUntilTheEnd)
{
    // "odd " has 3 data bytes; the next header follows at once, without a pad byte.
    const std::string riff = std::string("RIFF\x1D\x00\x00\x00PAL ", 12) +
                             std::string("odd \x03\x00\x00\x00"
                                         "abc",
                                         11) +
                             std::string("next\x02\x00\x00\x00"
                                         "xy",
                                         10);
    // The explicit lengths 12, 11 and 10 keep the NUL bytes inside the strings and give 33 bytes
    // in all.
    StreamOver fixture(bytesOf(riff));
    ResourceStream& s = fixture.stream;
    // Four-character codes are read big-endian, so "PAL " becomes 0x50414C20, while the sizes are
    // little-endian.
    EXPECT_EQ(s.openRiff(), 0x50414C20u);
    EXPECT_EQ(s.riffSize(), 0x1Du);
    EXPECT_EQ(s.chunkStart(), 12u);
    EXPECT_EQ(s.nextChunk(), 0x6F646420u);
    EXPECT_EQ(s.chunkSize(), 3u);
    EXPECT_EQ(s.chunkStart(), 20u);
    EXPECT_EQ(s.nextChunk(), 0x6E657874u);
    // The data of "odd " ends at 20 + 3 = 23, and the 8-byte header there puts the next data at
    // 31.
    EXPECT_EQ(s.chunkStart(), 31u);
    EXPECT_EQ(s.nextChunk(), ResourceStream::endOfData);
    EXPECT_LE(s.cursor(), s.size());
}

TEST(ResourceStreamRiff, AChunkSizePastTheEndEndsTheWalk)
{
    // "ab" is a separate literal because both letters are hex digits and would otherwise extend
    // the escape before them.
    const std::string riff = std::string("RIFF\x00\x00\x00\x00PAL ", 12) + std::string("big \xFF\xFF\xFF\xFF"
                                                                                       "ab",
                                                                                       10);
    StreamOver fixture(bytesOf(riff));
    ResourceStream& s = fixture.stream;
    s.openRiff();
    EXPECT_EQ(s.nextChunk(), 0x62696720u);
    // In 32 bits, 20 + 0xFFFFFFFF wraps to 19, which would send the walk backwards; the cursor
    // must stop at the end instead.
    EXPECT_EQ(s.nextChunk(), ResourceStream::endOfData);
    EXPECT_EQ(s.cursor(), s.size());
}
