/*
 * Runs the inspect commands for archives, animations and palettes on small files built in memory,
 * and checks exit code, output and error text. The fixture gives each test a folder of its own,
 * writes the input files there and calls the command function directly with string streams in
 * place of the console. Pictures that a command writes are read back through libpng and compared
 * pixel by pixel.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InspectCommands.h"
#include "gfx/RleFixture.h"
#include "resources/StoredZip.h"

namespace
{
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

class InspectCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not touch each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("sandolin-inspect-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off never reached TearDown, so its leftovers are cleared before
        // the folder is made.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path path = folder / name;
        // Binary mode keeps bytes equal to a line feed from being translated on Windows. The
        // stream closes on return, so the data is on file before the caller uses the path.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    Outcome run(const std::vector<std::string>& args)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int code = runInspect(args, out, err);
        return Outcome{code, out.str(), err.str()};
    }

    std::filesystem::path folder;
};

// Builds a RIFF palette of 256 entries. Entry 0 has the given colour and entry i has red i with no
// green or blue, so a wrong index or swapped channels show up in the result.
std::vector<std::uint8_t> riffPalette(std::uint32_t firstRgb)
{
    std::vector<std::uint8_t> out = bytesOf("RIFF");
    appendLE(out, 1160, 4);
    out.insert(out.end(), {'P', 'A', 'L', ' ', 'd', 'a', 't', 'a'});
    // The chunk holds two 16-bit fields and 256 entries of four bytes: 4 + 1024 = 1028.
    appendLE(out, 1028, 4);
    appendLE(out, 0x0300, 2);
    appendLE(out, 256, 2);
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        const std::uint32_t rgb = i == 0 ? firstRgb : i * 0x010000u;
        out.insert(out.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                               static_cast<std::uint8_t>(rgb), 0});
    }
    return out;
}

// Reads a PNG into one 0xAARRGGBB word per pixel, row by row. On failure it returns an empty list
// and leaves width and height as they were.
std::vector<std::uint32_t> readPngAsArgb(const std::string& path, int& width, int& height)
{
    png_image image;
    // The simplified libpng interface requires a zeroed structure with its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    {
        return {};
    }
    // Reading the header fills in the file's own format; setting it here makes libpng convert to
    // four 8-bit channels, and the buffer size below depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
    {
        return {};
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
    {
        words.push_back(static_cast<std::uint32_t>(bytes[i + 3]) << 24 | bytes[i] << 16 | bytes[i + 1] << 8 |
                        bytes[i + 2]);
    }
    return words;
}
}

TEST_F(InspectCommandsTest, ArchiveListsMembersInStoredOrder)
{
    const std::string path = write(
        "sprites.zip", storedZip({{"b.ani", std::vector<std::uint8_t>(7, 1)}, {"a.pal", {}}, {"c_a.ani", {1, 2}}}));
    const Outcome result = run({"archive", path});
    EXPECT_EQ(result.code, 0);
    // The members come in the order they were stored, not sorted, and an empty one is listed too.
    EXPECT_EQ(result.out, "b.ani 7\na.pal 0\nc_a.ani 2\nmembers 3\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(InspectCommandsTest, BrokenArchivesAndMissingFilesFailWithOneLine)
{
    const std::vector<std::uint8_t> whole = storedZip({{"b.ani", std::vector<std::uint8_t>(7, 1)}, {"c.ani", {1, 2}}});
    const std::vector<std::string> paths = {
        write("truncated.zip", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 50)),
        write("deflated.zip", storedZip({{"b.ani", std::vector<std::uint8_t>(7, 1), 8, 3}})),
        write("text.zip", bytesOf("hello")),
        (folder / "missing.zip").string(),
    };
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        const Outcome result = run({"archive", path});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        // This check must come first: with an empty text, find returns npos and size() - 1 wraps
        // to the same value, so the next line would pass.
        ASSERT_FALSE(result.err.empty());
        // The first line feed is also the last character, so the message is exactly one line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
    }
}

TEST_F(InspectCommandsTest, AniWritesEachFrameAsStraightAlphaPng)
{
    const std::string path = write("walk.ani", rleFile({{2, 1, {0, 253}}, {1, 2, {3, 4}}, {3, 1, {5, 5, 5}}}));
    // The command line does not name this file; it is found beside walk.ani by its "_a" ending. It
    // has two frames for three pictures, so the third has no alpha and counts as opaque.
    write("walk_a.ani", rleFile({{2, 1, {0x80, 0}}, {1, 2, {0xFF, 0xFF}}}));
    const std::string palette = write("game.pal", riffPalette(0xFFFFFF));
    const std::string out = (folder / "frames").string();
    const Outcome result = run({"ani", path, "--palette", palette, "--out", out});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "frames 3\n0 2 1 translucent\n1 1 2 opaque\n2 3 1 opaque\n");
    int width = 0;
    int height = 0;
    // Index 0 is white with alpha 0x80, and the colour stays at full strength instead of being
    // multiplied by it. Index 253 would be red 0xFD, but with alpha 0 the whole word is expected
    // to be 0.
    EXPECT_EQ(readPngAsArgb(out + "/frame-000.png", width, height),
              (std::vector<std::uint32_t>{0x80FFFFFF, 0x00000000}));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(readPngAsArgb(out + "/frame-001.png", width, height),
              (std::vector<std::uint32_t>{0xFF030000, 0xFF040000}));
    EXPECT_EQ(height, 2);
    EXPECT_TRUE(std::filesystem::exists(out + "/frame-002.png"));
}

TEST_F(InspectCommandsTest, AniWithoutPaletteUsesTheDefaultRamp)
{
    const std::string path = write("liv.ani", rleFile({{2, 1, {0, 1}}}));
    const std::string out = (folder / "frames").string();
    const Outcome result = run({"ani", path, "--out", out});
    ASSERT_EQ(result.code, 0) << result.err;
    int width = 0;
    int height = 0;
    // The default ramp falls from white: index 0 is FF in each channel and index 1 is FE. Without
    // an alpha file both pixels are opaque.
    EXPECT_EQ(readPngAsArgb(out + "/frame-000.png", width, height),
              (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFEFEFE}));
}

TEST_F(InspectCommandsTest, AniRefusesMissingFilesBadFramesAndBadArguments)
{
    std::vector<std::uint8_t> cut = rleFile({{2, 2, {1, 2, 3, 4}}});
    // One byte short, so the last pixel of the frame is missing.
    cut.resize(cut.size() - 1);
    const std::string cutPath = write("cut.ani", cut);
    const std::string good = write("good.ani", rleFile({{1, 1, {1}}}));
    const std::string out = (folder / "frames").string();
    // After the file errors, among them an animation given as a palette, come the argument errors:
    // no output folder, an option without its value, an unknown option, an unknown command and no
    // command.
    const std::vector<std::vector<std::string>> calls = {
        {"ani", (folder / "missing.ani").string(), "--out", out},
        {"ani", cutPath, "--out", out},
        {"ani", good, "--palette", (folder / "missing.pal").string(), "--out", out},
        {"ani", good, "--palette", good, "--out", out},
        {"ani", good},
        {"ani", good, "--out"},
        {"ani", good, "--colours", "x", "--out", out},
        {"frames", good},
        {},
    };
    for (const auto& call : calls)
    {
        SCOPED_TRACE(::testing::PrintToString(call));
        const Outcome result = run(call);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
    }
}

TEST_F(InspectCommandsTest, PalPrintsAllEntries)
{
    const std::string path = write("intro.pal", riffPalette(0xFF00FF));
    const Outcome result = run({"pal", path});
    ASSERT_EQ(result.code, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
    {
        all.push_back(line);
    }
    ASSERT_EQ(all.size(), 256u);
    EXPECT_EQ(all[0], "0 0xFFFF00FF");
    // Alpha is printed as FF although the fourth byte of each entry in the file is 0.
    EXPECT_EQ(all[1], "1 0xFF010000");
    EXPECT_EQ(all[255], "255 0xFFFF0000");
    const std::vector<std::uint8_t> whole = riffPalette(0);
    // The entries start at byte 24, so 100 bytes hold just 19 of the 256.
    const Outcome shortFile =
        run({"pal", write("short.pal", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100))});
    EXPECT_EQ(shortFile.code, 1);
    EXPECT_EQ(run({"pal", (folder / "none.pal").string()}).code, 1);
}
