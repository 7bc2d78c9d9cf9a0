#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <set>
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
const std::vector<std::uint32_t> introCycle{ 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71 };

Picture frameOf(const Picture& client)
{
    return client.width >= frameWidth && client.height >= frameHeight ? client.crop(0, 0, frameWidth, frameHeight)
                                                                        : Picture{};
}

// Screenshots until one shows one of the frames (a screenshot may fall between two paints).
bool showsOneOf(DesktopSession& desktop, const std::vector<Picture>& frames)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const Picture shown = frameOf(desktop.clientArea());
        if (std::find(frames.begin(), frames.end(), shown) != frames.end())
            return true;
        pause(50ms);
    }
    return false;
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

// F10 opens the menu bar at "Game"; the right arrow walks to the n-th menu, the down arrow to its
// n-th item.
void chooseFromMenu(DesktopSession& desktop, int menu, int item)
{
    std::vector<std::string> keys{ "F10" };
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
    void SetUp() override
    {
        ASSERT_TRUE(desktop.ready()) << "no virtual X server";
    }

    DesktopSession desktop;
};
}

TEST_F(DesktopProgram, ShowsTheIntroAsTheHeadlessProgramDrawsItAndStartsWithSpace)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    ASSERT_FALSE(intro.front().pixels.empty());
    ASSERT_TRUE(desktop.startProgram());
    pause(3s);

    const Picture client = desktop.clientArea();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    EXPECT_EQ(width, 547);
    EXPECT_GT(height, frameHeight) << "a menu bar above the client area";
    EXPECT_TRUE(showsOneOf(desktop, intro));

    // The play scene's score and lives bar at the bottom of the frame.
    const Picture play = headlessFrames({ 60 }, "20 tap space\n").front();
    const Picture bar = play.crop(0, 240, frameWidth, 23);
    desktop.keys({ "space" });
    pause(1500ms);
    EXPECT_EQ(frameOf(desktop.clientArea()).crop(0, 240, frameWidth, 23), bar);
}

TEST_F(DesktopProgram, StartedWithEnterHeldItWaitsForItsReleaseAndDoesNotTakeItAsTheStartKey)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    desktop.xdotool({ "keydown", "Return" });
    EXPECT_FALSE(desktop.startProgram({}, 2s)) << "no window while Enter is held";
    desktop.xdotool({ "keyup", "Return" });
    int x = 0, y = 0, width = 0, height = 0;
    for (int waited = 0; waited < 100 && !desktop.windowGeometry(x, y, width, height); ++waited)
        pause(50ms);
    EXPECT_EQ(width, 547);
    pause(3s);
    EXPECT_TRUE(showsOneOf(desktop, intro)) << "still the intro";
}

TEST_F(DesktopProgram, LanguageChosenWithTheKeyboardChangesThePanelAndIsKeptForTheNextStart)
{
    ASSERT_TRUE(desktop.startProgram());
    pause(1s);
    const Picture englishPanel = desktop.clientArea().crop(frameWidth, 0, 127, frameHeight);
    chooseFromMenu(desktop, languageMenu, 2);
    pause(800ms);
    const Picture germanPanel = desktop.clientArea().crop(frameWidth, 0, 127, frameHeight);
    EXPECT_NE(germanPanel, englishPanel);
    ASSERT_TRUE(desktop.readSetting("language").has_value());
    EXPECT_EQ(desktop.readSetting("language")->number, 2u);

    desktop.program().kill();
    ASSERT_TRUE(desktop.startProgram());
    pause(1s);
    EXPECT_EQ(desktop.clientArea().crop(frameWidth, 0, 127, frameHeight), germanPanel);
}

TEST_F(DesktopProgram, QuitFromTheMenuEndsWithStatusZeroAndStoresThePlayTime)
{
    desktop.writeSetting("time", SettingsValue::ofNumber(123456));
    ASSERT_TRUE(desktop.startProgram());
    pause(3s);
    desktop.keys({ "space" });
    pause(2s);
    const std::filesystem::path values = desktop.home() / "config" / "brimlo" / "Sandolin" / "values";
    const auto beforeQuit = std::filesystem::last_write_time(values);
    pause(1100ms);
    chooseFromMenu(desktop, gameMenu, 2);
    EXPECT_EQ(desktop.program().waitForExit(10s), 0);
    EXPECT_GT(std::filesystem::last_write_time(values), beforeQuit) << "the play time is written at exit";
    const std::optional<SettingsValue> time = desktop.readSetting("time");
    ASSERT_TRUE(time.has_value());
    EXPECT_GE(time->number, 123456u);
}

