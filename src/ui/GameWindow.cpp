#include "ui/GameWindow.h"

#include <algorithm>
#include <utility>

#include "gfx/FrameBuffer.h"
#include "platform/InputState.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"

namespace
{
constexpr int createdX = 100;
constexpr int createdY = 100;
// The window in full screen: its 3-pixel borders lie off the screen.
constexpr int offscreenBorder = 3;
// How long the pump rests between two looks at the messages while a menu is open.
constexpr std::uint32_t menuPollMs = 10;
}

GameWindow::GameWindow(std::string windowTitle)
    : host(Service<WindowHost>::get()), title(std::move(windowTitle)), desktop(host.screenSize())
{
}

GameWindow::~GameWindow() = default;

void GameWindow::setIcon(int id)
{
    if (!created)
        iconId = id;
}

void GameWindow::setMenu(int id)
{
    if (!created)
        menuId = id;
}

void GameWindow::setFrameBufferSize(int width, int height)
{
    if (!created)
        FrameBuffer::instance().resize(width, height);
}

void GameWindow::create()
{
    if (created)
        return;
    const FrameBuffer& frame = FrameBuffer::instance();
    clientWidth = frame.width + bar.reportedWidth();
    clientHeight = frame.height;
    scale = DisplayScale(host.dotsPerInch());
    WindowHost::Description description;
    description.title = title;
    description.iconId = iconId;
    description.menuId = menuId;
    description.x = createdX;
    description.y = createdY;
    description.clientSize = {scale.position(clientWidth), scale.position(clientHeight)};
    description.outerSize = {description.clientSize.width + frameWidth, description.clientSize.height + frameHeight};
    if (!host.create(description, *this))
        return;
    created = true;
    bar.createWindows(host.handle());
    // The buttons are made at their 96-dpi places; the first paint puts them where the scale says.
    shownScale = DisplayScale();
    // A window that appeared on a screen of another DPI than the one asked before takes its scale.
    if (host.dotsPerInch() != scale.dpi())
        dpiChanged(host.dotsPerInch(), createdX, createdY);
}

void GameWindow::placeWindowed(int x, int y)
{
    host.placeWindow(x, y, scale.position(clientWidth) + frameWidth, scale.position(clientHeight) + frameHeight, false);
}

void GameWindow::dpiChanged(int dpi, int x, int y)
{
    scale = DisplayScale(dpi);
    // Covering the screen, the window stays as it is; the next paint centres the picture anew.
    if (!fullscreen && !enlarged)
        placeWindowed(x, y);
}

void GameWindow::pumpMessages()
{
    if (created && input != nullptr)
        input->keyboardController.windowInForeground = host.isForeground();
    if (created && !closed)
        host.pumpMessages();
    // Where the platform's menus do not hold up the program themselves, the pump does.
    while (menuOpen && created && !closed)
    {
        Service<SystemClock>::get().sleep(menuPollMs);
        host.pumpMessages();
    }
}

void GameWindow::present()
{
    if (!created || closed)
        return;
    if (fullscreenWanted && !fullscreen)
        enterFullscreen();
    if (!fullscreenWanted && fullscreen)
    {
        leaveFullscreen();
        bar.moveControls(0, 0, scale);
    }
    if (!fullscreenWanted && enlarged)
        returnFromEnlarged();
    host.repaint();
}

void GameWindow::enterFullscreen()
{
    coverScreen(desktop);
    if (host.requestScreenMode(ScreenMode::fullScreen) != ScreenMode::fullScreen)
    {
        enlarged = true;
        return;
    }
    enlarged = false;
    coverScreen(host.screenSize());
    fullscreen = true;
}

// No mode could be set, so the window only covers the screen; when full screen is no longer wanted
// it goes back to its windowed size as it does when it leaves full screen.
void GameWindow::returnFromEnlarged()
{
    enlarged = false;
    placeWindowed(windowedX, windowedY);
    bar.moveControls(0, 0, scale);
}

void GameWindow::coverScreen(WindowSize screen)
{
    host.placeWindow(-offscreenBorder, -offscreenBorder, screen.width + 2 * offscreenBorder,
                     screen.height + 2 * offscreenBorder, true);
}

