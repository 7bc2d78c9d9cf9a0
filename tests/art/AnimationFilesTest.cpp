/*
 * Checks the shipped animation files against a table of expected frame sizes, scene palettes and
 * companions. The files are read in three ways: decoded whole into 8-bit frames, loaded into
 * AnimationSet with their palette, and walked frame by frame in the raw stream to measure the
 * encoded length. Further tests compare the frames of one file with each other and look for holes
 * in the backdrops.
 */
#include <algorithm>
#include <array>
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
// A number of consecutive frames that share one size.
struct FrameRun
{
    int count;
    int width;
    int height;
};

// What one file must hold. The runs stand in file order, and hasCompanion tells whether the
// encoding test also measures the alpha file.
struct AnimationFile
{
    const char* name;
    const char* palette;
    std::vector<FrameRun> frames;
    bool hasCompanion;
};

// A file's frame count is the sum of its runs: bartandglass.ani has five frames of 78 by 145
// followed by two of 16 by 34, so seven in all. A redrawn file with other sizes or another frame
// count needs its row changed here.
const std::vector<AnimationFile> animationFiles = {
    {"bakgr.ani", "game.pal", {{1, 420, 263}}, false},
    {"intro.ani", "intro.pal", {{1, 420, 263}}, false},
    {"gameover.ani", "game.pal", {{1, 251, 84}}, true},
    {"bartandglass.ani", "game.pal", {{5, 78, 145}, {2, 16, 34}}, true},
    {"kunder.ani", "game.pal", {{30, 46, 82}}, true},
    {"figures.ani", "game.pal", {{10, 14, 15}}, false},
    {"fizz.ani", "intro.pal", {{4, 44, 28}}, false},
    {"liv.ani", "game.pal", {{1, 23, 20}}, false},
    {"lock.ani", "intro.pal", {{1, 37, 26}}, true},
};

// Expands the runs to one width and height pair per frame, so that index i here matches frame i of
// the decoded file.
std::vector<std::pair<int, int>> frameSizes(const AnimationFile& file)
{
    std::vector<std::pair<int, int>> sizes;
    for (const FrameRun& run : file.frames)
    {
        sizes.insert(sizes.end(), run.count, {run.width, run.height});
    }
    return sizes;
}

// The length of the shortest token stream for these pixels with escape byte e: runs of the
// escape value can only be written as runs, other values as literals while that is shorter.
std::size_t tokenBytes(const Image8& frame, int escape)
{
    std::size_t bytes = 0;
    const std::int32_t total = frame.width * frame.height;
    for (std::int32_t i = 0; i < total;)
    {
        std::int32_t end = i;
        // The pixels are taken as one flat array, so a run may continue from the end of one row
        // into the next.
        while (end < total && frame.pixels[end] == frame.pixels[i])
        {
            ++end;
        }
        const std::size_t length = static_cast<std::size_t>(end - i);
        if (frame.pixels[i] == escape)
        {
            // A run token takes three bytes and covers at most 255 pixels, so the division rounds
            // up: 300 escape pixels need (300 + 254) / 255 = 2 tokens, or 6 bytes. Even a single
            // escape pixel costs 3 bytes.
            bytes += 3 * ((length + 254) / 255);
        }
        else
        {
            // Full runs of 255 cost three bytes each, and the rest costs one byte per pixel or one
            // more run, whichever is less. A length of 257 gives 3 + 2 = 5 bytes, a length of 300
            // gives 3 + 3 = 6.
            bytes += 3 * (length / 255) + std::min<std::size_t>(length % 255, 3);
        }
        i = end;
    }
    return bytes;
}

class ShippedAnimationFiles : public ::testing::Test
{
protected:
    shipped::OpenArchive archive;
};
}

TEST_F(ShippedAnimationFiles, DecodeToTheListedFrameSizesAndEndAfterTheLastFrame)
{
    ASSERT_TRUE(archive.isOpen());
    for (const AnimationFile& file : animationFiles)
    {
        SCOPED_TRACE(file.name);
        const std::vector<Image8> frames = shipped::decodeWholeFile(archive, file.name);
        const std::vector<std::pair<int, int>> expected = frameSizes(file);
        // Has to hold before the loop, which indexes both lists by i.
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ(std::make_pair(frames[i].width, frames[i].height), expected[i]) << "frame " << i;
        }
    }
}

