#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "TemporaryDirectory.h"
#include "online/ReplayFolder.h"

// A disk that fills up while the new replay is written (here a file size limit, which fails the
// write the same way) leaves the previous replay whole and no temporary file behind.
TEST(ReplayFolder, AFailedSaveKeepsThePreviousReplayWhole)
{
    TemporaryDirectory temporary;
    ReplayFolder folder(temporary.path);
    const std::string previous(3000, 'p');
    ASSERT_TRUE(folder.save(lastReplayName(), previous));

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit original = limit;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = folder.save(lastReplayName(), std::string(64 * 1024, 'n'));
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.load(lastReplayName()), previous);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.path))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}
