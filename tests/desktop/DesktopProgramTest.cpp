#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopSession.h"
#include "support/LoopbackHttpServer.h"

extern char** environ;

namespace
{
using namespace std::chrono_literals;

constexpr int frameWidth = 420;
constexpr int frameHeight = 263;
// Once the opening animation has run, the intro shows these frames over and over.
const std::vector<std::uint32_t> introCycle{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};

Picture frameOf(const Picture& client)
{
    return client.width >= frameWidth && client.height >= frameHeight ? client.crop(0, 0, frameWidth, frameHeight)
                                                                      : Picture{};
}

// Screenshots until one shows one of the frames (a screenshot may fall between two paints).
bool showsOneOf(DesktopSession& desktop, const std::vector<Picture>& frames)
{
    return waitUntil([&] {
        const Picture shown = frameOf(desktop.clientArea());
        return std::find(frames.begin(), frames.end(), shown) != frames.end();
    });
}

// The loudest 50 ms of the recording from sample frame `from` on, as the root mean square.
double loudestStretch(const std::vector<float>& sound, std::size_t from)
{
    constexpr std::size_t window = 2 * 2205;
    double loudest = 0;
    for (std::size_t start = from * 2; start + window <= sound.size(); start += window)
    {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(sound[i]) * sound[i];
        loudest = std::max(loudest, std::sqrt(sum / window));
    }
    return loudest;
}

float peakOf(const std::vector<float>& sound, std::size_t from)
{
    float peak = 0;
    for (std::size_t i = from * 2; i < sound.size(); ++i)
        peak = std::max(peak, std::fabs(sound[i]));
    return peak;
}

// The score and lives bar at the bottom of the frame.
Picture barOf(const Picture& frame)
{
    return frame.pixels.empty() ? Picture{} : frame.crop(0, 240, frameWidth, 23);
}

// Space starts the game from the intro; the play scene is there once its bar is shown.
bool startPlaying(DesktopSession& desktop)
{
    static const Picture playBar = barOf(headlessFrames({60}, "20 tap space\n").front());
    desktop.keys({"space"});
    return waitUntil([&] { return barOf(frameOf(desktop.clientArea())) == playBar; });
}

// The sound device plays this many sample frames a second.
constexpr std::size_t soundRate = 22050;

// Waits until the recording holds this many more seconds of sound after the given frame.
bool recordedFor(DesktopSession& desktop, std::size_t from, double seconds)
{
    const auto wanted = from + static_cast<std::size_t>(seconds * soundRate);
    return waitUntil([&] { return desktop.recordedSound().size() / 2 >= wanted; });
}

// Waits until the last tenth of a second of the recording is silent; the sample frame where the
// silence was seen, or nothing.
std::optional<std::size_t> silentAt(DesktopSession& desktop)
{
    std::size_t at = 0;
    const bool silent = waitUntil([&] {
        const std::vector<float> sound = desktop.recordedSound();
        at = sound.size() / 2;
        return at >= soundRate / 10 && peakOf(sound, at - soundRate / 10) == 0.0f;
    });
    return silent ? std::optional<std::size_t>(at) : std::nullopt;
}

// The settings are written whole into a new file that replaces the old one.
ino_t settingsFileIdentity(DesktopSession& desktop)
{
    struct stat status
    {
    };
    const std::filesystem::path values = desktop.home() / "config" / "brimlo" / "Sandolin" / "values";
    return stat(values.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::string activeWindowName(DesktopSession& desktop)
{
    return desktop.xdotool({"getactivewindow", "getwindowname"});
}

// F10 opens the menu bar at "Game"; the right arrow walks to the n-th menu, the down arrow to its
// n-th item.
void chooseFromMenu(DesktopSession& desktop, int menu, int item)
{
    std::vector<std::string> keys{"F10"};
    for (int step = 0; step < menu; ++step)
        keys.push_back("Right");
    for (int step = 0; step <= item; ++step)
        keys.push_back("Down");
    keys.push_back("Return");
    desktop.keys(keys);
}

constexpr int settingsMenu = 3;
// The blank item between the settings and the language menus is passed over.
constexpr int languageMenu = 4;
constexpr int gameMenu = 0;

class DesktopProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(desktop.ready()) << "no virtual X server"; }

    DesktopSession desktop;
};
}

