/*
 * Runs the program several times over one settings directory and checks what one run leaves for
 * the next. Each run lives in a block of its own, because settings are written as the program
 * ends: the stored values are read after the block has closed. Values needed later, such as play
 * time or a replay, are copied out before that. Some runs register a score with a loopback server,
 * others find its port refusing connections.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/LoopbackHttpServer.h"
#include "SimRecording.h"
#include "game/Engine.h"
#include "ui/DialogTemplates.h"

namespace
{
// Starts empty under a random name, so the first run finds nothing stored. It has to outlive the
// runs that use it, and its destructor removes all they wrote.
class FreshDirectory
{
public:
    FreshDirectory()
        : path(std::filesystem::temp_directory_path() / ("sandolin-runs-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path);
    }
    ~FreshDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path path;
};

// Empty when no identifier is stored, so a caller comparing two runs must first check that there
// is one.
std::optional<SettingsValue> computerIdIn(const std::filesystem::path& directory)
{
    return SimRecording::storedValue(directory, "SOFTWARE\\brim-lo\\ComputerID", "ID");
}
}

TEST(SettingsAcrossRuns, LanguageUserNamePlayTimeAndMachineSurviveTheNextRun)
{
    FreshDirectory settings;
    SimOptions first;
    first.ticks = ticksPastScriptedGame;
    first.settingsDirectory = settings.path.string();
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    first.scoreServer = HostAndPort{"127.0.0.1", server.port()};
    first.serverTimeouts = {1000, 1500};
    std::uint32_t firstPlayTime = 0;
    {
        // The command at tick 5 switches the language, stored as 2 and seen in the next run as the
        // menu caption "Spiel". The dialog lines then register the score, which is what gives the
        // program a user name to remember.
        SimRecording run(scriptedGame() + "5 command 40026\n"
                                          "dialog 135 yes\n"
                                          "dialog 131 ok \"ann@example.org\" secret\n"
                                          "messagebox cancel\n",
                         first);
        run.run();
        ASSERT_FALSE(run.session.answersFailed()) << run.session.error();
        firstPlayTime = run.game().runPlayTime;
    }
    // With a play time of zero, the sum checked at the end could not show that the second run adds
    // to the first.
    ASSERT_GT(firstPlayTime, 0u);
    const std::string key = settingsKeyPath(Program::title);
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "time"), SettingsValue::ofNumber(firstPlayTime));
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "lastLogin"), SettingsValue::ofString("ann@example.org"));
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "language"), SettingsValue::ofNumber(2));
    const std::optional<SettingsValue> machine = computerIdIn(settings.path);
    // Two missing identifiers would compare equal at the end of the test, so the first must exist.
    ASSERT_TRUE(machine);

    // Same directory but no score server: the registration dialog is opened just to see what it
    // holds and is then cancelled.
    SimOptions second;
    second.ticks = ticksPastScriptedGame;
    second.settingsDirectory = settings.path.string();
    std::uint32_t secondPlayTime = 0;
    {
        SimRecording run(scriptedGame() + "dialog 135 yes\ndialog 131 cancel\n", second);
        // A machine that made an identifier afresh would now make a different one.
        std::array<std::uint8_t, 16> unused;
        run.session.platform().system.newGuid(unused);
        run.run();
        ASSERT_FALSE(run.session.answersFailed()) << run.session.error();

        // Captions are optional in a report, so they are checked before use. The first report
        // already has the German menu, with no language command in this script.
        ASSERT_TRUE(run.reports.at(0).captions);
        EXPECT_EQ(run.reports.at(0).captions->menu.at(0), "Spiel");
        const auto& closed = run.session.platform().dialogs.closed();
        ASSERT_EQ(closed.size(), 2u);
        EXPECT_EQ(closed[1].id, dialogId::registration);
        // The script cancels this dialog without typing anything, so the name in it was filled in
        // by the program from the stored login.
        EXPECT_EQ(closed[1].texts.at(controlId::userNameEdit), "ann@example.org");
        EXPECT_EQ(closed[1].texts.at(controlId::passwordEdit), "") << "the password is never stored";
        secondPlayTime = run.game().runPlayTime;
    }
    // runPlayTime covers one run, while the stored "time" is the total: 60000 ms in the first run
    // and 70000 in the second would leave 130000.
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "time"),
              SettingsValue::ofNumber(firstPlayTime + secondPlayTime));
    EXPECT_EQ(computerIdIn(settings.path), machine);
}

// Without a directory in the options the session uses a folder of its own for the settings, and
// that folder must be gone when the session is.
TEST(SettingsAcrossRuns, ARunWithoutASettingsDirectoryLeavesNothingBehind)
{
    std::filesystem::path used;
    {
        SimRecording run("3 command 40026\n", SimOptions{});
        // Started by hand so that the folder's path can be copied now; it is needed after the
        // session has been destroyed.
        run.session.start();
        used = run.session.settingsDirectory();
        run.run();
        // Shows that the run really stored something; otherwise the missing folder below would
        // prove nothing.
        EXPECT_TRUE(run.setting("language"));
    }
    // An empty path does not exist either, so without this the next check could pass for the wrong
    // reason.
    ASSERT_FALSE(used.empty());
    EXPECT_FALSE(std::filesystem::exists(used));
}

// A language number that names no language (from a later version, or typed by hand) is ignored:
// the run starts in English, as without one, and the menu can still choose another.
TEST(SettingsAcrossRuns, AnUnknownStoredLanguageStartsInEnglish)
{
    FreshDirectory settings;
    {
        // Plants the unknown number through the settings backend itself, before any program runs.
        // The block closes key and backend before the session opens the same files.
        SettingsFileBackend files(settings.path);
        std::unique_ptr<SettingsKey> key = files.openKey(settingsKeyPath(Program::title), "");
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->write("language", SettingsValue::ofNumber(7)));
    }
    SimOptions options;
    options.ticks = 20;
    options.settingsDirectory = settings.path.string();
    // The command comes at tick 10, well after the start, so the first report shows the captions
    // chosen from the stored 7 and a later one those chosen by the command.
    SimRecording run("10 command 40036\n", options);
    run.run();

    ASSERT_TRUE(run.reports.at(0).captions);
    EXPECT_EQ(run.reports.at(0).captions->menu.at(0), "Game");
    EXPECT_EQ(run.reports.at(0).captions->buttons.at(0), "How to play");
    ASSERT_TRUE(run.reports.at(10).captions) << "the French command's captions";
    EXPECT_EQ(run.reports.at(10).captions->menu.at(0), "Jeu");
    // The menu's choice replaces the unknown 7 in the store, so a next run would find a known
    // language.
    EXPECT_EQ(run.setting("language"), SettingsValue::ofNumber(1));
}

// A best score the server would not take outlives the run that set it: the next run, with the
// server back, registers it from the menu before any game, with its own game's replay; once
// registered, nothing is offered any more.
TEST(SettingsAcrossRuns, AnUnregisteredBestScoreIsOfferedAgainByTheNextRunUntilRegistered)
{
    FreshDirectory settings;
    const std::string key = settingsKeyPath(Program::title);
    std::string firstReplay;
    {
        SimOptions first;
        first.ticks = ticksPastScriptedGame;
        first.settingsDirectory = settings.path.string();
        // The connection is refused at once, so the registration fails without waiting for a
        // timeout.
        first.scoreServer = HostAndPort{"127.0.0.1", LoopbackHttpServer::refusingPort()};
        first.serverTimeouts = {1000, 1500};
        // Answering the failure message with ok brings the registration dialog back; the script
        // then cancels it, which leaves the score unregistered.
        SimRecording run(scriptedGame() + "dialog 135 yes\n"
                                          "dialog 131 ok \"ann@example.org\" secret\n"
                                          "messagebox ok\n"
                                          "dialog 131 cancel\n",
                         first);
        run.run();
        ASSERT_FALSE(run.session.answersFailed()) << run.session.error();
        EXPECT_EQ(run.messageBoxes(), std::vector<std::string>{"Score not registered"});
        // Copied while the run is alive, to be compared with what the second run uploads.
        firstReplay = run.session.program().commands().lastGameReplay();
    }
    ASSERT_FALSE(firstReplay.empty());
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "unregisteredScore"),
              SettingsValue::ofNumber(static_cast<std::uint32_t>(scoreOfThatGame())));

    // Started after the first run has ended, with a single reply for the one registration
    // expected.
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    SimOptions second;
    second.ticks = 40;
    second.settingsDirectory = settings.path.string();
    second.scoreServer = HostAndPort{"127.0.0.1", server.port()};
    second.serverTimeouts = {20000, 60000};
    {
        // No game is played here: command 40007 opens the registration dialog directly, and dialog
        // 135, which comes after a finished game, does not appear.
        SimRecording run("5 command 40007\n"
                         "dialog 131 ok \"ann@example.org\" secret\n"
                         "messagebox cancel\n",
                         second);
        run.run();
        ASSERT_FALSE(run.session.answersFailed()) << run.session.error();
        EXPECT_EQ(run.dialogs(), std::vector<int>{131});
        EXPECT_EQ(run.messageBoxes(), std::vector<std::string>{"Registration OK"});
        // Zero stands for nothing left to register, and the same zero is found in the store after
        // the run.
        EXPECT_EQ(run.bestScore().get(), 0);
    }
    ASSERT_EQ(server.requests().size(), 1u);
    const std::vector<LoopbackHttpServer::Request> uploads = server.replayUploads();
    ASSERT_EQ(uploads.size(), 1u);
    // The same bytes as the first run's replay, so it came through the settings directory, the one
    // thing the two runs share.
    EXPECT_EQ(uploads[0].body, firstReplay);
    EXPECT_EQ(SimRecording::storedValue(settings.path, key, "unregisteredScore"), SettingsValue::ofNumber(0));

    SimOptions third;
    third.ticks = 40;
    third.settingsDirectory = settings.path.string();
    // The same command as in the second run but with no answers scripted, since no dialog may
    // open.
    SimRecording run("5 command 40007\n", third);
    run.run();
    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_TRUE(run.dialogs().empty()) << "a registered score is not offered again";
}