void GameWindow::leaveFullscreen()
{
    if (!fullscreen)
        return;
    enlarged = false;
    fullscreen = false;
    fullscreenWanted = false;
    coverScreen(desktop);
    host.requestScreenMode(ScreenMode::windowed);
    placeWindowed(windowedX, windowedY);
}

std::uint16_t GameWindow::takeCommand()
{
    return std::exchange(pendingCommand, std::uint16_t{0});
}

void GameWindow::postCommand(std::uint16_t command)
{
    pendingCommand = command;
}

void GameWindow::markClosed()
{
    leaveFullscreen();
    closed = true;
}

const void* GameWindow::handle() const
{
    return host.handle();
}

MenuHost* GameWindow::menu()
{
    return created ? host.menu() : nullptr;
}

void GameWindow::commandMessage(std::uint16_t command, const void* control)
{
    std::uint32_t buttonCommand = control ? bar.commandFor(control) : 0;
    pendingCommand = buttonCommand != 0 ? static_cast<std::uint16_t>(buttonCommand) : command;
}

void GameWindow::paintRequested()
{
    const FrameBuffer& frame = FrameBuffer::instance();
    if (frame.pixels == nullptr || frame.pixelCount == 0)
        return;
    const DisplayScale shown = fullscreen ? DisplayScale() : scale;
    WindowSize client = host.clientSize();
    const int width = shown.position(frame.width);
    const int height = shown.position(frame.height);
    // Centred in a larger client area (full screen); a client area that the system kept smaller
    // than the scaled window (a screen too small for its DPI) shows the picture from its top left.
    int x = std::max(0, (client.width - shown.position(frame.width + bar.reportedWidth())) / 2);
    int y = std::max(0, (client.height - height) / 2);
    if (shown.isUnscaled())
    {
        host.drawFrame(frame.pixels, frame.width, frame.height, x, y);
    }
    else
    {
        const std::vector<std::uint32_t>& pixels =
            scaler.scale(frame.pixels, frame.width, frame.height, shown.replication(), width, height);
        host.drawFrame(pixels.data(), width, height, x, y);
    }
    if (x != imageLeft || y != imageTop || shown != shownScale)
        bar.moveControls(x, y, shown);
    imageLeft = x;
    imageTop = y;
    shownScale = shown;
}

void GameWindow::maximizeClicked()
{
    fullscreenWanted = !fullscreenWanted;
}

void GameWindow::minimizing()
{
    fullscreenBeforeMinimize = fullscreen;
    leaveFullscreen();
}

void GameWindow::restoring()
{
    fullscreen = false;
    fullscreenWanted = fullscreenBeforeMinimize;
}

void GameWindow::deactivated(bool otherWindowInFront)
{
    if (otherWindowInFront)
        leaveFullscreen();
}

bool GameWindow::mayBeMoved()
{
    return !fullscreen;
}

void GameWindow::closing()
{
    leaveFullscreen();
}

void GameWindow::menuOpened()
{
    menuOpen = true;
    menuWasOpen = true;
}

void GameWindow::menuClosed()
{
    menuOpen = false;
}

void GameWindow::destroyed()
{
    leaveFullscreen();
    closed = true;
}

void GameWindow::pointerButton(unsigned button, bool down)
{
    if (input == nullptr)
        return;
    PointerController& pointer = input->pointerController;
    if (button == PointerButton::left)
        pointer.fireHeld = down ? 1 : 0;
    else if (button == PointerButton::right)
        pointer.startHeld = down ? 1 : 0;
}

void GameWindow::pointerMoved(int x, int y, unsigned buttons)
{
    if (input == nullptr)
        return;
    PointerController& pointer = input->pointerController;
    if (buttons == PointerButton::left)
        pointer.fireHeld = 1;
    else if (buttons == PointerButton::right)
        pointer.startHeld = 1;
    // Positions left of or above the picture wrap round, as 16-bit values do.
    pointer.pointerX = static_cast<std::uint16_t>(shownScale.unscaled(x - imageLeft));
    pointer.pointerY = static_cast<std::uint16_t>(shownScale.unscaled(y - imageTop));
}