TEST_F(DesktopProgram, ShowsTheIntroAsTheHeadlessProgramDrawsItAndStartsWithSpace)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_FALSE(intro.front().pixels.empty());
    ASSERT_TRUE(desktop.startProgram());
    EXPECT_TRUE(showsOneOf(desktop, intro));

    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    EXPECT_EQ(width, 547);
    EXPECT_GT(height, frameHeight) << "a menu bar above the client area";

    // The play scene's score and lives bar at the bottom of the frame.
    EXPECT_TRUE(startPlaying(desktop));
}

// The wait is short: a key whose release the system lost must not keep the window away.
TEST_F(DesktopProgram, StartedWithEnterHeldItWaitsAMomentForItsReleaseAndDoesNotTakeItAsTheStartKey)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    desktop.xdotool({"keydown", "Return"});
    EXPECT_FALSE(desktop.startProgram({}, 1s)) << "no window for a moment while Enter is held";
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_TRUE(waitUntil([&] { return desktop.windowGeometry(x, y, width, height); }))
        << "then the window opens with Enter still held";
    desktop.xdotool({"keyup", "Return"});
    EXPECT_EQ(width, 547);
    // Taken as the start key, Enter would have left the intro before its repeating frames.
    EXPECT_TRUE(showsOneOf(desktop, intro)) << "still the intro";
}

TEST_F(DesktopProgram, LanguageChosenWithTheKeyboardChangesThePanelAndIsKeptForTheNextStart)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    const auto panel = [&] {
        const Picture client = desktop.clientArea();
        return client.width >= frameWidth + 127 ? client.crop(frameWidth, 0, 127, frameHeight) : Picture{};
    };
    ASSERT_TRUE(desktop.startProgram());
    // Painted: the frame beside the panel shows the intro.
    ASSERT_TRUE(showsOneOf(desktop, intro));
    const Picture englishPanel = panel();
    chooseFromMenu(desktop, languageMenu, 2);
    const auto inGerman = [&] {
        const std::optional<SettingsValue> language = desktop.readSetting("language");
        return language.has_value() && language->number == 2u;
    };
    EXPECT_TRUE(waitUntil(inGerman)) << "the language is stored";
    Picture germanPanel;
    EXPECT_TRUE(waitUntil([&] {
        germanPanel = panel();
        // Two screenshots alike: the panel is painted whole.
        return !germanPanel.pixels.empty() && germanPanel != englishPanel && panel() == germanPanel;
    }));

    desktop.program().kill();
    ASSERT_TRUE(desktop.startProgram());
    EXPECT_TRUE(waitUntil([&] { return panel() == germanPanel; })) << "the next start is in German";
}

TEST_F(DesktopProgram, QuitFromTheMenuEndsWithStatusZeroAndStoresThePlayTime)
{
    desktop.writeSetting("time", SettingsValue::ofNumber(123456));
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, intro));
    ASSERT_TRUE(startPlaying(desktop));
    const ino_t beforeQuit = settingsFileIdentity(desktop);
    chooseFromMenu(desktop, gameMenu, 2);
    EXPECT_EQ(desktop.program().waitForExit(patience), 0);
    EXPECT_NE(settingsFileIdentity(desktop), beforeQuit) << "the play time is written at exit";
    const std::optional<SettingsValue> time = desktop.readSetting("time");
    ASSERT_TRUE(time.has_value());
    EXPECT_GE(time->number, 123456u);
}

TEST_F(DesktopProgram, ClosingTheWindowEndsTheProgramAsQuitDoes)
{
    desktop.writeSetting("time", SettingsValue::ofNumber(123456));
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, intro)) << "the program runs its main loop";
    const ino_t beforeClose = settingsFileIdentity(desktop);
    // The window manager's close, as its close button gives it.
    desktop.keys({"alt+F4"});
    EXPECT_EQ(desktop.program().waitForExit(patience), 0);
    EXPECT_NE(settingsFileIdentity(desktop), beforeClose) << "the play time is written at exit";
}

