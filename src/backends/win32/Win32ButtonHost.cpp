#include "backends/win32/Win32ButtonHost.h"

#include <windows.h>

#include "backends/win32/Win32Text.h"

void* Win32ButtonHost::createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style,
                                    int x, int y, int width, int height)
{
    HWND parent = static_cast<HWND>(const_cast<void*>(parentWindow));
    DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_LEFT;
    if (style.multiLine)
        buttonStyle |= BS_MULTILINE;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    return CreateWindowExW(0, L"BUTTON", widenText(caption).c_str(), buttonStyle, x, y, width, height, parent,
                           nullptr, instance, nullptr);
}

void Win32ButtonHost::setButtonText(void* control, const std::string& caption)
{
    SetWindowTextW(static_cast<HWND>(control), widenText(caption).c_str());
}

void Win32ButtonHost::moveButton(void* control, int x, int y, int width, int height)
{
    MoveWindow(static_cast<HWND>(control), x, y, width, height, TRUE);
}
