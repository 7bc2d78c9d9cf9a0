/*
 * Checks both scene palettes twice: as raw RIFF files, chunk by chunk, and as colours loaded
 * through Palette. The layout test depends on its order, since one stream is moved forward from
 * the header through each chunk.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "ShippedResources.h"
#include "gfx/Palette.h"
#include "platform/ResourceStream.h"

namespace
{
// Puts the first letter in the highest byte, so "data" becomes 0x64617461. The casts keep a
// negative char from spilling into the higher bits.
std::uint32_t fourCc(const char* code)
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

class ShippedPalettes : public ::testing::TestWithParam<const char*>
{
protected:
    shipped::OpenArchive archive;
};
}

TEST_P(ShippedPalettes, HaveTheRiffLayoutWithItsThreeTrailingChunks)
{
    ASSERT_TRUE(archive.isOpen());
    ResourceStream stream;
    ASSERT_TRUE(archive.open(GetParam(), stream));
    // The sizes add up: 12 bytes of RIFF header, 8 + 1028 for the data chunk and 3 * (8 + 32) for
    // the others make 1168. The RIFF size leaves out the first 8 bytes.
    EXPECT_EQ(stream.size(), 1168u);
    EXPECT_EQ(stream.openRiff(), fourCc("PAL "));
    EXPECT_EQ(stream.riffSize(), 1160u);
    ASSERT_EQ(stream.nextChunk(), fourCc("data"));
    EXPECT_EQ(stream.chunkSize(), 1028u);
    EXPECT_EQ(stream.readU16LE(), 0x0300u);
    EXPECT_EQ(stream.readU16LE(), 256u);
    for (int entry = 0; entry < 256; ++entry)
    {
        // The cursor stays just behind the two words read above, where the 4-byte entries begin;
        // the flags are the fourth byte of each.
        EXPECT_EQ(stream.data()[stream.cursor() + 4 * entry + 3], 0) << "flags of entry " << entry;
    }
    for (const auto& id : {"offl", "tran", "unde"})
    {
        SCOPED_TRACE(id);
        ASSERT_EQ(stream.nextChunk(), fourCc(id));
        ASSERT_EQ(stream.chunkSize(), 32u);
        for (std::uint32_t i = 0; i < 32; ++i)
        {
            EXPECT_EQ(stream.data()[stream.chunkStart() + i], 0);
        }
    }
    EXPECT_EQ(stream.chunkStart() + stream.chunkSize(), stream.size());
}

TEST_P(ShippedPalettes, LoadWithWhiteMagentaAndBlackInTheirFixedEntries)
{
    ASSERT_TRUE(archive.isOpen());
    Palette palette;
    palette.loadFile(archive, GetParam());
    // Entries are compared as alpha, red, green, blue from the highest byte down, all three
    // opaque.
    EXPECT_EQ(palette.entry(0), 0xFFFFFFFFu);
    EXPECT_EQ(palette.entry(253), 0xFFFF00FFu);
    EXPECT_EQ(palette.entry(255), 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ShippedPalettes, ::testing::Values("intro.pal", "game.pal"));