TEST_F(DesktopProgram, PlaysTheSongAndTheEffectsAndIsSilentWithBothSwitchedOff)
{
    const std::vector<Picture> introFrames = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    EXPECT_TRUE(waitUntil([&] { return loudestStretch(desktop.recordedSound(), 0) > 0.02; }))
        << "the song and the jingle of the opening bottle";
    ASSERT_TRUE(recordedFor(desktop, 0, 2));
    EXPECT_LT(peakOf(desktop.recordedSound(), 0), 1.0f) << "the mix stays below full scale";

    // Music off: the intro has no more effects of its own, so nothing sounds once the song has
    // stopped, which it does at the next tick.
    chooseFromMenu(desktop, settingsMenu, 0);
    const std::optional<std::size_t> musicOff = silentAt(desktop);
    ASSERT_TRUE(musicOff.has_value()) << "the song stopped";
    ASSERT_TRUE(recordedFor(desktop, *musicOff, 1.5));
    EXPECT_EQ(peakOf(desktop.recordedSound(), *musicOff), 0.0f) << "the song stays stopped";

    // A served glass slides away with its effect: the space bar held while the bartender fills it.
    ASSERT_TRUE(showsOneOf(desktop, introFrames));
    ASSERT_TRUE(startPlaying(desktop));
    const std::size_t serving = desktop.recordedSound().size() / 2;
    desktop.xdotool({"keydown", "space"});
    pause(200ms);
    desktop.xdotool({"keyup", "space"});
    EXPECT_TRUE(waitUntil([&] { return loudestStretch(desktop.recordedSound(), serving) > 0.02; }))
        << "the sliding glass";

    // Effects off as well: the next glass slides, and falls, in silence.
    // The switch takes effect before the keys that follow the menu reach the game.
    chooseFromMenu(desktop, settingsMenu, 1);
    const std::optional<std::size_t> bothOff = silentAt(desktop);
    ASSERT_TRUE(bothOff.has_value()) << "the first glass's effect has ended";
    desktop.xdotool({"keydown", "space"});
    pause(200ms);
    desktop.xdotool({"keyup", "space"});
    // The glass slides the length of the counter and falls within four seconds.
    ASSERT_TRUE(recordedFor(desktop, *bothOff, 4));
    EXPECT_EQ(peakOf(desktop.recordedSound(), *bothOff), 0.0f);
}

TEST_F(DesktopProgram, RegistersABestScoreThroughTheDialogsWithTheLoopbackServer)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    desktop.writeSetting("scoreServerHost", SettingsValue::ofString("127.0.0.1:" + std::to_string(server.port())));
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, intro));
    ASSERT_TRUE(startPlaying(desktop));
    // Glass after glass down the top counter, one every second and a half of play: some
    // customers are served, the rest of the glasses fall, and the game ends with a best score,
    // which the program offers to register.
    const auto prompted = [&] { return activeWindowName(desktop) == "Register your score\n"; };
    for (int glass = 0; glass < 60 && !prompted(); ++glass)
    {
        desktop.xdotool({"keydown", "space"});
        pause(80ms);
        desktop.xdotool({"keyup", "space"});
        waitUntil(prompted, 1500ms);
    }
    ASSERT_TRUE(prompted()) << "the yes/no prompt for the new best score";
    // Yes; then the registration dialog with the user name entry focused. The prompt appeared by
    // itself and keeps the keys pressed in its first half second: Enter until it answers.
    ASSERT_TRUE(waitUntil([&] {
        desktop.keys({"Return"});
        return activeWindowName(desktop).rfind("Register your score (", 0) == 0;
    })) << "the registration dialog";
    desktop.xdotool({"type", "--delay", "30", "ann@example.org"});
    desktop.keys({"Tab"});
    desktop.xdotool({"type", "--delay", "30", "secret"});
    desktop.keys({"Return"});
    // The speed count and the request; then the success message box, answered with Cancel.
    EXPECT_TRUE(waitUntil([&] { return !server.requests().empty(); }, 2 * patience));
    EXPECT_TRUE(waitUntil([&] { return activeWindowName(desktop) == "Registration OK\n"; }))
        << "the success message box";
    desktop.keys({"Escape"});
    EXPECT_TRUE(waitUntil([&] { return activeWindowName(desktop) != "Registration OK\n"; })) << "the box is closed";

    const std::vector<LoopbackHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.rfind("POST /r0005.asp HTTP/1.1\r\n", 0), 0u) << requests[0].head;
    // The form as the score server reads it: its fields in their order, the values scrambled.
    const std::string& form = requests[0].body;
    EXPECT_EQ(form.rfind("f1=", 0), 0u) << form;
    EXPECT_NE(form.find("&f2=33&f3="), std::string::npos) << form;
    EXPECT_EQ(form.substr(form.size() - 12), "&fg=&fh=&fi=") << form;
    const std::optional<SettingsValue> lastLogin = desktop.readSetting("lastLogin");
    ASSERT_TRUE(lastLogin.has_value());
    EXPECT_EQ(lastLogin->bytes, "ann@example.org");
}

