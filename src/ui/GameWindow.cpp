#include "ui/GameWindow.h"

#include <algorithm>
#include <utility>

#include "gfx/FrameBuffer.h"
#include "platform/InputState.h"
#include "platform/KeySource.h"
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

void GameWindow::setMenu(std::vector<MenuItemData> items)
{
    if (!created)
        menuItems = std::move(items);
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
    description.menu = menuItems;
    description.x = createdX;
    description.y = createdY;
    description.clientSize = {scale.position(clientWidth), scale.position(clientHeight)};
    description.outerSize = {description.clientSize.width + frameWidth, description.clientSize.height + frameHeight};
    if (!host.create(description, *this))
        return;
    created = true;
    windowedAt = host.windowPosition().value_or(WindowPoint{createdX, createdY});
    bar.createWindows(host.handle());
    // The buttons are made at their 96-dpi places; the first paint puts them where the scale says.
    shownPicture = shownPanel = DisplayScale();
    // A window that appeared on a screen of another DPI than the one asked before takes its scale.
    if (host.dotsPerInch() != scale.dpi())
        dpiChanged(host.dotsPerInch(), createdX, createdY);
}

void GameWindow::placeWindowed(WindowPoint at)
{
    windowedAt = at;
    host.placeWindow(at.x, at.y, scale.position(clientWidth) + frameWidth, scale.position(clientHeight) + frameHeight,
                     false);
}

void GameWindow::dpiChanged(int dpi, int x, int y)
{
    scale = DisplayScale(dpi);
    // Covering the screen, the window stays as it is; the next paint centres the picture anew.
    if (!fullscreen)
        placeWindowed({x, y});
}

// Out of full screen the window keeps its size: it has no border to size it by, and where a
// window manager still gives it more (or hands back a size it had a moment before, answering an
// earlier request after a later one), it is put back to its size where it was. A system that keeps
// the window smaller (a screen too small for its DPI) is left alone.
void GameWindow::keepWindowedSize()
{
    const WindowSize client = host.clientSize();
    if (client.width > scale.position(clientWidth) || client.height > scale.position(clientHeight))
        placeWindowed(windowedAt);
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
        leaveFullscreen();
    if (!fullscreen)
        keepWindowedSize();
    host.repaint();
}

// The screen is asked for the full-screen mode once. Where it keeps the desktop's mode (no
// 640 x 480 mode, or a system that answers with the desktop's own), the window covering the
// desktop is the full screen, and the picture is enlarged by the paint.
void GameWindow::enterFullscreen()
{
    if (const std::optional<WindowPoint> at = host.windowPosition())
        windowedAt = *at;
    coverScreen(desktop);
    modeSwitched = host.requestScreenMode(ScreenMode::fullScreen) == ScreenMode::fullScreen;
    if (modeSwitched)
        coverScreen(host.screenSize());
    fullscreen = true;
}

void GameWindow::coverScreen(WindowSize screen)
{
    host.placeWindow(-offscreenBorder, -offscreenBorder, screen.width + 2 * offscreenBorder,
                     screen.height + 2 * offscreenBorder, true);
}

// The window comes back where it was before full screen, at its size.
void GameWindow::leaveFullscreen()
{
    if (!fullscreen)
        return;
    fullscreen = false;
    fullscreenWanted = false;
    if (modeSwitched)
        coverScreen(desktop);
    modeSwitched = false;
    host.requestScreenMode(ScreenMode::windowed);
    placeWindowed(windowedAt);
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
    const WindowSize client = host.clientSize();
    const DisplayScale panel = panelScale();
    const int panelWidth = panel.length(frame.width, bar.reportedWidth());
    const DisplayScale picture = pictureScale(client, panelWidth);
    const int width = picture.position(frame.width);
    const int height = picture.position(frame.height);
    // Centred in a larger client area (full screen); a client area that the system kept smaller
    // than the scaled window (a screen too small for its DPI) shows the picture from its top left.
    int x = std::max(0, (client.width - width - panelWidth) / 2);
    int y = std::max(0, (client.height - height) / 2);
    if (picture.isUnscaled())
    {
        host.drawFrame(frame.pixels, frame.width, frame.height, x, y);
    }
    else
    {
        const std::vector<std::uint32_t>& pixels =
            scaler.scale(frame.pixels, frame.width, frame.height, picture.replication(), width, height);
        host.drawFrame(pixels.data(), width, height, x, y);
    }
    if (x != imageLeft || y != imageTop || picture != shownPicture || panel != shownPanel)
        // The panel begins where the picture ends, however much larger than the panel's scale the
        // picture is shown.
        bar.moveControls(x + width - panel.position(frame.width), y, panel);
    imageLeft = x;
    imageTop = y;
    shownPicture = picture;
    shownPanel = panel;
}

// Out of full screen both at the screen's scale; in a switched mode both 1:1, as the mode itself
// enlarges them.
DisplayScale GameWindow::panelScale() const
{
    return fullscreen && modeSwitched ? DisplayScale() : scale;
}

// Covering the desktop in its own mode, the picture grows by the largest whole factor that leaves
// room for the panel beside it, and at least to the screen's scale.
DisplayScale GameWindow::pictureScale(WindowSize client, int panelWidth) const
{
    if (!fullscreen || modeSwitched)
        return panelScale();
    const FrameBuffer& frame = FrameBuffer::instance();
    const int factor = std::min((client.width - panelWidth) / frame.width, client.height / frame.height);
    if (factor * DisplayScale::baseDpi <= scale.dpi())
        return scale;
    return DisplayScale(factor * DisplayScale::baseDpi);
}

void GameWindow::maximizeClicked()
{
    fullscreenWanted = !fullscreenWanted;
}

void GameWindow::keyPressed(int virtualKey, bool withAlt)
{
    if (virtualKey == VirtualKey::f11 || (virtualKey == VirtualKey::enter && withAlt))
    {
        fullscreenWanted = !fullscreenWanted;
        // The Enter of Alt+Enter is the switch's, not the game's start key.
        if (input != nullptr)
            input->keyboardController.holdBackDownKeys();
    }
    else if (virtualKey == VirtualKey::escape && !withAlt)
    {
        fullscreenWanted = false;
    }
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
    pointer.pointerX = static_cast<std::uint16_t>(shownPicture.unscaled(x - imageLeft));
    pointer.pointerY = static_cast<std::uint16_t>(shownPicture.unscaled(y - imageTop));
}
