/*
 * Runs the program's top-level window: create() registers the class, makes the window, fits its
 * client area and then ties the object to the handle through GWLP_USERDATA. From then on
 * procedure() passes messages to onMessage(), which turns them into WindowEvents calls and either
 * ends them there or leaves them to DefWindowProcW. Sizes arrive as the game window reckons them;
 * placeWindow() adds the extra frame that fitClientArea() has measured. Drawing goes from the
 * caller's pixels to the device context kept by create(), so create() has to succeed before
 * drawFrame() is used.
 */
#include "backends/win32/Win32Window.h"

#include "backends/win32/Win32Dpi.h"
#include "backends/win32/Win32Menu.h"
#include "backends/win32/Win32Text.h"
#include "platform/ProgramResourceIds.h"

namespace
{
// There is no WS_THICKFRAME, so the window has no sizing border, and no WS_VISIBLE, so it stays
// hidden until create() has fitted the client area.
constexpr DWORD windowStyle =
    WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

Win32Window* windowObject(HWND window)
{
    // Null until create() stores the pointer, and again after the destructor has cleared it.
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

DWORD modeFields(unsigned fields)
{
    DWORD result = 0;
    if (fields & DisplayModeField::bitsPerPixel)
        result |= DM_BITSPERPEL;
    if (fields & DisplayModeField::width)
        result |= DM_PELSWIDTH;
    if (fields & DisplayModeField::height)
        result |= DM_PELSHEIGHT;
    if (fields & DisplayModeField::frequency)
        result |= DM_DISPLAYFREQUENCY;
    return result;
}

std::vector<DisplayMode> offeredModes()
{
    std::vector<DisplayMode> modes;
    DEVMODEA record{};
    record.dmSize = sizeof record;
    // The index counts up from 0 until the call fails, which ends the list of modes.
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &record); ++index)
    {
        modes.push_back({static_cast<int>(record.dmPelsWidth), static_cast<int>(record.dmPelsHeight),
                         static_cast<int>(record.dmBitsPerPel), static_cast<int>(record.dmDisplayFrequency)});
        record = DEVMODEA{};
        record.dmSize = sizeof record;
    }
    return modes;
}