namespace
{
constexpr int internetMenu = 2;
constexpr int registerScoreItem = 0;

// A best score an earlier run could not register, which this run offers through Register score
// from the start.
void startWithAnUnregisteredScore(DesktopSession& desktop, std::uint16_t serverPort)
{
    desktop.writeSetting("scoreServerHost", SettingsValue::ofString("127.0.0.1:" + std::to_string(serverPort)));
    desktop.writeSetting("unregisteredScore", SettingsValue::ofNumber(65));
    desktop.writeSetting("lastLogin", SettingsValue::ofString("ann@example.org"));
}

bool registrationDialogActive(DesktopSession& desktop)
{
    return activeWindowName(desktop) == "Register your score (65)\n";
}
}

// The server answers with an error page: the player is told that the score was not registered
// and why, and the dialog is there again for another try, which the next run would still offer.
TEST_F(DesktopProgram, ARefusedRegistrationSaysWhyAndLeavesTheDialogForAnotherTry)
{
    LoopbackHttpServer server({LoopbackHttpServer::errorPage("0")});
    startWithAnUnregisteredScore(desktop, server.port());
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, headlessFrames(introCycle)));
    chooseFromMenu(desktop, internetMenu, registerScoreItem);
    ASSERT_TRUE(waitUntil([&] { return registrationDialogActive(desktop); })) << activeWindowName(desktop);
    desktop.xdotool({"type", "--delay", "30", "secret"});
    desktop.keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return activeWindowName(desktop) == "Score not registered\n"; }, 2 * patience))
        << activeWindowName(desktop);
    desktop.keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return registrationDialogActive(desktop); })) << activeWindowName(desktop);
    desktop.keys({"Escape"});
    EXPECT_TRUE(waitUntil([&] { return activeWindowName(desktop) == "Sandolin\n"; })) << activeWindowName(desktop);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(desktop.readSetting("unregisteredScore"), SettingsValue::ofNumber(65));
}

// The server takes the form and never answers: meanwhile the dialog answers, and Cancel closes it
// long before the exchange's time-out (20 s) would have ended the wait.
TEST_F(DesktopProgram, CancelClosesTheRegistrationDialogWhileTheServerKeepsItWaiting)
{
    LoopbackHttpServer server({LoopbackHttpServer::silent()});
    startWithAnUnregisteredScore(desktop, server.port());
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, headlessFrames(introCycle)));
    chooseFromMenu(desktop, internetMenu, registerScoreItem);
    ASSERT_TRUE(waitUntil([&] { return registrationDialogActive(desktop); })) << activeWindowName(desktop);
    desktop.xdotool({"type", "--delay", "30", "secret"});
    desktop.keys({"Return"});
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }, 2 * patience)) << "the form reached the server";
    const auto cancelled = std::chrono::steady_clock::now();
    desktop.keys({"Escape"});
    EXPECT_TRUE(waitUntil([&] { return activeWindowName(desktop) == "Sandolin\n"; }, 10s)) << activeWindowName(desktop);
    const auto closedAfter =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
    std::printf("the dialog closed %lld ms after Cancel\n", static_cast<long long>(closedAfter.count()));
    // The game runs on: the intro still cycles.
    EXPECT_TRUE(showsOneOf(desktop, headlessFrames(introCycle)));
    EXPECT_EQ(desktop.readSetting("unregisteredScore"), SettingsValue::ofNumber(65));
}

TEST_F(DesktopProgram, AfterAPanelClickTheArrowKeysStillMoveTheBartender)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(showsOneOf(desktop, intro));
    ASSERT_TRUE(startPlaying(desktop));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    // "How to play", the first panel button: the information box, closed with Enter.
    desktop.clickAt(x + 480, y + height - frameHeight + 20);
    const auto informationShown = [&] {
        return !desktop.xdotool({"search", "--onlyvisible", "--name", "How to play"}).empty();
    };
    EXPECT_TRUE(waitUntil(informationShown));
    desktop.keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return !informationShown() && activeWindowName(desktop) == "Sandolin\n"; }));

    // The bartender stands at the right-hand ends of the counters, left of the taps; the
    // customers are far off at the other ends.
    const auto bartenderArea = [&] {
        const Picture frame = frameOf(desktop.clientArea());
        return frame.pixels.empty() ? Picture{} : frame.crop(290, 0, 90, 240);
    };
    const Picture before = bartenderArea();
    desktop.keys({"Down", "Down"}, 300ms);
    EXPECT_TRUE(waitUntil([&] {
        const Picture after = bartenderArea();
        return !after.pixels.empty() && after != before;
    }));
}

