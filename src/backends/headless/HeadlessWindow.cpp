/*
 * Simulates a game window: its state sits in plain fields, and queued functions stand for user
 * actions. create has to come first, since it stores the events object that pumpMessages, repaint
 * and handle depend on. From then on a pump first closes a held menu whose time is up and then
 * runs the waiting messages, while drawFrame writes into the pixel buffer that placeWindow sizes.
 */
#include "backends/headless/HeadlessWindow.h"

#include <algorithm>

#include "backends/headless/HeadlessMenu.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"
#include "ui/GameWindow.h"

HeadlessWindow::HeadlessWindow() = default;

// A menu outlives its window as a handle that no longer names a menu, so whoever still holds it
// can ask and learn that it is gone.
HeadlessWindow::~HeadlessWindow()
{
    if (!menuBar)
        return;
    // The list is static, so pointers handed out by menu() stay valid until the program ends.
    static std::vector<std::unique_ptr<HeadlessMenu>> destroyedMenus;
    menuBar->destroy();
    destroyedMenus.push_back(std::move(menuBar));
}

bool HeadlessWindow::create(const Description& description, WindowEvents& windowEvents)
{
    if (events)
        return false;
    events = &windowEvents;
    created = description;
    menuBar = std::make_unique<HeadlessMenu>(description.menu);
    placeWindow(description.x, description.y, description.outerSize.width, description.outerSize.height, false);
    return true;
}

const void* HeadlessWindow::handle() const
{
    return events ? this : nullptr;
}

MenuHost* HeadlessWindow::menu()
{
    return menuBar.get();
}

void HeadlessWindow::pumpMessages()
{
    if (!events)
        return;
    // The signed difference survives the clock wrapping: with a closing time of 0x10, a reading of
    // 0xFFFFFFF8 gives -24 and the menu stays open, while 0x10 gives 0 and closes it.
    if (menuHeld && static_cast<std::int32_t>(Service<SystemClock>::get().milliseconds() - menuClosesAt) >= 0)
    {
        menuHeld = false;
        events->menuClosed();
    }
    // A message may queue further ones; they wait for the next pump, as posted messages do.
    std::size_t waiting = messages.size();
    // The empty check is needed because a message may pump again and take the ones still counted
    // here.
    for (std::size_t i = 0; i < waiting && !messages.empty(); ++i)
    {
        // Taken off the queue before it runs, as the message may itself change the queue.
        auto message = std::move(messages.front());
        messages.pop_front();
        message(*events);
    }
}

void HeadlessWindow::repaint()
{
    if (events)
        events->paintRequested();
}

void HeadlessWindow::drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y)
{
    WindowSize size = clientSize();
    for (int row = 0; row < height; ++row)
    {
        int clientY = y + row;
        if (clientY < 0 || clientY >= size.height)
            continue;
        for (int column = 0; column < width; ++column)
        {
            // With x at -5 the columns 0 to 4 fall outside and column 5 lands at client column 0.
            int clientX = x + column;
            if (clientX < 0 || clientX >= size.width)
                continue;
            // The alpha byte does not reach the screen.
            client[static_cast<std::size_t>(clientY) * size.width + clientX] =
                pixels[static_cast<std::size_t>(row) * width + column] | 0xFF000000u;
        }
    }
}

WindowSize HeadlessWindow::clientSize() const
{
    return {std::max(0, outer.width - GameWindow::frameWidth), std::max(0, outer.height - GameWindow::frameHeight)};
}

void HeadlessWindow::placeWindow(int x, int y, int outerWidth, int outerHeight, bool)
{
    left = x;
    top = y;
    outer = {outerWidth, outerHeight};
    WindowSize size = clientSize();
    // Even a mere move through here blacks out the client area until the next drawFrame.
    client.assign(static_cast<std::size_t>(size.width) * size.height, 0xFF000000u);
}

ScreenMode HeadlessWindow::requestScreenMode(ScreenMode wanted)
{
    if (wanted == ScreenMode::windowed || modeChangesRefused)
    {
        screen = desktop;
        return ScreenMode::windowed;
    }
    // Asking again while already at 640 x 480 does not count as another switch.
    if (screen.width != 640 || screen.height != 480)
        ++switches;
    screen = {640, 480};
    return ScreenMode::fullScreen;
}

void HeadlessWindow::queue(std::function<void(WindowEvents&)> message)
{
    messages.push_back(std::move(message));
}

void HeadlessWindow::queueCommand(std::uint16_t command)
{
    queue([command](WindowEvents& window) { window.commandMessage(command, nullptr); });
}

void HeadlessWindow::holdMenuOpen(std::uint32_t milliseconds, std::function<void()> whileOpen)
{
    queue([this, milliseconds, whileOpen = std::move(whileOpen)](WindowEvents& window) {
        menuHeld = true;
        menuClosesAt = Service<SystemClock>::get().milliseconds() + milliseconds;
        window.menuOpened();
        if (whileOpen)
            whileOpen();
    });
}
