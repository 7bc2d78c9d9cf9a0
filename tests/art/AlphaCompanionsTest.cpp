/*
 * Checks how the shipped pictures get their transparency. Pictures with a companion file are
 * compared pixel by pixel as raw 8-bit frames, the colour index on one side and the alpha value on
 * the other. Pictures without one are loaded through AnimationSet, and the alpha in the top byte
 * of their 32-bit pixels is examined instead.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedResources.h"
#include "gfx/AnimationSet.h"
#include "gfx/FrameBuffer.h"
#include "gfx/Image8.h"
#include "gfx/Palette.h"
#include "platform/ResourceStream.h"

namespace
{
class ShippedCompanions : public ::testing::Test
{
protected:
    shipped::OpenArchive archive;
};
}

TEST_F(ShippedCompanions, AlphaIsZeroExactlyWhereTheColourFrameIsTransparent)
{
    ASSERT_TRUE(archive.isOpen());
    for (const char* name : {"bartandglass.ani", "gameover.ani", "kunder.ani", "lock.ani"})
    {
        const std::string companion = AnimationSet::companionName(name);
        const std::vector<Image8> colours = shipped::decodeWholeFile(archive, name);
        const std::vector<Image8> alphas = shipped::decodeWholeFile(archive, companion);
        // Both lists are indexed by the same f below, so a differing frame count has to stop the
        // test here.
        ASSERT_EQ(colours.size(), alphas.size()) << companion;
        int softEdgePixels = 0;
        for (std::size_t f = 0; f < colours.size(); ++f)
        {
            SCOPED_TRACE(companion + " frame " + std::to_string(f));
            ASSERT_EQ(colours[f].width, alphas[f].width);
            ASSERT_EQ(colours[f].height, alphas[f].height);
            int mismatches = 0;
            for (std::int32_t i = 0; i < colours[f].width * colours[f].height; ++i)
            {
                const bool transparent = colours[f].pixels[i] == Image8::transparentIndex;
                const std::uint8_t alpha = alphas[f].pixels[i];
                // Counts a pixel when just one of the two conditions holds: a transparent index
                // with alpha 40 is a mismatch, and so is a visible index with alpha 0.
                mismatches += transparent != (alpha == 0);
                softEdgePixels += alpha != 0 && alpha != 255;
            }
            EXPECT_EQ(mismatches, 0);
        }
        // Summed over all frames of the file, so a single frame without soft pixels is accepted.
        EXPECT_GT(softEdgePixels, 0) << companion << " has no antialiased edge";
    }
}

TEST_F(ShippedCompanions, PicturesWithoutCompanionAreOpaqueOrTransparent)
{
    ASSERT_TRUE(archive.isOpen());
    Palette palette;
    palette.loadFile(archive, "game.pal");
    FrameBuffer::instance().setPalette(palette);
    for (const char* name : {"figures.ani", "liv.ani", "fizz.ani"})
    {
        ResourceStream companion;
        // Proves that the archive really has no companion, since otherwise the two-valued alpha
        // expected below would not follow.
        EXPECT_FALSE(archive.open(AnimationSet::companionName(name).c_str(), companion)) << name;
        AnimationSet set;
        ASSERT_TRUE(set.load(archive, name));
        for (int f = 0; f < set.frameCount(); ++f)
        {
            const Image32& frame = *set.frameAt(f);
            const std::uint32_t* begin = frame.pixels;
            const std::uint32_t* end = frame.pixels + frame.width * frame.height;
            // The shift leaves only the alpha byte: 0x80FF0000 gives 0x80 and fails, while 0x00
            // and 0xFF pass.
            EXPECT_TRUE(std::all_of(begin, end, [](std::uint32_t p) { return p >> 24 == 0 || p >> 24 == 0xFF; }))
                << name << " frame " << f;
            EXPECT_TRUE(std::any_of(begin, end, [](std::uint32_t p) { return p >> 24 == 0; }))
                << name << " frame " << f << " has no transparent surround";
        }
    }
}
