/*
 * Checks the game window against a headless host: its creation, its single command slot, the ways
 * into and out of full screen, and the pointer position it reports. A test queues a message on the
 * host and makes one pass, in which the window pumps the message and then presents the frame. The
 * results are read from the host's sizes, positions and pixels, from the button host and from the
 * attached input state. Full screen is tried both with a switch to 640 x 480 and with a host that
 * refuses mode changes, where the window covers the desktop instead.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessButtonHost.h"
#include "backends/headless/HeadlessMenu.h"
#include "backends/headless/HeadlessWindow.h"
#include "gfx/FrameBuffer.h"
#include "ui/GameWindow.h"
#include "platform/InputState.h"
#include "platform/KeySource.h"
#include "platform/Service.h"
#include "ui/BarButton.h"

namespace
{
// The window is held by pointer so that a test can prepare the host, for example to refuse mode
// changes, before the window is made.
class GameWindowTest : public testing::Test
{
protected:
    HeadlessWindow host;
    HeadlessButtonHost buttons;
    ScopedService<WindowHost> hostService{host};
    ScopedService<ButtonHost> buttonService{buttons};
    std::unique_ptr<GameWindow> window;
    InputState input;

    void create()
    {
        window = std::make_unique<GameWindow>("Sandolin");
        window->attachInput(&input);
        window->setFrameBufferSize(420, 263);
        window->buttonBar().configure(422, 2, 125);
        window->buttonBar().addButton(new BarButton("[bgrp_gamerules]", 40002), 37);
        window->create();
    }
    void pass()
    {
        window->pumpMessages();
        window->present();
    }
    // The message has been handled by the time this returns, so callers may pass lambdas that
    // capture their locals by reference.
    void send(std::function<void(WindowEvents&)> message)
    {
        host.queue(std::move(message));
        pass();
    }
};
}

TEST_F(GameWindowTest, IsCreatedBesideThePanelAtItsPlace)
{
    create();
    EXPECT_EQ(host.description().title, "Sandolin");
    EXPECT_EQ(host.description().clientSize.width, 547);
    EXPECT_EQ(host.description().clientSize.height, 263);
    EXPECT_EQ(host.windowX(), 100);
    EXPECT_EQ(host.windowY(), 100);
    // The frame adds 6 across, 547 + 6, and the frame, caption and menu bar add 44 down, 263 + 44.
    EXPECT_EQ(host.outerSize().width, 553);
    EXPECT_EQ(host.outerSize().height, 307);
    ASSERT_EQ(buttons.buttons().size(), 1u);
    EXPECT_EQ(buttons.buttons()[0]->parent, host.handle());
}

TEST_F(GameWindowTest, HandsItsMenuToThePlatformAsData)
{
    // Built here and not by create(), which would create the window before the menu could be set.
    window = std::make_unique<GameWindow>("Sandolin");
    window->setMenu(
        {{"[game]", 0, false, true, {{"[sound]", 40034, true, true, {}, MenuMark::check}}, MenuMark::none}});
    window->create();
    ASSERT_NE(host.headlessMenu(), nullptr);
    EXPECT_EQ(host.headlessMenu()->textsInWalkOrder(), (std::vector<std::string>{"[game]", "[sound]"}));
    EXPECT_TRUE(host.headlessMenu()->isChecked(40034)) << "the item starts with the mark of its data";
}

TEST_F(GameWindowTest, KeepsOnlyTheLastCommandUntilItIsTaken)
{
    create();
    // 0 means that no command is waiting. Taking a command empties the slot, so it is carried out
    // once.
    EXPECT_EQ(window->takeCommand(), 0);
    window->postCommand(40001);
    window->postCommand(40024);
    EXPECT_EQ(window->takeCommand(), 40024);
    EXPECT_EQ(window->takeCommand(), 0);

    const void* control = buttons.buttons().at(0);
    // The message has the id 0 and the address of the control. The window finds the button by that
    // address and stores the command the button was made with.
    send([control](WindowEvents& events) { events.commandMessage(0, control); });
    EXPECT_EQ(window->takeCommand(), 40002) << "a panel button issues its own command";
    host.queueCommand(40032);
    pass();
    EXPECT_EQ(window->takeCommand(), 40032);
}

TEST_F(GameWindowTest, ShowsTheFrameOneToOneAndCentredInFullScreen)
{
    create();
    FrameBuffer& frame = FrameBuffer::instance();
    // The alpha is 0 here and 0xFF in the last pixel; both have to reach the screen opaque.
    frame.pixels[0] = 0x00123456;
    frame.pixels[frame.pixelCount - 1] = 0xFF654321;
    pass();
    WindowSize client = host.clientSize();
    EXPECT_EQ(host.clientPixels()[0], 0xFF123456u);
    EXPECT_EQ(host.clientPixels()[262 * client.width + 419], 0xFF654321u);

    send([](WindowEvents& events) { events.maximizeClicked(); });
    ASSERT_TRUE(window->isFullscreen());
    EXPECT_EQ(host.fullScreenSwitches(), 1);
    EXPECT_EQ(host.screenSize().width, 640);
    EXPECT_EQ(host.screenSize().height, 480);
    // The window is 6 wider than the screen and starts at -3, so its side borders lie just outside
    // the visible area.
    EXPECT_EQ(host.windowX(), -3);
    EXPECT_EQ(host.outerSize().width, 646);
    // The picture and the panel together are centred across, the picture alone down.
    EXPECT_EQ(window->imageX(), (640 - 420 - 127) / 2);
    EXPECT_EQ(window->imageY(), (480 + 6 - 44 - 263) / 2);
    // Read again because the client area has a new width, which is the row length used to index
    // the pixels.
    client = host.clientSize();
    EXPECT_EQ(host.clientPixels()[window->imageY() * client.width + window->imageX()], 0xFF123456u);
    EXPECT_EQ(buttons.buttons()[0]->x, 422 + window->imageX());

    send([](WindowEvents& events) { events.maximizeClicked(); });
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(host.screenSize().width, 1024);
    EXPECT_EQ(host.windowX(), 100) << "the window comes back where it was";
    EXPECT_EQ(host.windowY(), 100);
    EXPECT_EQ(window->imageX(), 0);
    EXPECT_EQ(buttons.buttons()[0]->x, 422);
}

TEST_F(GameWindowTest, WithoutAModeSwitchItCoversTheDesktopWithThePictureAtTheLargestWholeFactor)
{
    host.refuseModeChanges(true);
    create();
    FrameBuffer& frame = FrameBuffer::instance();
    frame.pixels[0] = 0x00123456;
    frame.pixels[frame.pixelCount - 1] = 0xFF654321;
    send([](WindowEvents& events) { events.maximizeClicked(); });
    ASSERT_TRUE(window->isFullscreen());
    EXPECT_EQ(host.screenSize().width, 1024) << "the screen keeps the desktop's mode";
    EXPECT_EQ(host.windowX(), -3);
    EXPECT_EQ(host.outerSize().width, 1024 + 6);
    // 1024 x 730 of client area: twice the picture beside the panel, centred with it.
    EXPECT_EQ(window->pictureFactor(), 2);
    const int x = window->imageX();
    const int y = window->imageY();
    // This puts the picture at 28, 102.
    EXPECT_EQ(x, (1024 - 2 * 420 - 127) / 2);
    EXPECT_EQ(y, (730 - 2 * 263) / 2);
    const WindowSize client = host.clientSize();
    const auto shown = [&](int px, int py) { return host.clientPixels()[py * client.width + px]; };
    // The offset 1, 1 is the far corner of the first 2 by 2 block, and 839, 525 is the far corner
    // of the last one.
    EXPECT_EQ(shown(x + 1, y + 1), 0xFF123456u);
    EXPECT_EQ(shown(x + 839, y + 525), 0xFF654321u);
    EXPECT_EQ(shown(x - 1, y), 0xFF000000u) << "black around it";
    // 840 is the enlarged picture. The gap of 2 is not enlarged, because the panel keeps the
    // screen's scale and not the picture's factor.
    EXPECT_EQ(buttons.buttons()[0]->x, x + 840 + 2);
    // Half of 21 and of 41, rounded down, gives the picture pixel 10, 20.
    send([&](WindowEvents& events) { events.pointerMoved(x + 21, y + 41, 0); });
    EXPECT_EQ(input.pointerController.pointerX, 10) << "the pointer in picture pixels";
    EXPECT_EQ(input.pointerController.pointerY, 20);

    for (int i = 0; i < 5; ++i)
        pass();
    EXPECT_TRUE(window->isFullscreen()) << "a steady state: the mode is asked for once";

    send([](WindowEvents& events) { events.maximizeClicked(); });
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(host.windowX(), 100);
    EXPECT_EQ(host.windowY(), 100);
    EXPECT_EQ(host.outerSize().width, 547 + 6);
    EXPECT_EQ(host.outerSize().height, 263 + 44);
    EXPECT_EQ(window->pictureFactor(), 1);
    EXPECT_EQ(buttons.buttons()[0]->x, 422);
    // A refused mode change is not counted as a switch, although the window did cover the screen.
    EXPECT_EQ(host.fullScreenSwitches(), 0);
}

TEST_F(GameWindowTest, F11AndAltEnterSwitchFullScreenAndEscapeLeavesIt)
{
    create();
    struct Step
    {
        int key;
        bool withAlt;
        bool fullscreenAfter;
    };
    // The steps share one window, so each starts in the state the step before it left, and their
    // order matters. Escape and plain Enter come first to show that they do nothing while
    // windowed.
    const Step steps[] = {
        {VirtualKey::escape, false, false}, {VirtualKey::enter, false, false},  {VirtualKey::f11, false, true},
        {VirtualKey::f11, false, false},    {VirtualKey::enter, true, true},    {VirtualKey::enter, true, false},
        {VirtualKey::f11, false, true},     {VirtualKey::escape, false, false},
    };
    for (const Step& step : steps)
    {
        send([step](WindowEvents& events) { events.keyPressed(step.key, step.withAlt); });
        EXPECT_EQ(window->isFullscreen(), step.fullscreenAfter)
            << "key " << step.key << (step.withAlt ? " with Alt" : "");
    }
    // Three trips to full screen and back must not have shifted the window.
    EXPECT_EQ(host.windowX(), 100);
}

TEST_F(GameWindowTest, ComesBackFromFullScreenWhereTheUserHadMovedIt)
{
    create();
    // The drag comes after creation, so the place to return to has to be read when full screen is
    // entered; one remembered from creation would give 100, 100.
    host.dragTo(320, 240);
    send([](WindowEvents& events) { events.keyPressed(VirtualKey::f11, false); });
    ASSERT_TRUE(window->isFullscreen());
    send([](WindowEvents& events) { events.keyPressed(VirtualKey::f11, false); });
    EXPECT_EQ(host.windowX(), 320);
    EXPECT_EQ(host.windowY(), 240);
}

// A system that answers requests in its own time can hand the window a size it had a moment
// before (the screen-covering one) after it was asked for the windowed one.
TEST_F(GameWindowTest, AWindowGrownBehindItsBackWhileWindowedGetsItsSizeBackWhereItWas)
{
    host.refuseModeChanges(true);
    create();
    send([](WindowEvents& events) { events.maximizeClicked(); });
    send([](WindowEvents& events) { events.maximizeClicked(); });
    ASSERT_FALSE(window->isFullscreen());
    // 1030 by 774 at -3, -3 is the desktop of 1024 by 768 with 3 pixels more on each side, which
    // is the full-screen placement given to a window that is already windowed.
    host.placeWindow(-3, -3, 1030, 774, false);
    // A single pass has to notice the wrong size and put back both the size and the earlier
    // position, with no message from the user.
    pass();
    EXPECT_EQ(host.windowX(), 100);
    EXPECT_EQ(host.windowY(), 100);
    EXPECT_EQ(host.outerSize().width, 553);
    EXPECT_EQ(host.outerSize().height, 307);
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(GameWindowTest, LeavesFullScreenForOtherApplicationsAndMinimizing)
{
    create();
    send([](WindowEvents& events) { events.maximizeClicked(); });
    ASSERT_TRUE(window->isFullscreen());
    // Losing activation and being minimized both end full screen, but the second is remembered:
    // restoring() brings full screen back, while a plain pass after deactivation does not.
    send([](WindowEvents& events) { events.deactivated(true); });
    EXPECT_FALSE(window->isFullscreen());
    pass();
    EXPECT_FALSE(window->isFullscreen()) << "returning does not enter full screen again";

    send([](WindowEvents& events) { events.maximizeClicked(); });
    ASSERT_TRUE(window->isFullscreen());
    send([](WindowEvents& events) { events.minimizing(); });
    EXPECT_FALSE(window->isFullscreen());
    // The desktop's mode is back while the window is minimized.
    EXPECT_EQ(host.screenSize().width, 1024);
    send([](WindowEvents& events) { events.restoring(); });
    EXPECT_TRUE(window->isFullscreen()) << "restoring the window enters full screen again";
    // Starts as true, so the check below fails unless the window really answers no.
    bool movable = true;
    send([&movable](WindowEvents& events) { movable = events.mayBeMoved(); });
    EXPECT_FALSE(movable) << "the full-screen window cannot be dragged";
}

TEST_F(GameWindowTest, ClosingLeavesFullScreenAndEndsTheLoop)
{
    create();
    send([](WindowEvents& events) { events.maximizeClicked(); });
    // Called directly with no pass after it, so markClosed() itself has to leave full screen and
    // bring back the desktop's mode.
    window->markClosed();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(host.screenSize().width, 1024);
}

TEST_F(GameWindowTest, IsClosedOnceTheSystemDestroysIt)
{
    create();
    send([](WindowEvents& events) { events.maximizeClicked(); });
    // Both events arrive within one pump, and the same pass still goes on to present(), which
    // therefore has to cope with a window that is already destroyed.
    send([](WindowEvents& events) {
        events.closing();
        events.destroyed();
    });
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(GameWindowTest, FeedsThePointerInPicturePixelsWrappingAt16Bits)
{
    create();
    pass();
    // The move message carries the buttons held, so fireHeld is set without a separate button
    // message.
    send([](WindowEvents& events) { events.pointerMoved(30, 40, PointerButton::left); });
    EXPECT_EQ(input.pointerController.pointerX, 30);
    EXPECT_EQ(input.pointerController.pointerY, 40);
    EXPECT_EQ(input.pointerController.fireHeld, 1);
    send([](WindowEvents& events) { events.pointerButton(PointerButton::left, false); });
    EXPECT_EQ(input.pointerController.fireHeld, 0);
    // With both buttons down neither fireHeld nor startHeld is set, so a move with two buttons
    // counts as none.
    send([](WindowEvents& events) { events.pointerMoved(5, 5, PointerButton::left | PointerButton::right); });
    EXPECT_EQ(input.pointerController.fireHeld, 0) << "only a lone button counts while moving";
    EXPECT_EQ(input.pointerController.startHeld, 0);

    send([](WindowEvents& events) { events.maximizeClicked(); });
    send([](WindowEvents& events) { events.pointerMoved(0, 0, 0); });
    // The picture starts at 46, 89 in this mode, so the client point 0, 0 lies at -46, -89
    // relative to it. Stored in 16 unsigned bits these become 65490 and 65447.
    EXPECT_EQ(input.pointerController.pointerX, static_cast<std::uint16_t>(-window->imageX()));
    EXPECT_EQ(input.pointerController.pointerY, static_cast<std::uint16_t>(-window->imageY()));
}
