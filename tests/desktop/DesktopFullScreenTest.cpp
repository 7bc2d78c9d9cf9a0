// Full screen on an X11 desktop by the keys players expect of games, and the window's own size and
// place around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DesktopSession.h"

namespace
{
constexpr int frameWidth = 420;
constexpr int frameHeight = 263;
const std::vector<std::uint32_t> introCycle{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

Geometry geometryOf(DesktopSession& desktop)
{
    Geometry geometry;
    desktop.windowGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
    return geometry;
}

std::string describe(const Geometry& g)
{
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
           std::to_string(g.y);
}

std::string programWindow(DesktopSession& desktop)
{
    std::string found = desktop.xdotool({"search", "--onlyvisible", "--name", "^Sandolin$"});
    return found.substr(0, found.find('\n'));
}
}

TEST(DesktopFullScreen, F11EntersEscapeLeavesAndTheWindowComesBackWhereItWasMoved)
{
    DesktopSession desktop(1280, 800);
    ASSERT_TRUE(desktop.ready());
    ASSERT_TRUE(desktop.startProgram());
    const Geometry created = geometryOf(desktop);
    // The player has moved the window before going full screen.
    desktop.xdotool({"windowmove", programWindow(desktop), "300", "200"});
    Geometry moved;
    ASSERT_TRUE(waitUntil([&] {
        moved = geometryOf(desktop);
        return moved.x != created.x || moved.y != created.y;
    })) << "the window moves";

    const auto fullScreen = [&] {
        const Geometry now = geometryOf(desktop);
        return now.width == 1280 && now.height == 800;
    };
    const auto backAsMoved = [&] { return geometryOf(desktop) == moved; };
    const struct
    {
        const char* enter;
        const char* leave;
    } switches[] = {{"F11", "Escape"}, {"F11", "F11"}, {"alt+Return", "Escape"}};
    for (const auto& keys : switches)
    {
        desktop.keys({keys.enter});
        EXPECT_TRUE(waitUntil(fullScreen)) << keys.enter << " enters full screen";
        desktop.keys({keys.leave});
        EXPECT_TRUE(waitUntil(backAsMoved))
            << keys.leave << " leaves it, back at " << describe(moved) << ", not " << describe(geometryOf(desktop));
    }
    // Alt+Enter is the switch's, not the intro's start key.
    const std::vector<Picture> intro = headlessFrames(introCycle);
    EXPECT_TRUE(waitUntil([&] {
        const Picture client = desktop.clientArea();
        return client.width >= frameWidth && client.height >= frameHeight &&
               std::find(intro.begin(), intro.end(), client.crop(0, 0, frameWidth, frameHeight)) != intro.end();
    })) << "still the intro";
}

// The window has no border to size it by; a window manager that sizes it all the same gets it
// back at its size, so that it never shows the picture in a corner of a black frame.
TEST(DesktopFullScreen, AWindowSizedByTheWindowManagerTakesBackItsOwnSize)
{
    DesktopSession desktop(1280, 800);
    ASSERT_TRUE(desktop.ready());
    ASSERT_TRUE(desktop.startProgram());
    const Geometry own = geometryOf(desktop);
    desktop.xdotool({"windowsize", programWindow(desktop), "900", "640"});
    EXPECT_TRUE(waitUntil([&] {
        const Geometry now = geometryOf(desktop);
        return now.width == own.width && now.height == own.height;
    })) << "back at "
        << describe(own) << ", not " << describe(geometryOf(desktop));
}
