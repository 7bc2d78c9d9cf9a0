/*
 * Shows a modal system message box and turns its result into a portable answer. For the time of
 * opening, show() installs a hook and points opening at its local record; relabel() finds the
 * record there, renames the buttons and removes the hook.
 */
#include "backends/win32/Win32MessageBox.h"

#include <windows.h>

#include "backends/win32/Win32HeldKeys.h"
#include "backends/win32/Win32Text.h"

namespace
{
// The box being opened and the words for its buttons. MessageBoxW labels its buttons in the
// system's language; the words are put on them as the box is activated, before it is first shown.
struct Relabelling
{
    HHOOK hook = nullptr;
    const MessageBoxWords* words = nullptr;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};
// A hook procedure receives no pointer of its own, so the record reaches it through this variable.
// It is null except while a box is being opened.
Relabelling* opening = nullptr;

int buttonId(MessageBoxAnswer answer)
{
    switch (answer)
    {
    case MessageBoxAnswer::Cancel:
        return IDCANCEL;
    case MessageBoxAnswer::Yes:
        return IDYES;
    case MessageBoxAnswer::No:
        return IDNO;
    case MessageBoxAnswer::Ok:
        break;
    }
    return IDOK;
}

UINT boxType(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::OkCancel:
        return MB_OKCANCEL;
    case MessageBoxButtons::YesNo:
        return MB_YESNO;
    case MessageBoxButtons::Ok:
        break;
    }
    return MB_OK;
}

LRESULT CALLBACK relabel(int code, WPARAM wParam, LPARAM lParam)
{
    Relabelling* box = opening;
    if (code == HCBT_ACTIVATE && box != nullptr)
    {
        const HWND window = reinterpret_cast<HWND>(wParam);
        for (MessageBoxAnswer button : buttonsOf(box->buttons))
            SetDlgItemTextW(window, buttonId(button), widenText(box->words->of(button)).c_str());
        // The hook serves one activation only, so windows activated later keep their texts.
        // Clearing opening also tells show() that the hook is already gone.
        UnhookWindowsHookEx(box->hook);
        opening = nullptr;
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}

MessageBoxAnswer Win32MessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                       MessageBoxButtons buttons)
{
    const Win32HeldKeys heldKeysKeptOut;
    Relabelling relabelling{nullptr, &words(), buttons};
    // Limited to the calling thread, which is where MessageBoxW creates its window. If the hook
    // cannot be set, the box still appears, with the system's own labels.
    relabelling.hook = SetWindowsHookExW(WH_CBT, &relabel, nullptr, GetCurrentThreadId());
    if (relabelling.hook != nullptr)
        opening = &relabelling;
    const int answer = MessageBoxW(static_cast<HWND>(const_cast<void*>(owner)), widenText(text).c_str(),
                                   widenText(caption).c_str(), boxType(buttons));
    // A box that never came up leaves its hook behind.
    if (opening == &relabelling)
    {
        UnhookWindowsHookEx(relabelling.hook);
        opening = nullptr;
    }
    switch (answer)
    {
    case IDOK:
        return MessageBoxAnswer::Ok;
    case IDYES:
        return MessageBoxAnswer::Yes;
    case IDNO:
        return MessageBoxAnswer::No;
    case IDCANCEL:
        return MessageBoxAnswer::Cancel;
    // Taken when MessageBoxW fails and returns 0.
    default:
        return dismissedAnswer(buttons);
    }
}
