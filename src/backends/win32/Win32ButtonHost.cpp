/*
 * Creates native buttons as child windows and keeps their font matched to the DPI of their window.
 * Fonts are made once per DPI, shared between buttons, and owned by this object until its
 * destructor deletes them.
 */
#include "backends/win32/Win32ButtonHost.h"

#include "backends/win32/Win32Dpi.h"
#include "backends/win32/Win32Text.h"

Win32ButtonHost::~Win32ButtonHost()
{
    for (const auto& [dpi, font] : fonts)
        DeleteObject(font);
}

void* Win32ButtonHost::createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style,
                                    int x, int y, int width, int height)
{
    HWND parent = static_cast<HWND>(const_cast<void*>(parentWindow));
    DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_LEFT;
    if (style.multiLine)
        buttonStyle |= BS_MULTILINE;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND control = CreateWindowExW(0, L"BUTTON", widenText(caption).c_str(), buttonStyle, x, y, width, height, parent,
                                   nullptr, instance, nullptr);
    if (control)
        useFontOfItsDpi(control);
    return control;
}

void Win32ButtonHost::setButtonText(void* control, const std::string& caption)
{
    SetWindowTextW(static_cast<HWND>(control), widenText(caption).c_str());
}

void Win32ButtonHost::moveButton(void* control, int x, int y, int width, int height)
{
    HWND button = static_cast<HWND>(control);
    // The DPI may have changed since the button was created, so the font is matched again before
    // the repainting move.
    useFontOfItsDpi(button);
    MoveWindow(button, x, y, width, height, TRUE);
}

void Win32ButtonHost::useFontOfItsDpi(HWND control)
{
    const UINT dpi = dpiOfWindow(control);
    // A new DPI gets a null entry, filled through this reference; if creating the font fails it
    // stays null and the next call tries again.
    HFONT& font = fonts[dpi];
    if (font == nullptr)
    {
        const LOGFONTW description = messageFontAt(dpi);
        font = CreateFontIndirectW(&description);
    }
    // A button that already has the font gets no message.
    if (font && reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}
