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
// Full screen is the Fullscreen API: the screen's own mode is never changed, so the one display
// mode offered is the 640 x 480 one that the program asks for.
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
    WindowSize screenSize() const override;
    // The page lays itself out; there is no window to move.
    void placeWindow(int, int, int, int, bool) override {}
    std::vector<DisplayMode> displayModes() const override;
    bool changeDisplayMode(const DisplayMode& mode, unsigned fields) override;
    void restoreDisplayMode() override;

private:
    WebClock& clock;
    WebGamepads& gamepads;
    WindowEvents* events = nullptr;
    std::unique_ptr<WebMenu> menuBar;
    WindowSize client;
    bool fullscreen = false;
    // The frame the canvas shows, as the program drew it, and in the canvas's byte order.
    std::vector<std::uint32_t> shown;
    int shownWidth = 0;
    int shownHeight = 0;
    std::vector<std::uint8_t> rgba;
};
