/*
 * Checks the layout of sprites.zip by reading its records directly, then opens the same members
 * through the game's archive class. readLocalMembers walks the file from the start and also notes
 * where the central directory begins, so the tests call it before anything else. The members it
 * returns are then the reference for the checksums, the central directory, the end record and the
 * streams the game gets.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedResources.h"
#include "platform/ResourceStream.h"

namespace
{
// The order counts: the test compares this list with the names in the order they lie in the file.
const std::vector<std::string> expectedMembers = {
    "gameover.ani", "bartandglass.ani", "bartandglass_a.ani", "figures.ani", "fizz.ani",   "game.pal",
    "bakgr.ani",    "gameover_a.ani",   "intro.ani",          "intro.pal",   "kunder.ani", "kunder_a.ani",
    "liv.ani",      "lock.ani",         "lock_a.ani",
};

// Computes the checksum that ZIP uses, bit by bit from the lowest bit, starting with all ones and
// inverting the result.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
        {
            // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// One member as its local header describes it. Both offsets count from the start of the file.
struct LocalMember
{
    std::string name;
    std::size_t headerOffset;
    std::size_t dataOffset;
    std::uint32_t size;
    std::uint32_t crc;
};

class SpriteArchiveLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zip = shipped::bytes("sprites.zip");
        // 22 bytes is the size of an end record without a comment, the least a ZIP file can have.
        ASSERT_GT(zip.size(), 22u) << "resources/sprites.zip is missing";
    }

    // Walks the local headers from the start, checking the fields every stored member must have.
    std::vector<LocalMember> readLocalMembers()
    {
        std::vector<LocalMember> members;
        std::size_t at = 0;
        // A local header has 30 fixed bytes. The walk ends at the first other signature, which in
        // a sound file is that of the central directory.
        while (at + 30 <= zip.size() && shipped::u32le(zip, at) == 0x04034B50)
        {
            const std::uint32_t nameLength = shipped::u16le(zip, at + 26);
            // The name follows the fixed header and the data follows the name: gameover.ani at
            // offset 0 has 12 letters, so its data starts at 42. An extra field would shift the
            // data, which is why its length must be 0 below.
            LocalMember member{std::string(zip.begin() + at + 30, zip.begin() + at + 30 + nameLength), at,
                               at + 30 + nameLength, shipped::u32le(zip, at + 22), shipped::u32le(zip, at + 14)};
            SCOPED_TRACE(member.name);
            EXPECT_EQ(shipped::u16le(zip, at + 4), 10u) << "version needed";
            EXPECT_EQ(shipped::u16le(zip, at + 6), 0u) << "general flags";
            EXPECT_EQ(shipped::u16le(zip, at + 8), 0u) << "method";
            // Method 0 means stored, so the compressed and the real size have to agree.
            EXPECT_EQ(shipped::u32le(zip, at + 18), member.size) << "compressed size";
            EXPECT_EQ(shipped::u16le(zip, at + 28), 0u) << "extra field length";
            EXPECT_LE(member.dataOffset + member.size, zip.size());
            members.push_back(member);
            at = member.dataOffset + member.size;
        }
        // Kept in the fixture for the central directory test; it stays 0 until this walk has run.
        centralDirectory = at;
        return members;
    }

    std::vector<std::uint8_t> zip;
    std::size_t centralDirectory = 0;
};
}

TEST_F(SpriteArchiveLayout, HoldsTheFifteenMembersStoredInOrderWithCorrectCrc)
{
    const std::vector<LocalMember> members = readLocalMembers();
    std::vector<std::string> names;
    for (const LocalMember& member : members)
    {
        names.push_back(member.name);
        // The checksum is computed over the stored bytes, which are the file itself because
        // nothing is compressed.
        EXPECT_EQ(member.crc, crc32(zip.data() + member.dataOffset, member.size)) << member.name;
    }
    EXPECT_EQ(names, expectedMembers);
}

TEST_F(SpriteArchiveLayout, CentralDirectoryAndEndRecordDescribeTheSameMembers)
{
    const std::vector<LocalMember> members = readLocalMembers();
    std::size_t at = centralDirectory;
    for (const LocalMember& member : members)
    {
        SCOPED_TRACE(member.name);
        // Fatal, because the fields below mean nothing when at does not stand on a directory
        // entry.
        ASSERT_EQ(shipped::u32le(zip, at), 0x02014B50u);
        EXPECT_EQ(shipped::u16le(zip, at + 10), 0u) << "method";
        EXPECT_EQ(shipped::u32le(zip, at + 16), member.crc);
        EXPECT_EQ(shipped::u32le(zip, at + 20), member.size);
        EXPECT_EQ(shipped::u32le(zip, at + 24), member.size);
        // Ties the entry to the place where the walk found the member, not just to its name.
        EXPECT_EQ(shipped::u32le(zip, at + 42), member.headerOffset);
        const std::uint32_t nameLength = shipped::u16le(zip, at + 28);
        EXPECT_EQ(std::string(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength), member.name);
        // An entry has 46 fixed bytes, then name, extra field and comment, each of a length given
        // in the entry.
        at += 46 + nameLength + shipped::u16le(zip, at + 30) + shipped::u16le(zip, at + 32);
    }
    ASSERT_EQ(shipped::u32le(zip, at), 0x06054B50u) << "end record right after the central directory";
    // The record holds two counts, the entries on this disk and the entries in total; they agree
    // in an archive of one part.
    EXPECT_EQ(shipped::u16le(zip, at + 8), members.size());
    EXPECT_EQ(shipped::u16le(zip, at + 10), members.size());
    EXPECT_EQ(shipped::u32le(zip, at + 12), at - centralDirectory);
    EXPECT_EQ(shipped::u32le(zip, at + 16), centralDirectory);
    // The end record is exactly 22 bytes, so an archive comment would fail here too.
    EXPECT_EQ(zip.size(), at + 22) << "nothing after the end record";
}

TEST_F(SpriteArchiveLayout, EveryMemberOpensThroughTheGamesArchiveWithItsStoredBytes)
{
    const std::vector<LocalMember> members = readLocalMembers();
    shipped::OpenArchive archive;
    ASSERT_TRUE(archive.isOpen());
    for (const LocalMember& member : members)
    {
        SCOPED_TRACE(member.name);
        ResourceStream stream;
        ASSERT_TRUE(archive.open(member.name.c_str(), stream));
        ASSERT_EQ(stream.size(), member.size);
        // Compares what the game receives with the checksum in the local header, so wrong bytes of
        // the right length are noticed as well.
        EXPECT_EQ(crc32(stream.data(), stream.size()), member.crc);
        EXPECT_FALSE(stream.isBorrowed());
    }
}
