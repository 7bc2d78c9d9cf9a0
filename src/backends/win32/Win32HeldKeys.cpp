/*
 * Records which keys are down, then has a WH_MSGFILTER hook on the calling thread ask the
 * innermost instance about each key message. Instances form a stack through outer, so they must be
 * destroyed in the reverse order of their construction.
 */
#include "backends/win32/Win32HeldKeys.h"

#include <set>

namespace
{
// The innermost open dialog's keys; modal loops nest on the one thread.
Win32HeldKeys* innermost = nullptr;

std::set<int> keysDownNow()
{
    std::set<int> down;
    // Starts past the mouse buttons, whose codes are 0x01 to 0x06.
    for (int virtualKey = 0x08; virtualKey <= 0xFE; ++virtualKey)
    {
        if ((GetAsyncKeyState(virtualKey) & 0x8000) == 0)
            continue;
        const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
        if (scanCode != 0)
            down.insert(static_cast<int>(scanCode));
    }
    return down;
}

// Takes bits 16 to 23: 0x001C0001 gives 0x1C. The extended-key flag in bit 24 is dropped, so both
// Enter keys count as one.
int scanCodeOf(LPARAM lParam)
{
    return static_cast<int>((static_cast<unsigned long>(lParam) >> 16) & 0xFF);
}
}

Win32HeldKeys::Win32HeldKeys(std::uint32_t settleMs)
    : keys(keysDownNow(), static_cast<std::uint32_t>(GetTickCount()), settleMs), outer(innermost)
{
    innermost = this;
    hook = SetWindowsHookExW(WH_MSGFILTER, &Win32HeldKeys::filter, nullptr, GetCurrentThreadId());
}

Win32HeldKeys::~Win32HeldKeys()
{
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    innermost = outer;
}

LRESULT CALLBACK Win32HeldKeys::filter(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && innermost != nullptr && message != nullptr)
    {
        bool keptOut = false;
        switch (message->message)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_SYSCHAR:
            keptOut = !innermost->keys.passes(scanCodeOf(message->lParam), true, message->time);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            keptOut = !innermost->keys.passes(scanCodeOf(message->lParam), false, message->time);
            break;
        default:
            break;
        }
        // A non-zero result tells the modal loop that the message is dealt with, so it isn't
        // dispatched.
        if (keptOut)
            return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
