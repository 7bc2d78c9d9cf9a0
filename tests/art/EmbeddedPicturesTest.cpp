/*
 * Checks that the resources built into the program match the committed files, and that the game's
 * own loading path works on them. The first test compares bytes; the second opens the built-in
 * archive by number and loads an animation from it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedResources.h"
#include "gfx/AnimationSet.h"
#include "platform/ProgramResourcesTable.h"
#include "platform/ResourceArchive.h"
#include "platform/Service.h"

namespace
{
// Pairs a file under resources/ with the type and number it is embedded under.
struct EmbeddedFile
{
    const char* file;
    ResourceType type;
    int id;
};
}

TEST(EmbeddedPictures, TheProgramCarriesTheCommittedArchiveAndIcons)
{
    const std::vector<EmbeddedFile> files = {
        {"sprites.zip", ResourceType::RcData, 288},
        {"icon-340.ico", ResourceType::IconGroup, 340},
        {"icon-341.ico", ResourceType::IconGroup, 341},
    };
    for (const EmbeddedFile& file : files)
    {
        SCOPED_TRACE(file.file);
        const std::vector<std::uint8_t> committed = shipped::bytes(file.file);
        const std::optional<ResourceBytes> embedded = builtInProgramResources().find(file.id, file.type);
        ASSERT_TRUE(embedded.has_value());
        // Comparing the sizes first gives a short message and stops before the byte comparison.
        ASSERT_EQ(embedded->size, committed.size());
        EXPECT_EQ(std::vector<std::uint8_t>(embedded->data, embedded->data + embedded->size), committed);
    }
}

TEST(EmbeddedPictures, TheGameOpensArchive288AndFindsCustomersWithTheirAlpha)
{
    // Set up before the archive is opened, because openFrom is given just a number and no
    // resources to look in.
    ScopedService<ProgramResources> resources(builtInProgramResources());
    ResourceArchive archive;
    ASSERT_TRUE(archive.openFrom(288));
    AnimationSet customers;
    ASSERT_TRUE(customers.load(archive, "kunder.ani"));
    ASSERT_EQ(customers.frameCount(), 30);
    const Image32& first = *customers.frameAt(0);
    int softEdge = 0;
    for (std::int32_t i = 0; i < first.width * first.height; ++i)
    {
        const std::uint32_t alpha = first.pixels[i] >> 24;
        // Counts partly transparent pixels; one in the first frame is enough to pass.
        softEdge += alpha != 0 && alpha != 0xFF;
    }
    EXPECT_GT(softEdge, 0) << "the alpha companion was not applied";
}
