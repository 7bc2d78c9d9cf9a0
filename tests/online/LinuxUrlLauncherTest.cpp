/*
 * Checks which arguments a started program receives and when a start counts as failed, by really
 * running programs. The fixture points PATH at a temporary directory, tests put small shell
 * scripts there under the names the launcher looks for, and each script records its arguments in a
 * file. The test then reads that file, waiting for it because the script may still be running when
 * the launcher returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "TemporaryDirectory.h"
#include "backends/linux/LinuxUrlLauncher.h"

namespace
{
// Runs the launcher with PATH holding only stand-in programs, which write the arguments they got
// (one a line) into a file named after themselves.
class LinuxUrlLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check is needed because a std::string can't be made from a null pointer.
        if (const char* path = std::getenv("PATH"))
        {
            savedPath = path;
        }
        setenv("PATH", directory.path.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // The script names /bin/sh and /bin/mv in full, since PATH leads only to the temporary
    // directory. It ends with the given status, which lets a test play a failing program.
    void standIn(const std::string& name, int exitStatus)
    {
        const std::filesystem::path program = directory.path / name;
        const std::string arguments = (directory.path / (name + ".args")).string();
        // Written aside and renamed, so that the test never reads half the list.
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << arguments
                               << ".part\" && /bin/mv \"" << arguments << ".part\" \"" << arguments << "\"\nexit "
                               << exitStatus << "\n";
        // The temporary stream above has closed the file by now. Without the execute permission
        // the launcher couldn't start it.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    std::string argumentsOf(const std::string& name)
    {
        const std::filesystem::path file = directory.path / (name + ".args");
        // Waits up to 500 x 10 ms, about 5 seconds. If the file never appears, the stream fails to
        // open and the result is an empty string, so the comparison fails instead of the test
        // hanging.
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TemporaryDirectory directory;
    std::string savedPath;
    LinuxUrlLauncher launcher;
};

TEST_F(LinuxUrlLauncherTest, HandsTheAddressOverAsOneArgumentWithoutAShell)
{
    standIn("xdg-open", 0);
    const std::string address =
        "http://h.example/p?to=a b;touch \"" + (directory.path / "ran").string() + "\"&x=$(touch ran2)`touch ran3`";
    EXPECT_TRUE(launcher.openWithDefaultHandler(address));
    // One argument makes one line. Splitting at the space would give several, and a shell would
    // have replaced the quotes, the $( ) and the backticks.
    EXPECT_EQ(argumentsOf("xdg-open"), address + "\n");
    EXPECT_FALSE(std::filesystem::exists(directory.path / "ran"));
}

TEST_F(LinuxUrlLauncherTest, AFailingOrMissingProgramIsReportedAsNotStarted)
{
    standIn("xdg-open", 3);
    // The script does run, but its exit status of 3 makes the launcher report false, just as for
    // the program below that doesn't exist.
    EXPECT_FALSE(launcher.openWithDefaultHandler("http://h.example/"));
    EXPECT_FALSE(launcher.startBrowser("no-such-browser", "http://h.example/"));
    standIn("firefox", 0);
    EXPECT_TRUE(launcher.startBrowser("firefox", "http://h.example/"));
    EXPECT_EQ(argumentsOf("firefox"), "http://h.example/\n");
}
}