TEST_F(DesktopProgram, ClosingTheWindowEndsTheProgramAsQuitDoes)
{
    desktop.writeSetting("time", SettingsValue::ofNumber(123456));
    ASSERT_TRUE(desktop.startProgram());
    pause(1s);
    const std::filesystem::path values = desktop.home() / "config" / "brimlo" / "Sandolin" / "values";
    const auto beforeClose = std::filesystem::last_write_time(values);
    pause(1100ms);
    // The window manager's close, as its close button gives it.
    desktop.keys({ "alt+F4" });
    EXPECT_EQ(desktop.program().waitForExit(10s), 0);
    EXPECT_GT(std::filesystem::last_write_time(values), beforeClose) << "the play time is written at exit";
}

TEST_F(DesktopProgram, PlaysTheSongAndTheEffectsAndIsSilentWithBothSwitchedOff)
{
    ASSERT_TRUE(desktop.startProgram());
    pause(4s);
    const std::vector<float> intro = desktop.recordedSound();
    ASSERT_GT(intro.size(), 44100u * 2);
    EXPECT_GT(loudestStretch(intro, 0), 0.02) << "the song and the jingle of the opening bottle";
    EXPECT_LT(peakOf(intro, 0), 1.0f) << "the mix stays below full scale";

    // Music off: the intro has no more effects of its own, so nothing sounds.
    chooseFromMenu(desktop, settingsMenu, 0);
    pause(1s);
    const std::size_t musicOff = desktop.recordedSound().size() / 2;
    pause(1500ms);
    EXPECT_EQ(peakOf(desktop.recordedSound(), musicOff), 0.0f) << "the song stopped";

    // A served glass slides away with its effect.
    desktop.keys({ "space" }, 1500ms);
    const std::size_t serving = desktop.recordedSound().size() / 2;
    desktop.xdotool({ "keydown", "space" });
    pause(200ms);
    desktop.xdotool({ "keyup", "space" });
    pause(1500ms);
    EXPECT_GT(loudestStretch(desktop.recordedSound(), serving), 0.02) << "the sliding glass";

    // Effects off as well: the next glass slides, and falls, in silence.
    chooseFromMenu(desktop, settingsMenu, 1);
    pause(1500ms);
    const std::size_t bothOff = desktop.recordedSound().size() / 2;
    desktop.xdotool({ "keydown", "space" });
    pause(200ms);
    desktop.xdotool({ "keyup", "space" });
    pause(4s);
    const std::vector<float> silent = desktop.recordedSound();
    ASSERT_GT(silent.size() / 2, bothOff + 44100);
    EXPECT_EQ(peakOf(silent, bothOff), 0.0f);
}

