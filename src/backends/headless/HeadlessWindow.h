#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/WindowHost.h"

class HeadlessMenu;

// A window that exists only in memory. What a user would do to it (choose a menu item, click a
// button, switch to another application, close it) is queued and delivered at the next message
// pump, as a real window's messages are. Painting copies the frame into an in-memory client area.
class HeadlessWindow : public WindowHost
{
public:
    HeadlessWindow();
    ~HeadlessWindow() override;

    bool create(const Description& description, WindowEvents& events) override;
    const void* handle() const override;
    MenuHost* menu() override;
    bool isForeground() const override { return foreground; }
    void pumpMessages() override;
    void repaint() override;
    void drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y) override;
    WindowSize clientSize() const override;
    WindowSize screenSize() const override { return screen; }
    void placeWindow(int x, int y, int outerWidth, int outerHeight, bool toTop) override;
    std::optional<WindowPoint> windowPosition() const override { return WindowPoint{left, top}; }
    // Full screen is a 640 x 480 screen, as the Windows program gets it.
    ScreenMode requestScreenMode(ScreenMode wanted) override;
    int dotsPerInch() const override { return dpi; }

    // Delivered to the window's events at the next pump, in order.
    void queue(std::function<void(WindowEvents&)> message);
    void queueCommand(std::uint16_t command);
    // At the next pump the user opens a menu and keeps it open for this long on the program's
    // clock; whileOpen runs once it is open (say, a key pressed in the menu).
    void holdMenuOpen(std::uint32_t milliseconds, std::function<void()> whileOpen = {});
    bool isMenuOpen() const { return menuHeld; }
    void setForeground(bool inFront) { foreground = inFront; }

    // The screen in the desktop's mode; before the game window exists.
    void setDesktop(WindowSize size) { desktop = screen = size; }
    // The screen's dots per inch, 96 unless set; the window hears of a change as dpiChanged.
    void setDotsPerInch(int value) { dpi = value; }
    // Full screen is refused, as on a display without a 640 x 480 mode.
    void refuseModeChanges(bool refuse) { modeChangesRefused = refuse; }

    bool isCreated() const { return events != nullptr; }
    const Description& description() const { return created; }
    HeadlessMenu* headlessMenu() { return menuBar.get(); }
    int windowX() const { return left; }
    int windowY() const { return top; }
    WindowSize outerSize() const { return outer; }
    // The client area as last painted, row by row; black where no frame was drawn.
    const std::vector<std::uint32_t>& clientPixels() const { return client; }
    // The user drags the window there.
    void dragTo(int x, int y)
    {
        left = x;
        top = y;
    }
    // How often the screen went into full screen.
    int fullScreenSwitches() const { return switches; }

private:
    WindowEvents* events = nullptr;
    Description created;
    std::unique_ptr<HeadlessMenu> menuBar;
    std::deque<std::function<void(WindowEvents&)>> messages;
    bool menuHeld = false;
    std::uint32_t menuClosesAt = 0;
    bool foreground = true;
    WindowSize desktop{1024, 768};
    WindowSize screen{1024, 768};
    bool modeChangesRefused = false;
    int switches = 0;
    int dpi = 96;
    int left = 0;
    int top = 0;
    WindowSize outer;
    std::vector<std::uint32_t> client;
};
