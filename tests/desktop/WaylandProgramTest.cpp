#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "WaylandSession.h"

// The main scenarios of the desktop program on Wayland. The start-up wait for a released Enter
// asks the X server for the keyboard and so has nothing to ask here: on Wayland the program
// starts at once, which is accepted.
namespace
{
using namespace std::chrono_literals;

constexpr int frameWidth = 420;
constexpr int frameHeight = 263;
constexpr int panelWidth = 127;
const std::vector<std::uint32_t> introCycle{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};

bool showsOneOf(WaylandSession& wayland, const std::vector<Picture>& frames)
{
    return waitUntil([&] {
        return std::find(frames.begin(), frames.end(), wayland.frameArea(frameWidth, frameHeight)) != frames.end();
    });
}

// The menus by the pointer: a popup of the menu bar, then its n-th item. (On weston the
// keyboard's F10 opens no popup.)
void chooseFromMenu(WaylandSession& wayland, const std::vector<Picture>& intro, int barX, int item)
{
    const int barY = wayland.frameY() - 13;
    // The popup is open once the place of its items over the running intro shows none of the intro's
    // frames there (right of the pointer, which the compositor draws into the picture).
    const int popupX = barX + 25;
    const int popupHeight = 25 * (item + 1);
    wayland.desktop().clickAt(wayland.frameX() + barX, barY);
    waitUntil([&] {
        const Picture shown = wayland.frameArea(60, popupHeight, popupX, 0);
        return std::none_of(intro.begin(), intro.end(),
                            [&](const Picture& frame) { return frame.crop(popupX, 0, 60, popupHeight) == shown; });
    });
    wayland.desktop().clickAt(wayland.frameX() + barX + 20, barY + 25 + 25 * item);
    wayland.desktop().xdotool({"mousemove", "2", "790"});
}

// Where the menu bar's entries lie, from the frame's left edge.
constexpr int gameMenu = 20;
constexpr int languageMenu = 300;

class WaylandProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wayland.ready()) << "no weston on the virtual X server";
        ASSERT_FALSE(intro.front().pixels.empty());
        ASSERT_TRUE(wayland.startProgram(intro)) << "the intro on the screen";
    }

    const std::vector<Picture> intro = headlessFrames(introCycle);
    WaylandSession wayland;
};
}

TEST_F(WaylandProgram, ShowsTheIntroAsTheHeadlessProgramDrawsItAndStartsWithSpace)
{
    EXPECT_TRUE(showsOneOf(wayland, intro));
    const Picture bar = headlessFrames({60}, "20 tap space\n").front().crop(0, 240, frameWidth, 23);
    wayland.desktop().keys({"space"});
    EXPECT_TRUE(waitUntil([&] { return wayland.frameArea(frameWidth, 23, 0, 240) == bar; }));
}

TEST_F(WaylandProgram, TheLanguageChosenFromTheMenuIsKeptAndQuitStoresThePlayTime)
{
    const Picture englishPanel = wayland.frameArea(panelWidth, frameHeight, frameWidth);
    chooseFromMenu(wayland, intro, languageMenu, 2);
    EXPECT_TRUE(waitUntil([&] { return wayland.frameArea(panelWidth, frameHeight, frameWidth) != englishPanel; }));
    ASSERT_TRUE(waitUntil([&] { return wayland.desktop().readSetting("language").has_value(); }));
    EXPECT_EQ(wayland.desktop().readSetting("language")->number, 2u);

    chooseFromMenu(wayland, intro, gameMenu, 2);
    EXPECT_EQ(wayland.program().waitForExit(patience), 0);
    EXPECT_TRUE(wayland.desktop().readSetting("time").has_value()) << "the play time is written at exit";
}

TEST_F(WaylandProgram, LeavingFullScreenBringsBackTheWindowsSizeAndItsPanel)
{
    const int x = wayland.frameX();
    const int y = wayland.frameY();
    const Picture panel = wayland.frameArea(panelWidth, frameHeight, frameWidth);
    // A double click on the caption maximizes the window, which is the program's full screen.
    wayland.desktop().xdotool({"mousemove", std::to_string(x + 250), std::to_string(y - 46), "click", "--repeat", "2",
                               "--delay", "100", "1"});
    int shownX = 0, shownY = 0;
    EXPECT_TRUE(waitUntil([&] { return !wayland.findFrame(intro, shownX, shownY); }))
        << "the frame is drawn larger in full screen";

    // Another window takes the focus: the program leaves full screen, and is back at its size.
    {
        ChildProcess other = wayland.startClient({"weston-terminal"});
        // The other window holds the focus for a while, covering the program's: the interval is
        // the scenario (the program's frame cannot be looked for while it is covered).
        pause(2s);
    }
    ASSERT_TRUE(waitUntil([&] { return wayland.findFrame(intro, shownX, shownY); }))
        << "the frame at its own size again";
    Picture screen;
    const auto noMargins = [&] {
        if (!wayland.findFrame(intro, shownX, shownY))
            return false;
        screen = wayland.desktop().screenshot();
        return screen.at(shownX + frameWidth + panelWidth + 3, shownY + 100) != 0u &&
               screen.at(shownX + 100, shownY + frameHeight + 3) != 0u;
    };
    EXPECT_TRUE(waitUntil(noMargins)) << "no black margin on the right or below";
    // Back in front, the panel is drawn as it was.
    wayland.desktop().clickAt(shownX + 100, shownY + 100);
    EXPECT_TRUE(waitUntil([&] { return wayland.frameArea(panelWidth, frameHeight, frameWidth) == panel; }));
}

// Weston offers no maximize button: F11 is the way into full screen.
TEST_F(WaylandProgram, F11EntersFullScreen)
{
    int shownX = 0, shownY = 0;
    ASSERT_TRUE(wayland.findFrame(intro, shownX, shownY));
    // The keys go to the window the pointer last clicked.
    wayland.desktop().clickAt(shownX + 100, shownY + 100);
    wayland.desktop().keys({"F11"});
    EXPECT_TRUE(waitUntil([&] { return !wayland.findFrame(intro, shownX, shownY); }))
        << "the frame is drawn larger in full screen";
}