TEST_F(DesktopProgram, RegistersABestScoreThroughTheDialogsWithTheLoopbackServer)
{
    LoopbackHttpServer server({ LoopbackHttpServer::answer("0") });
    desktop.writeSetting("scoreServerHost", SettingsValue::ofString("127.0.0.1:" + std::to_string(server.port())));
    ASSERT_TRUE(desktop.startProgram());
    pause(3s);
    desktop.keys({ "space" });
    // Glass after glass down the top counter: some customers are served, the rest of the
    // glasses fall, and the game ends with a best score, which the program offers to register.
    bool prompted = false;
    for (int glass = 0; glass < 60 && !prompted; ++glass)
    {
        desktop.xdotool({ "keydown", "space" });
        pause(80ms);
        desktop.xdotool({ "keyup", "space" });
        pause(1500ms);
        const std::string active = desktop.xdotool({ "getactivewindow", "getwindowname" });
        prompted = !active.empty() && active != "Sandolin\n";
    }
    ASSERT_TRUE(prompted) << "the yes/no prompt for the new best score";
    // Yes; then the registration dialog with the user name entry focused.
    desktop.keys({ "Return" }, 1s);
    desktop.xdotool({ "type", "--delay", "30", "ann@example.org" });
    desktop.keys({ "Tab" });
    desktop.xdotool({ "type", "--delay", "30", "secret" });
    desktop.keys({ "Return" });
    // The speed count and the request; then the success message box, answered with Cancel.
    for (int waited = 0; waited < 200 && server.requests().empty(); ++waited)
        pause(100ms);
    pause(1500ms);
    desktop.keys({ "Escape" });
    pause(500ms);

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

TEST_F(DesktopProgram, AfterAPanelClickTheArrowKeysStillMoveTheBartender)
{
    ASSERT_TRUE(desktop.startProgram());
    pause(3s);
    desktop.keys({ "space" });
    pause(1500ms);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    // "How to play", the first panel button: the information box, closed with Enter.
    desktop.clickAt(x + 480, y + height - frameHeight + 20);
    pause(1s);
    EXPECT_EQ(desktop.xdotool({ "search", "--onlyvisible", "--name", "How to play" }).empty(), false);
    desktop.keys({ "Return" });
    pause(800ms);

    // The bartender stands at the right-hand ends of the counters, left of the taps; the
    // customers are far off at the other ends.
    const Picture before = frameOf(desktop.clientArea()).crop(290, 0, 90, 240);
    desktop.keys({ "Down", "Down" }, 300ms);
    pause(300ms);
    const Picture after = frameOf(desktop.clientArea()).crop(290, 0, 90, 240);
    EXPECT_NE(after, before);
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
    ASSERT_TRUE(desktop.startProgram({ "GDK_SCALE=2" }));
    pause(3s);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    EXPECT_EQ(width, 2 * 547);
    const int top = y + height - 2 * frameHeight;
    bool matched = false;
    for (int attempt = 0; attempt < 20 && !matched; ++attempt)
    {
        const Picture screen = desktop.screenshot();
        const Picture small = [&] {
            Picture picture{ frameWidth, frameHeight, {} };
            for (int row = 0; row < frameHeight; ++row)
                for (int column = 0; column < frameWidth; ++column)
                    picture.pixels.push_back(screen.at(x + 2 * column, top + 2 * row));
            return picture;
        }();
        if (std::find(intro.begin(), intro.end(), small) == intro.end())
            continue;
        matched = true;
        expectBlocks(screen, x, top, 2, small);
    }
    EXPECT_TRUE(matched) << "the intro at twice its size";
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
    pause(3s);
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    ASSERT_EQ(width, 1280) << "full screen";
    ASSERT_EQ(height, 800);
    // Room for twice the frame beside the 127-pixel panel, and twice its height below the menu bar.
    const int scale = 2;
    const int left = x + (width - (scale * frameWidth + 127)) / 2;
    const int top = y + menuBar + (height - menuBar - scale * frameHeight) / 2;
    bool matched = false;
    for (int attempt = 0; attempt < 20 && !matched; ++attempt)
    {
        const Picture screen = desktop.screenshot();
        Picture small{ frameWidth, frameHeight, {} };
        for (int row = 0; row < frameHeight; ++row)
            for (int column = 0; column < frameWidth; ++column)
                small.pixels.push_back(screen.at(left + scale * column, top + scale * row));
        if (std::find(intro.begin(), intro.end(), small) == intro.end())
        {
            pause(50ms);
            continue;
        }
        matched = true;
        expectBlocks(screen, left, top, scale, small);
        EXPECT_EQ(screen.at(left - 1, top + 10), 0u) << "black around the frame";
        EXPECT_EQ(screen.at(left + 10, top - 1), 0u) << "black around the frame";
    }
    EXPECT_TRUE(matched) << "the intro at scale " << scale;

    // Losing activation to another window leaves full screen: the window is back at its size.
    desktop.xdotool({ "key", "alt+Tab" });
    ChildProcess other({ "xmessage", "-center", "another window" }, { "DISPLAY=" + desktop.displayName() });
    pause(2s);
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    EXPECT_EQ(width, 547);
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
    ChildProcess program({ SANDOLIN_PROGRAM }, environment, root / "output");
    EXPECT_EQ(program.waitForExit(10s), 1);
    std::ifstream output(root / "output");
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
    EXPECT_FALSE(std::filesystem::exists(root / "config")) << "nothing written to the settings";
    std::filesystem::remove_all(root);
}