TEST_F(ShippedAnimationFiles, LoadIntoAnimationSetsWithTheirScenePalette)
{
    ASSERT_TRUE(archive.isOpen());
    for (const AnimationFile& file : animationFiles)
    {
        SCOPED_TRACE(file.name);
        Palette palette;
        palette.loadFile(archive, file.palette);
        // The frame buffer is a shared instance, so each file sets its own scene palette before
        // its load and does not run with that of the previous row.
        FrameBuffer::instance().setPalette(palette);
        AnimationSet set;
        ASSERT_TRUE(set.load(archive, file.name));
        const std::vector<std::pair<int, int>> expected = frameSizes(file);
        ASSERT_EQ(set.frameCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < set.frameCount(); ++i)
        {
            const Image32& frame = *set.frameAt(i);
            EXPECT_EQ(std::make_pair(frame.width, frame.height), expected[i]) << "frame " << i;
            const std::uint32_t* begin = frame.pixels;
            const std::uint32_t* end = frame.pixels + frame.width * frame.height;
            // One pixel with a non-zero alpha byte is enough; a wholly transparent frame fails.
            EXPECT_TRUE(std::any_of(begin, end, [](std::uint32_t p) { return p >> 24 != 0; }))
                << "frame " << i << " shows nothing";
        }
    }
}

TEST_F(ShippedAnimationFiles, EveryFrameUsesTheEscapeByteGivingTheShortestEncoding)
{
    ASSERT_TRUE(archive.isOpen());
    for (const AnimationFile& file : animationFiles)
    {
        const std::vector<std::string> names =
            file.hasCompanion ? std::vector<std::string>{file.name, AnimationSet::companionName(file.name)}
                              : std::vector<std::string>{file.name};
        for (const std::string& name : names)
        {
            ResourceStream stream;
            ASSERT_TRUE(archive.open(name.c_str(), stream)) << name;
            const std::uint16_t count = stream.readU16BE();
            for (std::uint16_t i = 0; i < count; ++i)
            {
                SCOPED_TRACE(name + " frame " + std::to_string(i));
                // Noted before the decode moves the cursor on, because the frame's header and
                // encoded length are both measured from here.
                const std::uint32_t start = stream.cursor();
                // The escape byte is the last of the 13 bytes that precede the tokens. It is read
                // only for the failure message.
                const int escape = stream.data()[start + 12];
                Image8 frame;
                ASSERT_TRUE(frame.decode(stream));
                // What the decoder consumed, less the 13 leading bytes, is the length of the token
                // stream alone and so comparable with tokenBytes.
                const std::size_t used = stream.cursor() - start - 13;
                std::size_t shortest = tokenBytes(frame, 0);
                // Tries each of the 256 byte values. Only the lengths are compared, so when
                // several escape values tie for the shortest stream the file may use any one of
                // them.
                for (int e = 1; e < 256; ++e)
                {
                    shortest = std::min(shortest, tokenBytes(frame, e));
                }
                EXPECT_EQ(used, shortest) << "escape " << escape;
            }
        }
    }
}

// Two identical frames in one file mean a drawing was cut into frames at the wrong places, or a
// pose or walking step was never drawn: the animation would stand still.
TEST_F(ShippedAnimationFiles, NoTwoFramesOfAFileAreTheSamePicture)
{
    ASSERT_TRUE(archive.isOpen());
    for (const char* name : {"bartandglass.ani", "kunder.ani", "figures.ani", "fizz.ani"})
    {
        const std::vector<Image8> frames = shipped::decodeWholeFile(archive, name);
        for (std::size_t a = 0; a < frames.size(); ++a)
        {
            // Starting at a + 1 compares each pair once and never a frame with itself.
            for (std::size_t b = a + 1; b < frames.size(); ++b)
            {
                // Frames of different sizes cannot be the same picture, and the comparison below
                // uses one pixel count for both buffers, so it needs equal sizes.
                if (frames[a].width != frames[b].width || frames[a].height != frames[b].height)
                {
                    continue;
                }
                const std::int32_t count = frames[a].width * frames[a].height;
                EXPECT_FALSE(std::equal(frames[a].pixels, frames[a].pixels + count, frames[b].pixels))
                    << name << ": frames " << a << " and " << b;
            }
        }
    }
}

TEST_F(ShippedAnimationFiles, BackdropsCoverTheWholeScreen)
{
    ASSERT_TRUE(archive.isOpen());
    for (const char* name : {"bakgr.ani", "intro.ani"})
    {
        const std::vector<Image8> frames = shipped::decodeWholeFile(archive, name);
        ASSERT_EQ(frames.size(), 1u) << name;
        const std::uint8_t* begin = frames[0].pixels;
        const std::uint8_t* end = frames[0].pixels + frames[0].width * frames[0].height;
        // A single transparent pixel fails the test. The dimensions are not checked here but
        // through the table above.
        EXPECT_EQ(std::count(begin, end, Image8::transparentIndex), 0) << name;
    }
}
