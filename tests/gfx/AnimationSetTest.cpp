/*
 * Builds small sprite archives in memory and checks how AnimationSet turns a member and its
 * companion into 32-bit frames. The fixture zips the members, registers the zip as a program
 * resource and opens the archive from it, and load then reads from that archive. Palette lookups
 * and drawing go through the shared FrameBuffer. Tests without the fixture append frames by hand
 * to check selection and drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/AnimationSet.h"
#include "gfx/FrameBuffer.h"
#include "gfx/RleFixture.h"
#include "platform/ResourceArchive.h"
#include "resources/ScopedProgramResources.h"
#include "resources/StoredZip.h"

namespace
{
RleFrame solidFrame(int width, int height, std::uint8_t index)
{
    // Parentheses pick the count-and-value constructor; braces would make a list of just two
    // bytes.
    return RleFrame{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index)};
}

// Opens an archive of the given members as the program's sprite archive for one test.
class AnimationSetTest : public ::testing::Test
{
protected:
    void openArchiveWith(const std::vector<ZipMember>& members)
    {
        resources.add(ResourceType::RcData, 288, storedZip(members));
        // An ASSERT in a helper leaves only the helper, so the calling test runs on after a failed
        // open.
        ASSERT_TRUE(archive.openFrom(288));
    }
    // Declared before the archive and so destroyed after it: the resource outlives the archive
    // opened from it.
    ScopedProgramResources resources;
    ResourceArchive archive;
};
}

TEST_F(AnimationSetTest, TakesAlphaFromTheCompanionForAsManyFramesAsItHas)
{
    std::vector<RleFrame> colours;
    for (int i = 0; i < 4; ++i)
    {
        colours.push_back(RleFrame{3, 2, {static_cast<std::uint8_t>(i), 253, 9, 9, 9, 9}});
    }
    const std::vector<RleFrame> alphas = {{3, 2, {0x80, 0, 255, 255, 255, 255}}, {3, 2, {0x10, 0, 255, 255, 255, 255}}};
    openArchiveWith({{"walk.ani", rleFile(colours)}, {"walk_a.ani", rleFile(alphas)}});

    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "walk.ani"));
    ASSERT_EQ(set.frameCount(), 4);
    EXPECT_EQ(set.current(), set.frameAt(3));
    EXPECT_EQ(set.frameAt(0)->pixel(0, 0) >> 24, 0x80u);
    EXPECT_EQ(set.frameAt(1)->pixel(0, 0) >> 24, 0x10u);
    // The companion has only two frames, so from frame 2 on the pixels follow from the palette and
    // the transparent index 253 alone.
    EXPECT_EQ(set.frameAt(2)->pixel(0, 0), FrameBuffer::instance().paletteEntry(2));
    EXPECT_EQ(set.frameAt(3)->pixel(1, 0), 0u);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(set.frameAt(i)->hasCollisionMasks());
        ASSERT_NE(set.frameAt(i)->spans, nullptr);
        // Each frame has a transparent second pixel, by alpha 0 in frames 0 and 1 and by index 253
        // in frames 2 and 3.
        EXPECT_TRUE(set.frameAt(i)->translucent);
    }
}

TEST_F(AnimationSetTest, WithoutCompanionIndex253IsTransparentAndAllElseOpaque)
{
    openArchiveWith({{"fizz.ani", rleFile({{2, 1, {253, 4}}, solidFrame(2, 2, 5)})}});
    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "fizz.ani"));
    ASSERT_EQ(set.frameCount(), 2);
    EXPECT_EQ(set.frameAt(0)->pixel(0, 0), 0u);
    EXPECT_EQ(set.frameAt(0)->pixel(1, 0) >> 24, 0xFFu);
    EXPECT_FALSE(set.frameAt(1)->translucent);
}

// The second alpha frame has no colour frame to go with, and it does not add one.
TEST_F(AnimationSetTest, ACompanionWithMoreFramesIsReadOnlyAsFarAsNeeded)
{
    openArchiveWith({{"one.ani", rleFile({solidFrame(1, 1, 3)})},
                     {"one_a.ani", rleFile({solidFrame(1, 1, 0x44), solidFrame(1, 1, 0x55)})}});
    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "one.ani"));
    ASSERT_EQ(set.frameCount(), 1);
    EXPECT_EQ(set.frameAt(0)->pixel(0, 0) >> 24, 0x44u);
}

TEST_F(AnimationSetTest, AFrameThatDoesNotDecodeKeepsItsPlace)
{
    std::vector<std::uint8_t> file = rleFile({solidFrame(2, 2, 1), solidFrame(3, 3, 2)});
    // Cuts into frame 1 only. That frame becomes a 16 x 16 transparent placeholder, so frame
    // numbers still match the file.
    file.resize(file.size() - 2);
    openArchiveWith({{"cut.ani", file}});
    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "cut.ani"));
    ASSERT_EQ(set.frameCount(), 2);
    EXPECT_EQ(set.frameAt(0)->width, 2);
    EXPECT_EQ(set.frameAt(1)->width, 16);
    EXPECT_EQ(set.frameAt(1)->pixel(0, 0), 0u);
    EXPECT_EQ(set.undecodedFrames(), 1);
}

TEST_F(AnimationSetTest, AMissingNameKeepsThePreviousFrames)
{
    openArchiveWith({{"liv.ani", rleFile({solidFrame(2, 2, 1)})}});
    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "liv.ani"));
    // Member names are matched with case, and a failed load leaves the frames and the selection
    // usable.
    EXPECT_FALSE(set.load(archive, "LIV.ani"));
    EXPECT_FALSE(set.load(archive, "gone.ani"));
    EXPECT_EQ(set.frameCount(), 1);
    EXPECT_NE(set.current(), nullptr);
}

TEST(AnimationSet, SelectionWrapsAtSixteenBitsAndFallsBackToFrameZero)
{
    AnimationSet set;
    set.select(2);
    EXPECT_EQ(set.current(), nullptr);
    EXPECT_EQ(set.frameAt(0), nullptr);
    for (int i = 0; i < 30; ++i)
    {
        set.append(std::make_unique<Image32>());
    }
    struct Case
    {
        std::int32_t index;
        int frame;
    };
    for (const Case c :
         {Case{2, 2}, Case{65536 + 2, 2}, Case{29, 29}, Case{30, 0}, Case{-1, 0}, Case{65535, 0}, Case{-65536 + 5, 5}})
    {
        // Only the low 16 bits of an index count: 65538 gives 2 and -65531 gives 5, while -1
        // becomes 65535, which is past the 30 frames and falls back to 0.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(set.frameAt(c.index), set.frameAt(c.frame));
        set.select(c.index);
        EXPECT_EQ(set.current(), set.frameAt(c.frame));
    }
    set.select(4);
    set.frameAt(3);
    EXPECT_EQ(set.current(), set.frameAt(4));
    set.clear();
    EXPECT_EQ(set.frameCount(), 0);
    EXPECT_EQ(set.current(), nullptr);
}

TEST(AnimationSet, DrawsTheSelectedFrameIntoTheFrameBuffer)
{
    FrameBuffer& frameBuffer = FrameBuffer::instance();
    frameBuffer.resize(8, 8);
    AnimationSet empty;
    empty.drawCurrent(0, 0);
    EXPECT_EQ(frameBuffer.pixel(0, 0), 0u);

    AnimationSet set;
    for (std::uint32_t colour : {0xFF0000FFu, 0xFF00FF00u})
    {
        auto frame = std::make_unique<Image32>();
        frame->resize(2, 2);
        std::fill(frame->pixels, frame->pixels + 4, colour);
        set.append(std::move(frame));
    }
    set.drawFrame(3, 4, 0);
    // Nothing was selected after the appends, so this draws frame 0, covering 6 to 7 both ways.
    set.drawCurrent(6, 6);
    EXPECT_EQ(frameBuffer.pixel(3, 4), 0xFF0000FFu);
    EXPECT_EQ(frameBuffer.pixel(7, 7), 0xFF0000FFu);
    EXPECT_EQ(frameBuffer.pixel(5, 4), 0u);
    // The instance is shared with other tests, so its starting size of 16 x 16 is put back.
    frameBuffer.resize(16, 16);
}

TEST(AnimationSet, CompanionNames)
{
    EXPECT_EQ(AnimationSet::companionName("kunder.ani"), "kunder_a.ani");
    EXPECT_EQ(AnimationSet::companionName("a.ani.ani"), "a_a.ani.ani");
    // The suffix goes before the first .ani of the file name; the one inside the folder name
    // art.anim is passed over.
    EXPECT_EQ(AnimationSet::companionName("art.anim/kunder.ani"), "art.anim/kunder_a.ani");
    EXPECT_EQ(AnimationSet::companionName("art.ani/picture.bmp"), "");
    EXPECT_EQ(AnimationSet::companionName("picture.bmp"), "");
    EXPECT_EQ(AnimationSet::companionName(""), "");
}

TEST_F(AnimationSetTest, AFileClaimingMoreFramesThanItHoldsGetsPlaceholdersForTheRest)
{
    std::vector<std::uint8_t> file = rleFile({solidFrame(2, 2, 1)});
    // The first two bytes hold the frame count, so the file now claims 65535 frames while holding
    // data for one.
    file[0] = 0xFF;
    file[1] = 0xFF;
    openArchiveWith({{"many.ani", file}});
    AnimationSet set;
    ASSERT_TRUE(set.load(archive, "many.ani"));
    ASSERT_EQ(set.frameCount(), 65535);
    EXPECT_EQ(set.undecodedFrames(), 65534);
    EXPECT_EQ(set.frameAt(0)->width, 2);
    for (int i : {1, 2, 65534})
    {
        SCOPED_TRACE(i);
        const Image32& frame = *set.frameAt(i);
        EXPECT_EQ(frame.width, 16);
        EXPECT_EQ(frame.height, 16);
        EXPECT_EQ(frame.pixel(8, 8), 0u);
        EXPECT_TRUE(frame.hasCollisionMasks());
        EXPECT_NE(frame.spans, nullptr);
    }
    EXPECT_EQ(set.current(), set.frameAt(65534));
}
