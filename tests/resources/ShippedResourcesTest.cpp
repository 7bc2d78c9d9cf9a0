/*
 * Checks the resources built into the program against the files they come from and against what
 * the game expects of them. The fixture installs the built-in resource table, and tests then open
 * archive 288 and load animations, images and palettes through the game's own classes. The source
 * directory is consulted to see whether a file exists and, for borrowed resources, how large it
 * is.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/AnimationSet.h"
#include "gfx/Image8.h"
#include "gfx/Palette.h"
#include "platform/ProgramResourcesTable.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"
#include "platform/Service.h"

// The resources built into the program, read as the game reads them. Each test is skipped while
// the resource file it needs has not been made yet.
namespace
{
const std::string resourceDir = std::string(SANDOLIN_SOURCE_DIR) + "/resources/";

bool present(const char* file)
{
    return std::filesystem::exists(resourceDir + file);
}

class ShippedResourcesTest : public ::testing::Test
{
protected:
    ScopedService<ProgramResources> installed{builtInProgramResources()};
    ResourceArchive archive;
};

struct ShippedAnimation
{
    const char* name;
    int frames;
    // Width and height of the frames: either a single pair that holds for all of them, or one pair
    // per frame in frame order.
    std::vector<std::pair<int, int>> sizes;
    // Whether the archive also holds a member under the name that AnimationSet::companionName
    // derives from this one.
    bool companion;
};
}

TEST_F(ShippedResourcesTest, ProgramResourcesAreBorrowedWholeFiles)
{
    for (auto [file, id] : {std::pair{"sprites.zip", 288}, std::pair{"song.mid", 239}})
    {
        SCOPED_TRACE(file);
        if (!present(file))
        {
            // Passes over just the missing file, so the other one is still compared.
            continue;
        }
        ResourceStream stream;
        ASSERT_TRUE(stream.open(id));
        EXPECT_TRUE(stream.isBorrowed());
        EXPECT_EQ(stream.size(), std::filesystem::file_size(resourceDir + file));
        stream.release();
    }
}

TEST_F(ShippedResourcesTest, EveryAnimationLoadsWithTheFramesTheGameExpects)
{
    if (!present("sprites.zip"))
    {
        GTEST_SKIP() << "resources/sprites.zip has not been made yet";
    }
    const std::vector<ShippedAnimation> animations = {
        {"bakgr.ani", 1, {{420, 263}}, false},
        {"intro.ani", 1, {{420, 263}}, false},
        {"gameover.ani", 1, {{251, 84}}, true},
        {"bartandglass.ani", 7, {{78, 145}, {78, 145}, {78, 145}, {78, 145}, {78, 145}, {16, 34}, {16, 34}}, true},
        {"kunder.ani", 30, {{46, 82}}, true},
        {"figures.ani", 10, {{14, 15}}, false},
        {"fizz.ani", 4, {{44, 28}}, false},
        {"liv.ani", 1, {{23, 20}}, false},
        {"lock.ani", 1, {{37, 26}}, true},
    };
    ASSERT_TRUE(archive.openFrom(288));
    for (const ShippedAnimation& expected : animations)
    {
        SCOPED_TRACE(expected.name);
        AnimationSet set;
        ASSERT_TRUE(set.load(archive, expected.name));
        EXPECT_EQ(set.frameCount(), expected.frames);
        // Checked apart from load, whose success does not by itself show that the frames were
        // decoded.
        EXPECT_EQ(set.undecodedFrames(), 0);
        for (int i = 0; i < set.frameCount(); ++i)
        {
            // A single pair serves every index. "bartandglass.ani" has seven, so frame 5 takes the
            // sixth, 16 by 34.
            const auto& size = expected.sizes[expected.sizes.size() == 1 ? 0 : static_cast<std::size_t>(i)];
            EXPECT_EQ(set.frameAt(i)->width, size.first) << "frame " << i;
            EXPECT_EQ(set.frameAt(i)->height, size.second) << "frame " << i;
        }
        ResourceStream companion;
        // Compares in both directions: a companion that turns up where none is listed fails as
        // well.
        EXPECT_EQ(archive.open(AnimationSet::companionName(expected.name), companion), expected.companion);
    }
}

TEST_F(ShippedResourcesTest, EveryAnimationFileEndsExactlyAfterItsLastFrame)
{
    if (!present("sprites.zip"))
    {
        GTEST_SKIP() << "resources/sprites.zip has not been made yet";
    }
    ASSERT_TRUE(archive.openFrom(288));
    std::vector<std::string> names;
    // Collects the names first and opens the members afterwards; returning true keeps the walk
    // going.
    archive.walkMembers([&](const ArchiveMember& member) {
        names.push_back(member.name);
        return true;
    });
    for (const std::string& name : names)
    {
        // The length test must come first, since size() - 4 is unsigned and would wrap for shorter
        // names.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ani") != 0)
        {
            continue;
        }
        SCOPED_TRACE(name);
        ResourceStream stream;
        ASSERT_TRUE(archive.open(name, stream));
        // An animation begins with a big-endian 16-bit frame count, followed directly by the
        // images.
        const std::uint16_t frames = stream.readU16BE();
        for (std::uint16_t i = 0; i < frames; ++i)
        {
            Image8 frame;
            // Each decode starts where the previous one left the cursor, so after a failure the
            // later frames could not be located and the test stops.
            ASSERT_TRUE(frame.decode(stream)) << "frame " << i;
        }
        // Bytes left over would mean a wrong frame count or a decoder that consumed too little.
        EXPECT_EQ(stream.cursor(), stream.size());
    }
}

TEST_F(ShippedResourcesTest, PalettesHoldWhiteMagentaAndBlackWhereThePicturesNeedThem)
{
    if (!present("sprites.zip"))
    {
        GTEST_SKIP() << "resources/sprites.zip has not been made yet";
    }
    ASSERT_TRUE(archive.openFrom(288));
    for (const char* name : {"intro.pal", "game.pal"})
    {
        SCOPED_TRACE(name);
        Palette palette;
        palette.loadFile(archive, name);
        // The checked positions are fixed: white at 0, magenta at 253 and black at 255, each with
        // 0xFF in the top byte.
        EXPECT_EQ(palette.entries[0], 0xFFFFFFFFu);
        EXPECT_EQ(palette.entries[253], 0xFFFF00FFu);
        EXPECT_EQ(palette.entries[255], 0xFF000000u);
    }
}
