// The game window on high-DPI screens: the picture, the panel and the window at the screen's
// factor, the picture enlarged without blur, and a change of DPI while the game runs.

#include <gtest/gtest.h>

#include "backends/headless/HeadlessButtonHost.h"
#include "backends/headless/HeadlessWindow.h"
#include "gfx/FrameBuffer.h"
#include "platform/InputState.h"
#include "platform/KeySource.h"
#include "platform/Service.h"
#include "ui/BarButton.h"
#include "ui/GameWindow.h"

namespace
{
// The services are declared before the window, so they are still installed when it is destroyed.
class GameWindowScaleTest : public testing::Test
{
protected:
    HeadlessWindow host;
    HeadlessButtonHost buttons;
    ScopedService<WindowHost> hostService{host};
    ScopedService<ButtonHost> buttonService{buttons};
    std::unique_ptr<GameWindow> window;
    InputState input;

    // The DPI is set before the window exists, so it is created at that scale. At 96 DPI the
    // panel, 125 wide at x 422, makes a client area 547 wide, and the buttons, 37 and 47 high,
    // start at y 2 and 39.
    void create(int dpi)
    {
        host.setDotsPerInch(dpi);
        window = std::make_unique<GameWindow>("Sandolin");
        window->attachInput(&input);
        window->setFrameBufferSize(420, 263);
        window->buttonBar().configure(422, 2, 125);
        window->buttonBar().addButton(new BarButton("[bgrp_gamerules]", 40002), 37);
        window->buttonBar().addButton(new BarButton("[bgrp_compoinfo]", 40030), 47);
        window->create();
        FrameBuffer& frame = FrameBuffer::instance();
        // Each pixel holds its own index under an opaque alpha, so a colour on the screen tells
        // which frame pixel it came from. The 420 * 263 = 110460 indexes fit into the 24 colour
        // bits without repeats.
        for (std::int32_t i = 0; i < frame.pixelCount; ++i)
            frame.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
        pass();
    }
    // Messages are handled first, so the picture is presented at the size and mode they lead to.
    void pass()
    {
        window->pumpMessages();
        window->present();
    }
    // Here x and y count output pixels of the client area, after scaling; framePixel() takes
    // positions in the unscaled picture.
    std::uint32_t shown(int x, int y) const { return host.clientPixels()[y * host.clientSize().width + x]; }
    static std::uint32_t framePixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 420 + x); }
};

TEST_F(GameWindowScaleTest, At96DpiEverythingIsAsItWas)
{
    create(96);
    EXPECT_EQ(host.clientSize().width, 547);
    EXPECT_EQ(host.clientSize().height, 263);
    EXPECT_EQ(host.outerSize().width, 553);
    EXPECT_EQ(shown(419, 262), framePixel(419, 262));
    EXPECT_EQ(buttons.buttons()[1]->y, 39);
}

TEST_F(GameWindowScaleTest, At192DpiThePictureIsReplicatedTwiceAndThePanelAndWindowAreDoubled)
{
    create(192);
    EXPECT_EQ(host.clientSize().width, 1094);
    EXPECT_EQ(host.clientSize().height, 526);
    // The window frame keeps its width; the doubling applies to the client area.
    EXPECT_EQ(host.outerSize().width, 1094 + GameWindow::frameWidth);
    EXPECT_EQ(host.windowX(), 100);
    // Each frame pixel becomes a block of 2 by 2, so 838 and 839 both come from column 419.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {838, 524}, {839, 525}, {201, 100}})
        EXPECT_EQ(shown(x, y), framePixel(x / 2, y / 2)) << x << ", " << y;
    ASSERT_EQ(buttons.buttons().size(), 2u);
    const HeadlessButtonHost::Button& first = *buttons.buttons()[0];
    const HeadlessButtonHost::Button& second = *buttons.buttons()[1];
    // The panel's own numbers, 422, 2, 125 and 37, each doubled.
    EXPECT_EQ(first.x, 844);
    EXPECT_EQ(first.y, 4);
    EXPECT_EQ(first.width, 250);
    EXPECT_EQ(first.height, 74);
    EXPECT_EQ(second.y, first.y + first.height) << "the buttons still meet";

    // The pointer reports frame pixels.
    host.queue([](WindowEvents& events) { events.pointerMoved(201, 101, 0); });
    pass();
    // 201 / 2 and 101 / 2, rounded down.
    EXPECT_EQ(input.pointerController.pointerX, 100);
    EXPECT_EQ(input.pointerController.pointerY, 50);
}

