#include <gtest/gtest.h>

#include "DesktopSession.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace
{
using namespace std::chrono_literals;

constexpr int frameWidth = 420;
constexpr int frameHeight = 263;

// The frame on the screen where the window showed it before a menu or dialog opened (the program's
// popups are windows of the same name, so the window is not looked up again).
class FrameOnScreen
{
public:
    bool find(DesktopSession& desktop)
    {
        int width = 0, height = 0;
        if (!desktop.windowGeometry(left, top, width, height))
            return false;
        top += height - frameHeight;
        return true;
    }
    Picture part(DesktopSession& desktop, int x, int y, int width, int height) const
    {
        return desktop.screenshot().crop(left + x, top + y, width, height);
    }
    // The left part of the counters, where the customers come in, beside the language menu's popup.
    Picture counters(DesktopSession& desktop) const { return part(desktop, 0, 0, 250, 240); }
    Picture lives(DesktopSession& desktop) const { return part(desktop, 215, 240, 100, 23); }

private:
    int left = 0;
    int top = 0;
};

Picture frameOf(const Picture& client)
{
    return client.width >= frameWidth && client.height >= frameHeight ? client.crop(0, 0, frameWidth, frameHeight)
                                                                      : Picture{};
}

// The intro running in its repeating frames takes the space bar; the play scene is there once its
// score and lives bar is shown.
bool startPlaying(DesktopSession& desktop)
{
    static const std::vector<Picture> intro = headlessFrames({60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71});
    static const Picture playBar = headlessFrames({60}, "20 tap space\n").front().crop(0, 240, frameWidth, 23);
    if (!desktop.startProgram())
        return false;
    if (!waitUntil([&] { return std::find(intro.begin(), intro.end(), frameOf(desktop.clientArea())) != intro.end(); }))
        return false;
    desktop.keys({"space"});
    return waitUntil([&] {
        const Picture frame = frameOf(desktop.clientArea());
        return !frame.pixels.empty() && frame.crop(0, 240, frameWidth, 23) == playBar;
    });
}

// One glass on the bartender's counter: the space bar held for a moment, then released, at a
// user's pace (the hold and the gap are real intervals, nothing to wait for).
void serve(DesktopSession& desktop)
{
    desktop.xdotool({"keydown", "space"});
    pause(80ms);
    desktop.xdotool({"keyup", "space"});
    pause(100ms);
}
}

TEST(DesktopModal, AnOpenMenuHoldsThePlayAndWhatIsPressedInItStaysThere)
{
    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready());
    const Picture allLives = headlessFrames({60}, "20 tap space\n").front().crop(215, 240, 100, 23);
    ASSERT_TRUE(startPlaying(desktop));
    FrameOnScreen frame;
    ASSERT_TRUE(frame.find(desktop));
    ASSERT_EQ(frame.lives(desktop), allLives);

    // Glasses on two counters, and level 1 has one customer: at least one glass falls off its
    // counter within a few seconds of play, and costs a life.
    serve(desktop);
    desktop.keys({"Down"}, 100ms);
    serve(desktop);
    // The language menu, the last one: F10 opens the first, the right arrow walks over the blank.
    desktop.keys({"F10", "Right", "Right", "Right", "Right"}, 100ms);
    const Picture opened = frame.counters(desktop);
    // The interval under test: five seconds of an open menu, in which the game must not move.
    pause(5s);
    EXPECT_EQ(frame.counters(desktop), opened) << "no tick while the menu is open";
    EXPECT_EQ(frame.lives(desktop), allLives) << "no glass fell while the menu was open";
    desktop.keys({"Escape", "Escape"}, 100ms);
    EXPECT_EQ(frame.lives(desktop), allLives) << "nor when it closed";
    EXPECT_TRUE(waitUntil([&] { return frame.counters(desktop) != opened; }))
        << "the game goes on once the menu is closed";
}

