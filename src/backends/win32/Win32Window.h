#pragma once

#include <memory>

#include <windows.h>

#include "backends/win32/Win32DisplayModes.h"
#include "platform/WindowHost.h"

class Win32Menu;

// The program's top-level window: the window class with its icon and menu resource, the window
// procedure that turns messages into WindowEvents, presentation of the frame with StretchDIBits
// through a 32-bit top-down bitmap description and a grey palette, and the display modes. The
// window is per-monitor DPI-aware: it reports its screen's DPI and passes WM_DPICHANGED on.
class Win32Window : public WindowHost
{
public:
    explicit Win32Window(HINSTANCE instance);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool create(const Description& description, WindowEvents& events) override;
    const void* handle() const override { return window; }
    MenuHost* menu() override;
    bool isForeground() const override;
    void pumpMessages() override;
    void repaint() override;
    void drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y) override;
    WindowSize clientSize() const override;
    WindowSize screenSize() const override;
    void placeWindow(int x, int y, int outerWidth, int outerHeight, bool toTop) override;
    std::optional<WindowPoint> windowPosition() const override;
    // Full screen is a 640 x 480 display mode, with the window placed over it.
    ScreenMode requestScreenMode(ScreenMode wanted) override;
    int dotsPerInch() const override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void setUpPalette();
    void fitClientArea(WindowSize wanted);
    void changeDpi(int dpi, const RECT& suggested);

    // The bitmap description that StretchDIBits reads: the header and 256 grey colour entries.
    struct BitmapDescription
    {
        BITMAPV4HEADER header;
        RGBQUAD colours[256];
    };

    HINSTANCE instance;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HPALETTE palette = nullptr;
    HPALETTE previousPalette = nullptr;
    WindowEvents* events = nullptr;
    std::unique_ptr<Win32Menu> menuBar;
    BitmapDescription bitmap{};
    // The modes the display offered when the program started.
    Win32DisplayModes displayModes;
    // What the system's borders, caption and menu bar take beyond the sizes the game window
    // reckons with; 0 where the system's frame is as thin as the game window assumes.
    int extraFrameWidth = 0;
    int extraFrameHeight = 0;
    // The frame the game window reckons with: its outer size less its client size.
    WindowSize assumedFrame;
    // Set while the game window places itself for a new DPI, whose frame has another thickness.
    bool refitting = false;
};
