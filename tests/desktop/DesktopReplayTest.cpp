#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "DesktopSession.h"
#include "support/ScriptedGame.h"

using namespace std::chrono_literals;

namespace
{
// The scripted game as the headless program records it, and a launcher that starts the
// desktop program on it.
class DesktopReplay : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.ready()) << "no virtual X server";
        const std::filesystem::path folder = desktop.home();
        std::ofstream(folder / "game.script") << scriptedGame() << "dialog 135 no\n";
        ChildProcess recording({SANDOLIN_SIM, "--ticks", "700", "--script", (folder / "game.script").string(),
                                "--record", (folder / "game.sndr").string()},
                               {});
        ASSERT_EQ(recording.waitForExit(60s), std::optional<int>(0));
        launcher = folder / "watch-replay";
        std::ofstream(launcher) << "#!/bin/sh\nexec " << SANDOLIN_PROGRAM << " --replay "
                                << (folder / "game.sndr").string() << "\n";
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    }

    // True once the watched game is in play: the frame's score and lives bar is the play scene's.
    bool playing()
    {
        static const Picture playBar = headlessFrames({60}, "20 tap space\n").front().crop(0, 240, 420, 23);
        return waitUntil([&] {
            const Picture client = desktop.clientArea();
            return client.width >= 420 && client.height >= 263 && client.crop(0, 240, 420, 23) == playBar;
        });
    }

    DesktopSession desktop;
    std::filesystem::path launcher;
};
}

// The recorded game plays by itself, keys that would start a new game or serve a glass change
// nothing, and the program ends once the game over has been shown.
TEST_F(DesktopReplay, PlaysTheRecordedGameToItsEndWhateverKeysArePressed)
{
    ASSERT_TRUE(desktop.startProgram({}, patience, launcher.string()));
    ASSERT_TRUE(playing());
    desktop.keys({"F1", "space", "Up", "F1"});
    // 21 s of play, then the game-over screen for 8 s.
    EXPECT_EQ(desktop.program().waitForExit(90s), std::optional<int>(0));
}

TEST_F(DesktopReplay, EscapeEndsThePlayback)
{
    ASSERT_TRUE(desktop.startProgram({}, patience, launcher.string()));
    ASSERT_TRUE(playing());
    desktop.keys({"Escape"});
    EXPECT_EQ(desktop.program().waitForExit(patience), std::optional<int>(0));
}

TEST_F(DesktopReplay, ADamagedFileIsRefusedWithAMessage)
{
    const char bytes[] = "SNDR\x01\x00garbage";
    const std::string damaged(bytes, sizeof bytes - 1);
    std::ofstream(desktop.home() / "damaged.sndr", std::ios::binary) << damaged;
    ChildProcess refused({SANDOLIN_PROGRAM, "--replay", (desktop.home() / "damaged.sndr").string()},
                         {"DISPLAY=" + desktop.displayName()}, desktop.home() / "refused.log");
    EXPECT_EQ(refused.waitForExit(patience), std::optional<int>(1));
    std::ifstream log(desktop.home() / "refused.log");
    const std::string message((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(message.find("checksum"), std::string::npos) << message;
}
