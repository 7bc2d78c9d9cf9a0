/*
 * Checks that ReplayFolder gives back the bytes it saved, and that file names made from user
 * names, or passed in directly, cannot lead out of the folder.
 */
#include <gtest/gtest.h>

#include "TemporaryDirectory.h"
#include "online/ReplayFolder.h"

TEST(ReplayFolder, KeepsReplaysUnderNamesThatStayInTheFolder)
{
    TemporaryDirectory temporary;
    ReplayFolder folder(temporary.path / "replays");
    EXPECT_EQ(folder.load(lastReplayName()), std::nullopt);
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    ASSERT_TRUE(folder.save(lastReplayName(), std::string("SNDR\0\1", 6)));
    EXPECT_EQ(folder.load(lastReplayName()), std::string("SNDR\0\1", 6));

    // Characters unfit for a file name become an underscore and their hex code: @ is _40 and / is
    // _2F.
    EXPECT_EQ(bestReplayName("ann@example.org"), "best-ann_40example.org.sndr");
    EXPECT_EQ(bestReplayName("../../etc/passwd"), "best-.._2F.._2Fetc_2Fpasswd.sndr");
    // Escaped in full, 500 slashes would take 1500 characters; the name is cut short instead.
    EXPECT_LE(bestReplayName(std::string(500, '/')).size(), 130u);
    for (const char* unsafe : {"../x", "a/b", "", ".hidden", "a\\b"})
        EXPECT_FALSE(folder.save(unsafe, "x")) << unsafe;
    EXPECT_FALSE(ReplayFolder({}).save(lastReplayName(), "x"));
}