// Every game pixel as an exact block of scale x scale screen pixels.
void expectBlocks(const Picture& screen, int left, int top, int scale, const Picture& frame)
{
    int wrong = 0;
    for (int y = 0; y < frame.height && wrong < 10; ++y)
        for (int x = 0; x < frame.width && wrong < 10; ++x)
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (screen.at(left + x * scale + dx, top + y * scale + dy) != frame.at(x, y))
                    {
                        ADD_FAILURE() << "game pixel " << x << "," << y << " differs at scale " << scale;
                        ++wrong;
                    }
}

TEST(DesktopScale, WithADesktopScaleOfTwoEveryGamePixelIsATwoByTwoBlock)
{
    DesktopSession desktop(1600, 1000);
    ASSERT_TRUE(desktop.ready());
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram({"GDK_SCALE=2"}));
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_TRUE(waitUntil([&] { return desktop.windowGeometry(x, y, width, height) && width == 2 * 547; }))
        << width << " wide";
    const int top = y + height - 2 * frameHeight;
    Picture screen;
    Picture small;
    const bool matched = waitUntil([&] {
        screen = desktop.screenshot();
        small = Picture{frameWidth, frameHeight, {}};
        for (int row = 0; row < frameHeight; ++row)
            for (int column = 0; column < frameWidth; ++column)
                small.pixels.push_back(screen.at(x + 2 * column, top + 2 * row));
        return std::find(intro.begin(), intro.end(), small) != intro.end();
    });
    ASSERT_TRUE(matched) << "the intro at twice its size";
    expectBlocks(screen, x, top, 2, small);
}

TEST(DesktopScale, InFullScreenTheFrameIsDrawnAtTheLargestWholeScaleCentredWithThePanel)
{
    DesktopSession desktop(1280, 800);
    ASSERT_TRUE(desktop.ready());
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_TRUE(desktop.startProgram());
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    const int menuBar = height - frameHeight;

    // The window manager's maximize is the program's full-screen command.
    desktop.maximizeProgramWindow();
    ASSERT_TRUE(waitUntil([&] {
        return desktop.windowGeometry(x, y, width, height) && width == 1280 && height == 800;
    })) << "full screen";
    // Room for twice the frame beside the 127-pixel panel, and twice its height below the menu bar.
    const int scale = 2;
    const int left = x + (width - (scale * frameWidth + 127)) / 2;
    const int top = y + menuBar + (height - menuBar - scale * frameHeight) / 2;
    Picture screen;
    Picture small;
    const bool matched = waitUntil([&] {
        screen = desktop.screenshot();
        small = Picture{frameWidth, frameHeight, {}};
        for (int row = 0; row < frameHeight; ++row)
            for (int column = 0; column < frameWidth; ++column)
                small.pixels.push_back(screen.at(left + scale * column, top + scale * row));
        return std::find(intro.begin(), intro.end(), small) != intro.end();
    });
    EXPECT_TRUE(matched) << "the intro at scale " << scale;
    if (matched)
    {
        expectBlocks(screen, left, top, scale, small);
        EXPECT_EQ(screen.at(left - 1, top + 10), 0u) << "black around the frame";
        EXPECT_EQ(screen.at(left + 10, top - 1), 0u) << "black around the frame";
    }

    // Losing activation to another window leaves full screen: the window is back at its size.
    desktop.xdotool({"key", "alt+Tab"});
    ChildProcess other({"xmessage", "-center", "another window"}, {"DISPLAY=" + desktop.displayName()});
    EXPECT_TRUE(waitUntil([&] { return desktop.windowGeometry(x, y, width, height) && width == 547; }))
        << "back at its size, " << width << " wide";
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndEndsWithStatusOne)
{
    char pattern[] = "/tmp/sandolin-nodisplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0 && std::string(*entry).rfind("WAYLAND_DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    environment.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
    ChildProcess program({SANDOLIN_PROGRAM}, environment, root / "output");
    EXPECT_EQ(program.waitForExit(patience), 1);
    std::ifstream output(root / "output");
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
    EXPECT_FALSE(std::filesystem::exists(root / "config")) << "nothing written to the settings";
    std::filesystem::remove_all(root);
}
