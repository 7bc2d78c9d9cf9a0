/*
 * Checks the icon files byte by byte, without an image library. readIcon walks the icon directory,
 * compares each entry with the header of the image it points to, and returns the sizes and depths
 * for comparison with the expected list. The desktop icon is a plain PNG file, so its header is
 * checked directly.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedResources.h"

namespace
{
struct IconImage
{
    int width;
    int height;
    int bits;
};

// The images are listed in directory order, which the test compares index by index.
struct IconFile
{
    const char* name;
    std::vector<IconImage> images;
};

// bits of an image stored as a whole PNG file.
constexpr int png = 0;

bool isPng(const std::vector<std::uint8_t>& ico, std::size_t offset)
{
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The bounds test comes first in the condition, so an offset at or beyond the end of the file
    // gives false instead of a read outside the vector.
    for (std::size_t i = 0; i < sizeof signature; ++i)
        if (offset + i >= ico.size() || ico[offset + i] != signature[i])
            return false;
    return true;
}

// PNG stores its numbers with the highest byte first, unlike the little-endian icon directory. A
// position outside the file makes at() throw.
std::uint32_t u32be(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes.at(at)) << 24 | bytes.at(at + 1) << 16 | bytes.at(at + 2) << 8 | bytes.at(at + 3);
}

// Reads the icon directory and checks that every image lies inside the file and describes itself
// as the directory says: a PNG of that size, or a colour bitmap over a one-bit mask, so twice as
// high.
std::vector<IconImage> readIcon(const std::vector<std::uint8_t>& ico)
{
    std::vector<IconImage> images;
    // The file starts with a reserved zero word and the type 1 for icons; the image count follows
    // at offset 4.
    if (ico.size() < 6 || shipped::u16le(ico, 0) != 0 || shipped::u16le(ico, 2) != 1)
    {
        ADD_FAILURE() << "not an icon file";
        return images;
    }
    const std::uint32_t count = shipped::u16le(ico, 4);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Entries of 16 bytes follow the 6-byte header, so the third one (i = 2) starts at 38.
        const std::size_t entry = 6 + 16 * i;
        // A size is held in a single byte, where 0 stands for 256.
        const int width = ico.at(entry) == 0 ? 256 : ico.at(entry);
        const int height = ico.at(entry + 1) == 0 ? 256 : ico.at(entry + 1);
        const int bits = static_cast<int>(shipped::u16le(ico, entry + 6));
        const std::uint32_t size = shipped::u32le(ico, entry + 8);
        const std::uint32_t offset = shipped::u32le(ico, entry + 12);
        EXPECT_LE(std::uint64_t(offset) + size, ico.size()) << "image " << i;
        if (isPng(ico, offset))
        {
            // The width follows the 8-byte signature, the 4-byte chunk length and the 4 letters of
            // IHDR, hence offset 16, with the height at 20.
            EXPECT_EQ(static_cast<int>(u32be(ico, offset + 16)), width) << "image " << i;
            EXPECT_EQ(static_cast<int>(u32be(ico, offset + 20)), height) << "image " << i;
            images.push_back({width, height, png});
            continue;
        }
        EXPECT_EQ(shipped::u32le(ico, offset), 40u) << "image " << i << " header size";
        EXPECT_EQ(static_cast<int>(shipped::u32le(ico, offset + 4)), width);
        EXPECT_EQ(static_cast<int>(shipped::u32le(ico, offset + 8)), 2 * height);
        EXPECT_EQ(static_cast<int>(shipped::u16le(ico, offset + 14)), bits);
        // Bitmap rows are padded to whole 32-bit words. A mask row for 48 pixels needs (48 + 31) /
        // 32 = 2 words, or 8 bytes.
        const std::uint32_t rowBytes = (width * bits + 31) / 32 * 4;
        const std::uint32_t maskRowBytes = (width + 31) / 32 * 4;
        // Depths up to 8 bits carry a colour table of 4 bytes per colour: 4 << 8 = 1024 bytes for
        // 256 colours. Deeper images have none.
        const std::uint32_t table = bits <= 8 ? 4u << bits : 0;
        // For 32 by 32 pixels at 8 bits this is 40 + 1024 + (32 + 4) * 32 = 2216 bytes.
        EXPECT_EQ(size, 40 + table + (rowBytes + maskRowBytes) * height) << "image " << i;
        images.push_back({width, height, bits});
    }
    return images;
}
}

TEST(ShippedIcons, GroupsHoldTheirWindowIcons)
{
    // The program's icon also carries the sizes of large-icon views and high-DPI screens.
    const std::vector<IconFile> files = {
        {"icon-340.ico", {{32, 32, 32}, {32, 32, 8}, {48, 48, 32}, {256, 256, png}}},
        {"icon-341.ico", {{16, 16, 32}}},
    };
    for (const IconFile& file : files)
    {
        SCOPED_TRACE(file.name);
        const std::vector<IconImage> images = readIcon(shipped::bytes(file.name));
        ASSERT_EQ(images.size(), file.images.size());
        for (std::size_t i = 0; i < images.size(); ++i)
        {
            EXPECT_EQ(images[i].width, file.images[i].width);
            EXPECT_EQ(images[i].height, file.images[i].height);
            EXPECT_EQ(images[i].bits, file.images[i].bits);
        }
    }
}

TEST(ShippedIcons, DesktopIconIsASquarePng)
{
    const std::vector<std::uint8_t> png = shipped::bytes("sandolin.png");
    // The fixed offsets read below end with the height at bytes 20 to 23, so 24 bytes must be
    // there.
    ASSERT_GE(png.size(), 24u);
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), signature);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    const auto bigEndian = [&](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 256);
    EXPECT_EQ(bigEndian(20), 256);
}
