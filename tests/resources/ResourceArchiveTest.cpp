/*
 * Checks that named members of a ZIP archive held as program resource 288 are found and copied
 * into streams, and that damaged, compressed or oversized entries end the search. The fixture
 * builds the bytes with storedZip, installs them through ScopedProgramResources and then opens the
 * archive over them, so the bytes must be added before openFrom is called. Lookups go through
 * archive.open, either into a test's own stream or through opens, which keeps just the result. A
 * successful openFrom says nothing about the contents; bad data shows when a member is looked up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"
#include "resources/ScopedProgramResources.h"
#include "resources/StoredZip.h"

namespace
{
constexpr std::uint16_t archiveId = 288;

// Neighbouring bytes differ, so a shifted copy does not compare equal. The cast keeps the low
// eight bits: index 37 gives 259, stored as 3. The pattern repeats after 256 bytes.
std::vector<std::uint8_t> counting(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    return bytes;
}

class ResourceArchiveTest : public ::testing::Test
{
protected:
    bool openWith(const std::vector<ZipMember>& members) { return openBytes(storedZip(members)); }
    bool openBytes(std::vector<std::uint8_t> bytes)
    {
        resources.add(ResourceType::RcData, archiveId, std::move(bytes));
        return archive.openFrom(archiveId);
    }
    bool opens(const char* name)
    {
        ResourceStream stream;
        return archive.open(name, stream);
    }

    // Declared before the archive so that it is destroyed after it: the archive's bytes stay
    // installed for as long as the archive exists.
    ScopedProgramResources resources;
    ResourceArchive archive;
};
}

TEST_F(ResourceArchiveTest, MemberIsCopiedIntoTheStreamThatAsked)
{
    ASSERT_TRUE(openWith({{"game.pal", counting(40)}, {"kunder.ani", counting(300)}, {"liv.ani", counting(9)}}));
    EXPECT_TRUE(archive.isOpen());
    ResourceStream stream;
    ASSERT_TRUE(archive.open("kunder.ani", stream));
    EXPECT_EQ(stream.size(), 300u);
    EXPECT_EQ(stream.cursor(), 0u);
    EXPECT_FALSE(stream.isBorrowed());
    EXPECT_EQ(std::vector<std::uint8_t>(stream.data(), stream.data() + stream.size()), counting(300));
    EXPECT_NE(stream.data(), archive.file().data());
}

TEST_F(ResourceArchiveTest, NamesAreExactAndCaseSensitiveWithNoFallback)
{
    // These two program resources are bait: a lookup that fell back from the archive to the
    // program's own resources would find "#239" or "liv.ani" here.
    resources.add(ResourceType::RcData, 239, {1});
    resources.addNamed(ResourceType::RcData, "liv.ani", {1});
    ASSERT_TRUE(openWith({{"kunder.ani", counting(10)}, {"sub/liv.ani", counting(3)}, {"#2", counting(2)}}));
    for (const char* name :
         {"Kunder.ani", "KUNDER.ANI", "kunder.an", "kunder.ani ", "under.ani", "liv.ani", "#239", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(opens(name));
    }
    ResourceStream stream;
    // Opening by number fails although resource 239 exists, because the archive does not pass the
    // request on.
    EXPECT_FALSE(archive.open(239, stream));
    EXPECT_TRUE(opens("sub/liv.ani"));
    // A name that reads like a resource number is still a member's name.
    EXPECT_TRUE(opens("#2"));
    EXPECT_FALSE(archive.open(2, stream));
}

TEST_F(ResourceArchiveTest, ACompressedMemberEndsEverySearchThatReachesIt)
{
    // Method 8 with a compressed size of 12 against 20 real bytes. The second member below has
    // equal sizes, so its method alone marks it as compressed.
    ZipMember deflated{"deflated.bin", counting(20), 8, 12};
    ZipMember sameSizeButDeflated{"method8.bin", counting(20), 8};
    ASSERT_TRUE(openWith({{"before.ani", counting(5)}, deflated, {"after.ani", counting(5)}}));
    EXPECT_TRUE(opens("before.ani"));
    EXPECT_FALSE(opens("deflated.bin"));
    EXPECT_FALSE(opens("after.ani"));
    archive.close();
    ASSERT_TRUE(openWith({sameSizeButDeflated, {"after.ani", counting(5)}}));
    EXPECT_FALSE(opens("after.ani"));
}

TEST_F(ResourceArchiveTest, ExtraFieldsAreSkipped)
{
    ZipMember withExtra{"first.ani", counting(4)};
    // 255 is the longest extra field accepted. The second header then starts at 30 + 9 + 255 + 4 =
    // 298, which the search reaches only by counting the extra bytes.
    withExtra.extra = counting(255);
    ASSERT_TRUE(openWith({withExtra, {"second.ani", counting(6)}}));
    ResourceStream stream;
    ASSERT_TRUE(archive.open("second.ani", stream));
    EXPECT_EQ(stream.size(), 6u);
}

TEST_F(ResourceArchiveTest, NamesAndExtraFieldsOver255BytesFailTheSearch)
{
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    ZipMember tooMuchExtra{"extra.ani", counting(4)};
    tooMuchExtra.extra = counting(256);
    // The 255-byte name is still found, while the 256-byte one stops the search, so "behind.ani"
    // is out of reach although its own entry is well formed.
    ASSERT_TRUE(openWith({{longest, counting(3)}, {tooLong, counting(3)}, {"behind.ani", counting(3)}}));
    EXPECT_TRUE(opens(longest.c_str()));
    EXPECT_FALSE(opens(tooLong.c_str()));
    EXPECT_FALSE(opens("behind.ani"));
    archive.close();
    ASSERT_TRUE(openWith({tooMuchExtra}));
    EXPECT_FALSE(opens("extra.ani"));
}

TEST_F(ResourceArchiveTest, AnEmptyMemberOpensAsAnEmptyStream)
{
    ASSERT_TRUE(openWith({{"empty.ani", {}}, {"next.ani", counting(2)}}));
    ResourceStream stream;
    ASSERT_TRUE(archive.open("empty.ani", stream));
    EXPECT_EQ(stream.size(), 0u);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_TRUE(opens("next.ani"));
}

TEST_F(ResourceArchiveTest, EveryTruncationFailsCleanly)
{
    const std::vector<std::uint8_t> whole = storedZip({{"a.ani", counting(17)}, {"wanted.ani", counting(23)}});
    // Two 30-byte local headers, with name and data lengths 5 + 17 and 10 + 23, make 115 bytes.
    // Any shorter prefix lacks at least the last byte of "wanted.ani".
    const std::size_t wantedEnd = 2 * 30 + 5 + 17 + 10 + 23;
    for (std::size_t length = 1; length < wantedEnd; ++length)
    {
        SCOPED_TRACE(length);
        ScopedProgramResources truncated;
        truncated.add(ResourceType::RcData, archiveId,
                      std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        ResourceArchive cut;
        ASSERT_TRUE(cut.openFrom(archiveId));
        ResourceStream stream;
        EXPECT_FALSE(cut.open("wanted.ani", stream));
    }
}

TEST_F(ResourceArchiveTest, DataThatIsNoArchiveFindsNothing)
{
    // Starts with the signature of a ZIP end record, not of a local header, so the search has no
    // member to read.
    ASSERT_TRUE(openBytes(bytesOf("PK\x05\x06 this is no local header")));
    EXPECT_FALSE(opens("a.ani"));
}

TEST_F(ResourceArchiveTest, AnOpenArchiveChangesNothingAboutOtherOpens)
{
    resources.add(ResourceType::RcData, 239, {'M'});
    ASSERT_TRUE(openWith({{"a.ani", counting(2)}}));
    // The program's resources open as ever beside the archive, and its members only through it.
    ResourceStream music;
    ASSERT_TRUE(music.open(239));
    EXPECT_TRUE(music.isBorrowed());
    ResourceStream member;
    EXPECT_FALSE(member.open("a.ani"));
    EXPECT_TRUE(opens("a.ani"));
    archive.close();
    EXPECT_FALSE(archive.isOpen());
    EXPECT_FALSE(opens("a.ani"));
}

TEST_F(ResourceArchiveTest, AWalkMayOpenTheMembersItVisits)
{
    ASSERT_TRUE(openWith({{"a.ani", counting(2)}, {"b.ani", counting(3)}, {"c.ani", counting(4)}}));
    std::vector<std::uint32_t> sizes;
    // The callback opens members of the archive being walked, so open must not disturb the walk's
    // position. Returning true carries the walk on until it meets the central directory.
    EXPECT_EQ(archive.walkMembers([&](const ArchiveMember& member) {
        ResourceStream stream;
        EXPECT_TRUE(archive.open(member.name, stream)) << member.name;
        sizes.push_back(stream.size());
        return true;
    }),
              ResourceArchive::WalkEnd::CentralDirectory);
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{2, 3, 4}));
}

TEST_F(ResourceArchiveTest, OpeningAnArchiveThatDoesNotExistLeavesItClosed)
{
    EXPECT_FALSE(archive.openFrom(9999));
    EXPECT_FALSE(archive.isOpen());
}
