// sandolin-probe.exe: reads the running game's window through the Win32 API for the tests under
// wine, and prints what it finds as UTF-8, one item per line.
//
//   client             the client area of the "Sandolin" window: WIDTH HEIGHT
//   rect               the window's outer rectangle: LEFT TOP RIGHT BOTTOM
//   origin             where the client area begins on the screen: X Y
//   menu               the captions of the menu bar, then of each popup, in walk order
//   checked COMMAND    1 when the menu item with this command carries a check mark, else 0
//   buttons            the captions of the window's push buttons, top to bottom
//   dialog             the caption and the control texts of the game's open dialog
//   dialogrect         the outer rectangle of the game's open dialog: LEFT TOP RIGHT BOTTOM
//   syscommand CODE    posts WM_SYSCOMMAND with CODE (decimal) to the window, as its title-bar
//                      boxes do
//   menubar CAPTION... draws a window of the game window's size with a menu bar of these captions
//                      (a caption of one space is an inactive item, as in the game) and compares
//                      its menu bar with the game's, pixel for pixel, on the screen
//   codepage           the system's ANSI code page
//   release KEY...     tells the system that each of these virtual keys (decimal) that it
//                      counts as down was released, and prints those
// Exit status 0 when the window (and, for dialog, a dialog) exists, else 1.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void printLine(const std::wstring& text)
{
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), needed, nullptr,
                            nullptr);
    // Line feeds inside a caption are shown as \n, so that one caption stays on one line.
    std::string line;
    for (char c : utf8)
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string() : std::string(1, c);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::wstring windowText(HWND window)
{
    wchar_t text[1024] = {};
    const int length = GetWindowTextW(window, text, 1024);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring menuText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

struct ChildList
{
    std::vector<HWND> windows;
};

BOOL CALLBACK collectChild(HWND child, LPARAM list)
{
    reinterpret_cast<ChildList*>(list)->windows.push_back(child);
    return TRUE;
}

std::vector<HWND> children(HWND parent)
{
    ChildList list;
    EnumChildWindows(parent, &collectChild, reinterpret_cast<LPARAM>(&list));
    return list.windows;
}

struct DialogSearch
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK findDialog(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<DialogSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == wanted->process && IsWindowVisible(window) && className(window) == L"#32770")
    {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// The menu bar lies right above the client area, as wide as the client area.
bool captureMenuBar(HWND window, std::vector<COLORREF>& pixels, int& width, int& height)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    width = client.right;
    height = GetSystemMetrics(SM_CYMENU);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y - height, SRCCOPY);
    pixels.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return width > 0 && height > 0;
}

int compareMenuBar(HWND game, const std::vector<std::wstring>& captions)
{
    HMENU bar = CreateMenu();
    for (const std::wstring& caption : captions)
    {
        if (caption == L" ")
        {
            AppendMenuW(bar, MF_STRING | MF_DISABLED, 0, caption.c_str());
            continue;
        }
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 1, L"-");
        AppendMenuW(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"SandolinProbeReference";
    RegisterClassW(&windowClass);
    RECT gameOuter{};
    GetWindowRect(game, &gameOuter);
    HWND reference =
        CreateWindowExW(0, windowClass.lpszClassName, L"Probe", GetWindowLongW(game, GWL_STYLE) & ~WS_VISIBLE,
                        gameOuter.left, gameOuter.bottom + 20, gameOuter.right - gameOuter.left,
                        gameOuter.bottom - gameOuter.top, nullptr, bar, windowClass.hInstance, nullptr);
    ShowWindow(reference, SW_SHOWNORMAL);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(20);
    }
    std::vector<COLORREF> wanted, shown;
    int wantedWidth = 0, wantedHeight = 0, shownWidth = 0, shownHeight = 0;
    captureMenuBar(reference, wanted, wantedWidth, wantedHeight);
    captureMenuBar(game, shown, shownWidth, shownHeight);
    DestroyWindow(reference);
    if (wantedWidth != shownWidth || wantedHeight != shownHeight)
    {
        std::printf("menu bars of %dx%d and %dx%d\n", shownWidth, shownHeight, wantedWidth, wantedHeight);
        return 1;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i)
    {
        if (wanted[i] != shown[i])
        {
            std::printf("the menu bars differ first at %d,%d\n", static_cast<int>(i % wantedWidth),
                        static_cast<int>(i / wantedWidth));
            return 1;
        }
    }
    std::printf("same\n");
    return 0;
}

std::vector<std::wstring> wideArguments()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> result(arguments, arguments + count);
    LocalFree(arguments);
    return result;
}
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "codepage") == 0)
    {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "release") == 0)
    {
        for (int i = 2; i < argc; ++i)
        {
            const int key = std::atoi(argv[i]);
            if ((GetAsyncKeyState(key) & 0x8000) == 0)
                continue;
            INPUT release{};
            release.type = INPUT_KEYBOARD;
            release.ki.wVk = static_cast<WORD>(key);
            release.ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(1, &release, sizeof release);
            std::printf("%d\n", key);
        }
        return 0;
    }
    if (argc < 2)
        return 2;
    const std::string command = argv[1];
    HWND window = FindWindowW(L"Sandolin", L"Sandolin");
    if (window == nullptr)
        return 1;
    if (command == "menubar")
    {
        std::vector<std::wstring> arguments = wideArguments();
        return compareMenuBar(window, std::vector<std::wstring>(arguments.begin() + 2, arguments.end()));
    }

    if (command == "client")
    {
        RECT client{};
        GetClientRect(window, &client);
        std::printf("%ld %ld\n", client.right - client.left, client.bottom - client.top);
    }
    else if (command == "origin")
    {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("%ld %ld\n", origin.x, origin.y);
    }
    else if (command == "rect")
    {
        RECT outer{};
        GetWindowRect(window, &outer);
        std::printf("%ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    }
    else if (command == "menu")
    {
        HMENU bar = GetMenu(window);
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
        {
            printLine(menuText(bar, i));
            if (HMENU popup = GetSubMenu(bar, i))
            {
                for (int j = 0; j < GetMenuItemCount(popup); ++j)
                    printLine(L"  " + menuText(popup, j));
            }
        }
    }
    else if (command == "checked" && argc > 2)
    {
        const UINT state = GetMenuState(GetMenu(window), static_cast<UINT>(std::atoi(argv[2])), MF_BYCOMMAND);
        std::printf("%d\n", state != static_cast<UINT>(-1) && (state & MF_CHECKED) ? 1 : 0);
    }
    else if (command == "buttons")
    {
        for (HWND child : children(window))
        {
            if (className(child) == L"Button")
                printLine(windowText(child));
        }
    }
    else if (command == "dialog")
    {
        DialogSearch search{0, nullptr};
        GetWindowThreadProcessId(window, &search.process);
        EnumWindows(&findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr)
            return 1;
        printLine(windowText(search.found));
        for (HWND child : children(search.found))
            printLine(std::to_wstring(GetDlgCtrlID(child)) + L" " + windowText(child));
    }
    else if (command == "dialogrect")
    {
        DialogSearch search{0, nullptr};
        GetWindowThreadProcessId(window, &search.process);
        EnumWindows(&findDialog, reinterpret_cast<LPARAM>(&search));
        RECT rect{};
        if (search.found == nullptr || !GetWindowRect(search.found, &rect))
            return 1;
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    }
    else if (command == "syscommand" && argc > 2)
    {
        PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(std::atoi(argv[2])), 0);
    }
    else
    {
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