bool changeDisplayMode(const DisplayMode& mode, unsigned fields)
{
    DEVMODEA record{};
    record.dmSize = sizeof record;
    record.dmPelsWidth = static_cast<DWORD>(mode.width);
    record.dmPelsHeight = static_cast<DWORD>(mode.height);
    record.dmBitsPerPel = static_cast<DWORD>(mode.bitsPerPixel);
    record.dmDisplayFrequency = static_cast<DWORD>(mode.frequency);
    // Windows looks only at the members named in dmFields, so the values copied above for other
    // fields have no effect.
    record.dmFields = modeFields(fields);
    // CDS_FULLSCREEN makes the change a temporary one that is not written to the registry, which
    // lets requestScreenMode() return to the stored mode later.
    return ChangeDisplaySettingsA(&record, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// Where the window goes in the full-screen mode: its borders just off the screen.
constexpr int fullScreenX = -3;
constexpr int fullScreenY = -2;
// From -3 a width of 646 reaches to 643, 3 pixels past either side of a 640-pixel screen; from -2
// a height of 486 reaches to 484 on one of 480. placeWindow() adds any extra frame to both.
constexpr int fullScreenOuterWidth = 646;
constexpr int fullScreenOuterHeight = 486;
}

Win32Window::Win32Window(HINSTANCE instance) : instance(instance), displayModes(offeredModes(), changeDisplayMode)
{
    // The header is filled once here; drawFrame() sets only the width and height.
    BITMAPV4HEADER& header = bitmap.header;
    header.bV4Size = sizeof(BITMAPV4HEADER);
    header.bV4Planes = 1;
    header.bV4BitCount = 32;
    header.bV4V4Compression = BI_RGB;
    header.bV4ClrUsed = 256;
    header.bV4RedMask = 0x00FF0000;
    header.bV4GreenMask = 0x0000FF00;
    header.bV4BlueMask = 0x000000FF;
    header.bV4AlphaMask = 0xFF000000;
    for (int i = 0; i < 256; ++i)
    {
        const BYTE grey = static_cast<BYTE>(i);
        bitmap.colours[i] = RGBQUAD{grey, grey, grey, 0};
    }
}

Win32Window::~Win32Window()
{
    // A palette still selected into a device context cannot be deleted, so the earlier one goes
    // back in first.
    if (deviceContext && previousPalette)
        SelectPalette(deviceContext, previousPalette, FALSE);
    if (palette)
        DeleteObject(palette);
    // The window may already have been destroyed, hence IsWindow. With the pointer cleared, later
    // messages take the plain path in procedure() instead of reaching a dead object.
    if (window && IsWindow(window))
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

bool Win32Window::create(const Description& description, WindowEvents& windowEvents)
{
    if (window)
        return true;
    const std::wstring title = widenText(description.title);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_OWNDC gives the window a device context of its own, so the one from GetDC can be kept,
    // with the palette selected in it, for as long as the window lives.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::procedure;
    windowClass.hInstance = instance;
    // The window's icon is the program's small one (16 x 16); Alt+Tab and the task bar take the
    // large icons of the program's other group, so neither is scaled from the other.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(resourceId::largeIcons));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(description.iconId), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = MAKEINTRESOURCEW(resourceId::mainMenu);
    // The title doubles as the class name, by which CreateWindowExW finds the class.
    windowClass.lpszClassName = title.c_str();
    RegisterClassExW(&windowClass);

    window =
        CreateWindowExW(0, title.c_str(), title.c_str(), windowStyle, description.x, description.y,
                        description.outerSize.width, description.outerSize.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return false;
    // An outer size of 646 x 524 for a client area of 640 x 480, for example, gives an assumed
    // frame of 6 x 44.
    assumedFrame = {description.outerSize.width - description.clientSize.width,
                    description.outerSize.height - description.clientSize.height};
    fitClientArea(description.clientSize);
    ShowWindow(window, SW_SHOWDEFAULT);
    // Messages sent while the window is created, fitted and shown find no object and never reach
    // the game. The events are set before the pointer is stored, so an object found by procedure()
    // has them.
    events = &windowEvents;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    menuBar = std::make_unique<Win32Menu>(GetMenu(window), window);
    deviceContext = GetDC(window);
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    setUpPalette();
    return true;
}

// The game window reckons with a frame of 6 x 44 pixels around the client area, which is what
// the classic Windows look draws. Where the system's frame is larger (newer Windows versions,
// higher DPI), the window grows by the difference so that the client area still holds the picture
// and the panel whole.
void Win32Window::fitClientArea(WindowSize wanted)
{
    RECT client{};
    if (!GetClientRect(window, &client))
        return;
    // The new extra is the old one plus what the client area lacks. With no extra yet, 640 x 480
    // wanted and 636 x 470 measured, it becomes 4 x 10 and the window grows by that. A second run
    // measures 640 x 480, gets 4 x 10 again and changes nothing.
    int width = extraFrameWidth + wanted.width - (client.right - client.left);
    int height = extraFrameHeight + wanted.height - (client.bottom - client.top);
    // The extra never goes below 0, so a frame thinner than assumed does not make the window
    // smaller than the game window reckons.
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    const int growWidth = width - extraFrameWidth;
    const int growHeight = height - extraFrameHeight;
    extraFrameWidth = width;
    extraFrameHeight = height;
    if (growWidth == 0 && growHeight == 0)
        return;
    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + growWidth, outer.bottom - outer.top + growHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// The game window sizes itself for the new DPI where the system suggests; the frame of the new
// DPI is then measured as at creation.
void Win32Window::changeDpi(int dpi, const RECT& suggested)
{
    // A placeWindow() call made during dpiChanged() finds this flag set and measures the frame
    // again; at other times the known extra is simply added.
    refitting = true;
    events->dpiChanged(dpi, suggested.left, suggested.top);
    refitting = false;
}

void Win32Window::setUpPalette()
{
    // LOGPALETTE declares room for a single entry; this struct begins the same way and holds all
    // 256.
    struct GreyPalette
    {
        WORD version;
        WORD entries;
        PALETTEENTRY colours[256];
    } greys{};
    greys.version = 0x300;
    greys.entries = 256;
    for (int i = 0; i < 256; ++i)
    {
        const BYTE grey = static_cast<BYTE>(i);
        greys.colours[i] = PALETTEENTRY{grey, grey, grey, 0};
    }
    palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&greys));
    if (palette)
    {
        previousPalette = SelectPalette(deviceContext, palette, FALSE);
        RealizePalette(deviceContext);
    }
}

MenuHost* Win32Window::menu()
{
    return menuBar.get();
}

bool Win32Window::isForeground() const
{
    return window != nullptr && GetForegroundWindow() == window;
}

void Win32Window::pumpMessages()
{
    POINT cursor{};
    RECT area{};
    if (GetCursorPos(&cursor) && GetWindowRect(window, &area))
    {
        const bool inside =
            cursor.x >= area.left && cursor.x <= area.right && cursor.y >= area.top && cursor.y <= area.bottom;
        // A cursor outside the window, borders included, is released from any clipping.
        if (!inside)
            ClipCursor(nullptr);
    }
    MSG message;
    // Looking before taking a message lets the loop end when the queue is empty, where GetMessageW
    // alone would wait.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
    {
        if (GetMessageW(&message, nullptr, 0, 0) == -1)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Window::repaint()
{
    if (window == nullptr)
        return;
    // The whole client area is marked without erasing the background. UpdateWindow then sends
    // WM_PAINT past the queue, so the painting happens within this call.
    InvalidateRgn(window, nullptr, FALSE);
    UpdateWindow(window);
}

void Win32Window::drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y)
{
    bitmap.header.bV4Width = width;
    // A negative height says that the first row of pixels is the top one; with a positive one the
    // picture would stand on its head.
    bitmap.header.bV4Height = -height;
    StretchDIBits(deviceContext, x, y, width, height, 0, 0, width, height, pixels,
                  reinterpret_cast<const BITMAPINFO*>(&bitmap), DIB_RGB_COLORS, SRCCOPY);
}

WindowSize Win32Window::clientSize() const
{
    RECT client{};
    if (window == nullptr || !GetClientRect(window, &client))
        return {};
    return {client.right - client.left, client.bottom - client.top};
}

WindowSize Win32Window::screenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Window::placeWindow(int x, int y, int outerWidth, int outerHeight, bool toTop)
{
    // Unless toTop is set, SWP_NOZORDER keeps the window's place among the others and the null
    // handle is ignored.
    SetWindowPos(window, toTop ? HWND_TOP : nullptr, x, y, outerWidth + extraFrameWidth, outerHeight + extraFrameHeight,
                 toTop ? SWP_SHOWWINDOW : SWP_NOZORDER);
    // The outer size less the assumed frame is the client area the game window counts on: 646 x
    // 524 less 6 x 44 is 640 x 480.
    if (refitting)
        fitClientArea({outerWidth - assumedFrame.width, outerHeight - assumedFrame.height});
}

std::optional<WindowPoint> Win32Window::windowPosition() const
{
    RECT outer{};
    if (window == nullptr || !GetWindowRect(window, &outer))
        return std::nullopt;
    return WindowPoint{outer.left, outer.top};
}

int Win32Window::dotsPerInch() const
{
    return static_cast<int>(dpiOfWindow(window));
}

ScreenMode Win32Window::requestScreenMode(ScreenMode wanted)
{
    if (wanted == ScreenMode::windowed)
    {
        // Back to the mode stored in the registry.
        ChangeDisplaySettingsA(nullptr, 0);
        return ScreenMode::windowed;
    }
    // When no full-screen mode can be set, the window is not moved and the answer tells the caller
    // that it is still windowed.
    if (!displayModes.enterFullScreenMode())
        return ScreenMode::windowed;
    placeWindow(fullScreenX, fullScreenY, fullScreenOuterWidth, fullScreenOuterHeight, false);
    return ScreenMode::fullScreen;
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Window* object = windowObject(window);
    if (object && object->events)
        return object->onMessage(message, wParam, lParam);
    // BeginPaint and EndPaint mark the area as painted although nothing is drawn; returning 0
    // without them would make WM_PAINT come again and again.
    if (message == WM_PAINT)
    {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_QUERYNEWPALETTE)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        events->paintRequested();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        SetFocus(window);
        events->commandMessage(LOWORD(wParam), reinterpret_cast<const void*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // The four low bits of a system command are the system's own.
        switch (wParam & 0xFFF0)
        {
        // A command of 0xF032, for example, is masked to 0xF030, SC_MAXIMIZE. The game is told
        // instead of the system maximizing the window.
        case SC_MAXIMIZE:
            events->maximizeClicked();
            return 0;
        case SC_SIZE:
            return 0;
        // The game hears of this before the window shrinks, since DefWindowProcW does the
        // minimizing after the break.
        case SC_MINIMIZE:
            events->minimizing();
            break;
        default:
            break;
        }
        break;
    case WM_QUERYOPEN:
        events->restoring();
        break;
    // Bit 30 of a key message is set for the repeats of a key held down; bit 29 of a system key
    // message when Alt is held.
    case WM_KEYDOWN:
        if ((lParam & (1 << 30)) == 0)
            events->keyPressed(static_cast<int>(wParam), false);
        break;
    case WM_SYSKEYDOWN:
        // The system still hears of it: a key pressed while Alt is held keeps Alt's release from
        // opening the menu.
        if (wParam == VK_RETURN && (lParam & (1 << 29)) != 0 && (lParam & (1 << 30)) == 0)
            events->keyPressed(VK_RETURN, true);
        break;
    case WM_SYSCHAR:
        // Alt+Enter is taken; the system would answer its character with a beep.
        if (wParam == '\r')
            return 0;
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
        {
            ClipCursor(nullptr);
            // The argument is true when another window holds the foreground at this moment.
            events->deactivated(GetForegroundWindow() != window);
        }
        if (wParam == WA_CLICKACTIVE || wParam == 3)
            return 0;
        break;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTSYSMENU)
            return 0;
        break;
    case WM_NCLBUTTONDBLCLK:
        // Left to the system, a double click on the caption's icon would close the window and one
        // on the caption would ask to maximize it.
        if (wParam == HTSYSMENU || wParam == HTCAPTION)
            return 0;
        break;
    case WM_MOVING:
        // lParam points to the rectangle the window is about to take; writing its present one
        // there holds it in place.
        if (!events->mayBeMoved())
            GetWindowRect(window, reinterpret_cast<RECT*>(lParam));
        break;
    case WM_CLOSE:
        // closing() runs while the window still exists and gives no answer: DefWindowProcW
        // destroys the window afterwards.
        events->closing();
        break;
    // The menu's modal loop runs inside the message dispatch; the game hears when it starts and
    // ends.
    case WM_ENTERMENULOOP:
        events->menuOpened();
        break;
    case WM_EXITMENULOOP:
        events->menuClosed();
        break;
    case WM_DESTROY:
        events->destroyed();
        break;
    case WM_QUERYNEWPALETTE:
        return 0;
    case WM_DPICHANGED:
        // Both halves of wParam hold the new DPI; Windows keeps x and y alike.
        changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        events->pointerButton(PointerButton::left, message == WM_LBUTTONDOWN);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        events->pointerButton(PointerButton::right, message == WM_RBUTTONDOWN);
        return 0;
    case WM_MOUSEMOVE:
        ClipCursor(nullptr);
        // The coordinates are signed 16-bit numbers: 0xFFFB means -5, a point left of or above the
        // client area, not 65531.
        events->pointerMoved(
            static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
            static_cast<unsigned>(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