TEST(DesktopModal, AKeyHeldWhenADialogOpensDoesNotActInItUntilReleased)
{
    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready());
    ASSERT_TRUE(startPlaying(desktop));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    // Enter held (as the space is when serving) while "How to play" opens the information box:
    // the held key and its repeats must not press the box's default button.
    // How long the key is held is the thing under test: down a moment before the click, and on
    // for a second and more of its repeats once the box is shown; a box that the release would
    // close is given half a second to close.
    desktop.xdotool({"keydown", "Return"});
    pause(300ms);
    desktop.clickAt(x + 480, y + height - frameHeight + 20);
    const auto informationBoxShown = [&] {
        return !desktop.xdotool({"search", "--onlyvisible", "--name", "How to play"}).empty();
    };
    ASSERT_TRUE(waitUntil(informationBoxShown)) << "the box opens while Enter is held";
    pause(1500ms);
    EXPECT_TRUE(informationBoxShown()) << "open while Enter is held";
    desktop.xdotool({"keyup", "Return"});
    pause(500ms);
    EXPECT_TRUE(informationBoxShown()) << "its release does not press OK either";
    // A fresh press does.
    desktop.keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return !informationBoxShown(); }));
}

// "How to play" on the title screen closed with Enter, which stays down a moment and repeats:
// what is still down when the box closes was pressed in it, and does not start a game.
TEST(DesktopModal, AKeyStillDownWhenADialogClosesDoesNotActInTheGame)
{
    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready());
    static const std::vector<Picture> intro = headlessFrames({60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71});
    const auto showsIntro = [&] {
        return std::find(intro.begin(), intro.end(), frameOf(desktop.clientArea())) != intro.end();
    };
    ASSERT_TRUE(desktop.startProgram());
    ASSERT_TRUE(waitUntil(showsIntro));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    desktop.clickAt(x + 480, y + height - frameHeight + 20);
    const auto informationBoxShown = [&] {
        return !desktop.xdotool({"search", "--onlyvisible", "--name", "How to play"}).empty();
    };
    ASSERT_TRUE(waitUntil(informationBoxShown));
    desktop.xdotool({"keydown", "Return"});
    EXPECT_TRUE(waitUntil([&] { return !informationBoxShown(); })) << "Enter closes the box";
    // How long the key stays down after the box closed is the thing under test: a second of its
    // repeats reaching the game's window.
    pause(std::chrono::milliseconds(1000));
    desktop.xdotool({"keyup", "Return"});
    pause(std::chrono::milliseconds(300));
    EXPECT_TRUE(showsIntro()) << "the Enter that closed the box starts no game";
    desktop.keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return !showsIntro(); })) << "a fresh press does";
}

// At twice the desktop's scale a 1280 x 800 screen is 640 x 400 to the window, too small for it
// at its place (100, 100): it moves up and left until its frame, borders and caption included,
// lies within the screen.
TEST(DesktopPlacement, WithADesktopScaleOfTwoOnASmallScreenTheWindowFitsTheScreen)
{
    DesktopSession desktop(1280, 800);
    ASSERT_TRUE(desktop.ready());
    ASSERT_TRUE(desktop.startProgram({"GDK_SCALE=2"}));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(desktop.windowGeometry(x, y, width, height));
    EXPECT_EQ(width, 2 * 547);
    // The window manager's frame around the window: left, right, top, bottom.
    const std::string window = desktop.xdotool({"search", "--onlyvisible", "--name", "^Sandolin$"});
    ChildProcess query(
        {"xprop", "-display", desktop.displayName(), "-id", window.substr(0, window.find('\n')), "_NET_FRAME_EXTENTS"},
        {}, desktop.home() / "extents");
    query.waitForExit(patience);
    std::ifstream answer(desktop.home() / "extents");
    std::string line;
    std::getline(answer, line);
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom),
              4)
        << line;
    EXPECT_GE(x - left, 0);
    EXPECT_GE(y - top, 0);
    EXPECT_LE(x + width + right, 1280);
    EXPECT_LE(y + height + bottom, 800) << "the bottom of the window's frame on the screen";
}
