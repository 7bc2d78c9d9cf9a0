#include <gtest/gtest.h>

#include "DesktopSession.h"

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

bool startPlaying(DesktopSession& desktop)
{
    if (!desktop.startProgram())
        return false;
    pause(3s);
    desktop.keys({ "space" });
    pause(1500ms);
    return true;
}

// One glass on the bartender's counter: the space bar held for a moment, then released.
void serve(DesktopSession& desktop)
{
    desktop.xdotool({ "keydown", "space" });
    pause(80ms);
    desktop.xdotool({ "keyup", "space" });
    pause(100ms);
}
}

TEST(DesktopModal, AnOpenMenuHoldsThePlayAndWhatIsPressedInItStaysThere)
{
    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready());
    const Picture allLives = headlessFrames({ 60 }, "20 tap space\n").front().crop(215, 240, 100, 23);
    ASSERT_TRUE(startPlaying(desktop));
    FrameOnScreen frame;
    ASSERT_TRUE(frame.find(desktop));
    ASSERT_EQ(frame.lives(desktop), allLives);

    // Glasses on two counters, and level 1 has one customer: at least one glass falls off its
    // counter within a few seconds of play, and costs a life.
    serve(desktop);
    desktop.keys({ "Down" }, 100ms);
    serve(desktop);
    // The language menu, the last one: F10 opens the first, the right arrow walks over the blank.
    desktop.keys({ "F10", "Right", "Right", "Right", "Right" }, 100ms);
    const Picture opened = frame.counters(desktop);
    pause(5s);
    EXPECT_EQ(frame.counters(desktop), opened) << "no tick while the menu is open";
    EXPECT_EQ(frame.lives(desktop), allLives) << "no glass fell while the menu was open";
    desktop.keys({ "Escape", "Escape" }, 100ms);
    EXPECT_EQ(frame.lives(desktop), allLives) << "nor when it closed";
    pause(500ms);
    EXPECT_NE(frame.counters(desktop), opened) << "the game goes on once the menu is closed";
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
    desktop.xdotool({ "keydown", "Return" });
    pause(300ms);
    desktop.clickAt(x + 480, y + height - frameHeight + 20);
    pause(1500ms);
    const auto informationBoxShown = [&] {
        return !desktop.xdotool({ "search", "--onlyvisible", "--name", "How to play" }).empty();
    };
    EXPECT_TRUE(informationBoxShown()) << "open while Enter is held";
    desktop.xdotool({ "keyup", "Return" });
    pause(500ms);
    EXPECT_TRUE(informationBoxShown()) << "its release does not press OK either";
    // A fresh press does.
    desktop.keys({ "Return" }, 800ms);
    EXPECT_FALSE(informationBoxShown());
}
