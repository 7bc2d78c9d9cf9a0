#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WindowHost.h"

class WebClock;
class WebGamepads;
class WebMenu;

// The page as the program's window: the canvas with the frame, the HTML menu bar and the panel
// beside it. The page shows the frame at whole-number scales with sharp pixels; to the game
// window the client area keeps the frame's own size, so its rules for placing frame and panel
// work unchanged and the scaling stays in the page.
//
// Full screen is the Fullscreen API, which the page asks for and which the browser may refuse or
// end by itself (Escape); the page reports either as the window's deactivation.
class WebWindow : public WindowHost
{
public:
    WebWindow(WebClock& clock, WebGamepads& gamepads);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    bool create(const Description& description, WindowEvents& events) override;
    const void* handle() const override;
    MenuHost* menu() override;
    bool isForeground() const override;
    void pumpMessages() override;
    void repaint() override;
    void drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y) override;
    WindowSize clientSize() const override { return client; }
    WindowSize screenSize() const override { return client; }
    // The page lays itself out; there is no window to move.
    void placeWindow(int, int, int, int, bool) override {}
    ScreenMode requestScreenMode(ScreenMode wanted) override;

private:
    WebClock& clock;
    WebGamepads& gamepads;
    WindowEvents* events = nullptr;
    std::unique_ptr<WebMenu> menuBar;
    WindowSize client;
    ScreenMode mode = ScreenMode::windowed;
    // The frame the canvas shows, as the canvas's bytes (red first) in little-endian words.
    std::vector<std::uint32_t> shown;
    int shownWidth = 0;
    int shownHeight = 0;
};