TEST_F(GameWindowScaleTest, At150DpiPixelsStayExactInsideAndTheButtonsMeet)
{
    create(144);
    // 547 * 1.5 is 820.5 and 263 * 1.5 is 394.5; both are rounded up.
    EXPECT_EQ(host.clientSize().width, 821);
    EXPECT_EQ(host.clientSize().height, 395);
    // Output pixel 0 lies inside frame pixel 0, output 2 inside frame pixel 1; output 1 is a blend.
    EXPECT_EQ(shown(0, 0), framePixel(0, 0));
    EXPECT_EQ(shown(2, 2), framePixel(1, 1));
    // Output pixel 3 covers 2.0 to 2.67 in frame pixels, so it lies wholly inside frame pixel 2.
    EXPECT_EQ(shown(3, 3), framePixel(2, 2));
    const HeadlessButtonHost::Button& first = *buttons.buttons()[0];
    EXPECT_EQ(first.x, 633);
    // A height of 37 scales to 55.5, so rounding places and heights separately could leave a gap
    // or an overlap of one pixel.
    EXPECT_EQ(buttons.buttons()[1]->y, first.y + first.height);
}

TEST_F(GameWindowScaleTest, MovingToAScreenOfAnotherDpiRescalesWhereTheSystemSuggests)
{
    create(96);
    // The host's DPI changes first; the message then brings the same DPI with a suggested
    // position, and the window must take up both.
    host.setDotsPerInch(192);
    host.queue([](WindowEvents& events) { events.dpiChanged(192, 300, 200); });
    pass();
    EXPECT_EQ(host.windowX(), 300);
    EXPECT_EQ(host.windowY(), 200);
    EXPECT_EQ(host.clientSize().width, 1094);
    EXPECT_EQ(shown(839, 525), framePixel(419, 262));
    EXPECT_EQ(buttons.buttons()[0]->x, 844);

    // In full screen the 640 x 480 mode is the enlargement: the picture is shown 1:1 there, and
    // at the screen's scale again after it.
    host.queue([](WindowEvents& events) { events.maximizeClicked(); });
    pass();
    ASSERT_TRUE(window->isFullscreen());
    // The panel also drops its scale in this mode: its x is the plain 422 plus the picture's
    // offset.
    EXPECT_EQ(buttons.buttons()[0]->x, 422 + window->imageX());
    host.queue([](WindowEvents& events) { events.maximizeClicked(); });
    pass();
    EXPECT_EQ(host.clientSize().width, 1094);
    EXPECT_EQ(host.windowX(), 300) << "back where it was";
    EXPECT_EQ(buttons.buttons()[0]->x, 844);
}

TEST_F(GameWindowScaleTest, WithoutAModeSwitchThePanelKeepsTheScreensScaleBesideTheLargerPicture)
{
    host.setDesktop({2000, 1200});
    host.refuseModeChanges(true);
    create(192);
    host.queue([](WindowEvents& events) { events.keyPressed(VirtualKey::f11, false); });
    pass();
    ASSERT_TRUE(window->isFullscreen());
    // Beside the 254-pixel panel and below the caption and menu bar, four times the picture fits.
    EXPECT_EQ(window->pictureFactor(), 4);
    const int x = window->imageX();
    const int y = window->imageY();
    // With these numbers x is 33 and y is 55.
    EXPECT_EQ(x, (2000 - 4 * 420 - 254) / 2);
    EXPECT_EQ(y, (1200 + 6 - 44 - 4 * 263) / 2);
    // The offset 3 picks the last of the four output pixels that frame pixel 419, 262 fills in
    // each direction.
    EXPECT_EQ(shown(x + 4 * 419 + 3, y + 4 * 262 + 3), framePixel(419, 262));
    EXPECT_EQ(buttons.buttons()[0]->x, x + 4 * 420 + 4) << "the panel right of the picture, at twice its size";
    EXPECT_EQ(buttons.buttons()[0]->width, 250);
}
}
