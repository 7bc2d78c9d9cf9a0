// The panel's buttons under wine: they show the system's message font, as the menu and the
// dialogs do, not the dialog manager's bold System font.

#include <gtest/gtest.h>

#include <windows.h>

#include "backends/win32/Win32ButtonHost.h"
#include "backends/win32/Win32Dpi.h"

namespace
{
LOGFONTW fontOf(HWND control)
{
    // Zeroed, so that a control without a font yields an empty description and also fails the
    // comparisons in the test.
    LOGFONTW font{};
    // WM_GETFONT returns null for a control that was never given a font and draws in the system
    // font.
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    EXPECT_NE(handle, nullptr) << "the control has no font of its own";
    if (handle)
        GetObjectW(handle, sizeof font, &font);
    return font;
}

TEST(Win32ButtonHost, ButtonsShowTheMessageFontOfTheirWindowsDpi)
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"panel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    {
        Win32ButtonHost buttons;
        const LOGFONTW expected = messageFontAt(dpiOfWindow(parent));
        HWND single = static_cast<HWND>(buttons.createButton(parent, "How to play", {}, 0, 0, 125, 37));
        HWND multi = static_cast<HWND>(buttons.createButton(parent, "Win great\nprizes!", {true}, 0, 37, 125, 47));
        ASSERT_NE(single, nullptr);
        ASSERT_NE(multi, nullptr);
        // Moves one button after its creation, so the loop below also checks that a move leaves
        // the font alone.
        buttons.moveButton(multi, 10, 40, 125, 47);
        for (HWND button : {single, multi})
        {
            const LOGFONTW font = fontOf(button);
            EXPECT_STREQ(font.lfFaceName, expected.lfFaceName);
            EXPECT_EQ(font.lfHeight, expected.lfHeight);
            EXPECT_EQ(font.lfWeight, expected.lfWeight);
        }
        // Keeps the comparison meaningful: with a bold message font, equal weights would not tell
        // it from the bold System font.
        EXPECT_LT(expected.lfWeight, FW_BOLD);
        // Destroys the child windows too, while the button host is still alive.
        DestroyWindow(parent);
    }
}
}
