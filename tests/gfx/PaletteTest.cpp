/*
 * Checks the palette's 256 colours, held as 0xAARRGGBB words, in three ways: the ramp a new
 * palette starts with, gradients written into a range, and a colour table read from a file. File
 * tests pack a built palette into a stored zip, add it as resource 288, open the archive on that
 * number and only then load by name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Palette.h"
#include "platform/ResourceArchive.h"
#include "resources/ScopedProgramResources.h"
#include "resources/StoredZip.h"

namespace
{
// Level must be 0 to 255, since a larger one would carry into the next channel; 254 gives
// 0xFFFEFEFE.
std::uint32_t grey(std::uint32_t level)
{
    return 0xFF000000u | level * 0x010101u;
}

// A RIFF palette as the paint programs write it: the colour table chunk, then three chunks of
// zeros that the loader never reads.
std::vector<std::uint8_t> riffPalette(const std::vector<std::uint32_t>& rgb)
{
    std::vector<std::uint8_t> out = bytesOf("RIFF");
    // RIFF sizes leave out the eight bytes of id and size: 1168 bytes in total give 1160 here, and
    // 4 + 256 * 4 gives 1028 below.
    appendLE(out, 1160, 4);
    for (char c : std::string("PAL data"))
    {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    appendLE(out, 1028, 4);
    appendLE(out, 0x0300, 2);
    appendLE(out, 256, 2);
    for (std::size_t i = 0; i < 256; ++i)
    {
        const std::uint32_t colour = i < rgb.size() ? rgb[i] : 0;
        // The fourth byte is not zero, so a loader that took it for alpha would miss the 0xFF the
        // tests expect.
        out.insert(out.end(), {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour), 0x05});
    }
    for (const char* id : {"offl", "tran", "unde"})
    {
        out.insert(out.end(), id, id + 4);
        appendLE(out, 32, 4);
        out.insert(out.end(), 32, 0);
    }
    return out;
}
}

TEST(Palette, DefaultRampStepsInSinglePrecision)
{
    const Palette palette;
    // The expected levels fit 255 minus the whole part of i * 255 / 236: entry 118 loses 127 of
    // 127.5 and gives 128, entry 235 loses 253 and gives 2.
    EXPECT_EQ(palette.entries[0], grey(255));
    EXPECT_EQ(palette.entries[1], grey(254));
    EXPECT_EQ(palette.entries[12], grey(243));
    EXPECT_EQ(palette.entries[118], grey(128));
    EXPECT_EQ(palette.entries[235], grey(2));
    EXPECT_EQ(palette.entries[236], 0xFF000000u);
    EXPECT_EQ(palette.entries[255], 0xFF000000u);
    for (int i = 0; i < 235; ++i)
    {
        ASSERT_GE(palette.entries[i] & 0xFF, palette.entries[i + 1] & 0xFF) << i;
    }
}

TEST(Palette, GradientEntriesAndRanges)
{
    struct Case
    {
        const char* what;
        int first, count;
        std::vector<std::pair<int, std::uint32_t>> expected;
    };
    const std::vector<Case> cases = {
        {"three steps",
         10,
         3,
         {{9, 0x11111111}, {10, 0xFF000000}, {11, 0xFF0A141E}, {12, 0xFF14283C}, {13, 0x11111111}}},
        {"a negative count counts the same", 10, -3, {{10, 0xFF000000}, {12, 0xFF14283C}, {13, 0x11111111}}},
        {"no count, no change", 10, 0, {{10, 0x11111111}}},
        {"past the last entry", 254, 3, {{254, 0xFF000000}, {255, 0xFF0A141E}, {253, 0x11111111}}},
        {"before the first entry", -1, 3, {{0, 0xFF0A141E}, {1, 0xFF14283C}, {2, 0x11111111}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Palette palette;
        // A filler whose alpha is not 0xFF, so an entry the gradient wrote cannot be mistaken for
        // an untouched one.
        palette.entries.fill(0x11111111);
        // The step is the difference divided by the count, so the end colour is not reached: three
        // entries get red 0, 10 and 20 of 30. Clipping at either end keeps that step.
        palette.fillGradient(c.first, c.count, 0, 0, 0, 30, 60, 90);
        for (const auto& [index, colour] : c.expected)
        {
            EXPECT_EQ(palette.entries[index], colour) << "entry " << index;
        }
    }
    // Steps of 62 / 14 and -248 / 14: seven single-precision steps fall just short of 31 and
    // just past -124, where double precision would give 31 and -124.
    Palette precise;
    precise.fillGradient(0, 14, 0, 248, 0, 62, 0, 0);
    // Red drops to 30, and green loses only 123 of its 248, leaving 125 (0x7D).
    EXPECT_EQ(precise.entries[7], 0xFF1E7D00u);
    Palette large;
    large.fillGradient(0, 100000, 0, 0, 0, 255, 255, 255);
    // Dividing by 100000 would leave this entry black; 254 is what a count of 256 gives, 255 * 255
    // / 256.
    EXPECT_EQ(large.entries[255], grey(254));
}

TEST(Palette, LoadsTheColourTableOfARiffPalette)
{
    std::vector<std::uint32_t> colours(256, 0x000000);
    colours[0] = 0xFFFFFF;
    colours[253] = 0xFF00FF;
    // Three different bytes show up any swap of channels.
    colours[7] = 0x123456;
    ScopedProgramResources resources;
    resources.add(ResourceType::RcData, 288, storedZip({{"game.pal", riffPalette(colours)}}));
    ResourceArchive archive;
    ASSERT_TRUE(archive.openFrom(288));
    Palette palette;
    palette.loadFile(archive, "game.pal");
    EXPECT_EQ(palette.entries[0], 0xFFFFFFFFu);
    EXPECT_EQ(palette.entries[7], 0xFF123456u);
    EXPECT_EQ(palette.entries[253], 0xFFFF00FFu);
    EXPECT_EQ(palette.entries[255], 0xFF000000u);
}

TEST(Palette, AMissingFileKeepsTheRampAndAShortFileEndsInBlack)
{
    std::vector<std::uint8_t> shortFile = riffPalette(std::vector<std::uint32_t>(256, 0xABCDEF));
    // The header, ten whole entries and two bytes of the eleventh, which must count as missing.
    shortFile.resize(24 + 4 * 10 + 2);
    ScopedProgramResources resources;
    resources.add(ResourceType::RcData, 288, storedZip({{"short.pal", shortFile}}));
    ResourceArchive archive;
    ASSERT_TRUE(archive.openFrom(288));
    Palette palette;
    palette.loadFile(archive, "intro.pal");
    EXPECT_EQ(palette.entries, Palette().entries);
    palette.loadFile(archive, "short.pal");
    EXPECT_EQ(palette.entries[9], 0xFFABCDEFu);
    // Black, not the grey left by the ramp or a colour made from the two bytes present.
    EXPECT_EQ(palette.entries[10], 0xFF000000u);
    EXPECT_EQ(palette.entries[255], 0xFF000000u);
}
