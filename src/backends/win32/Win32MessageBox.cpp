#include "backends/win32/Win32MessageBox.h"

#include <windows.h>

#include "backends/win32/Win32HeldKeys.h"
#include "backends/win32/Win32Text.h"

MessageBoxAnswer showWin32MessageBox(const void* owner, const std::string& text, const std::string& caption,
                                     MessageBoxButtons buttons)
{
    const Win32HeldKeys heldKeysKeptOut;
    // The button sets and answers carry the values of MessageBoxW's own.
    const int answer = MessageBoxW(static_cast<HWND>(const_cast<void*>(owner)), widenText(text).c_str(),
                                   widenText(caption).c_str(), static_cast<UINT>(buttons));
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
    default:
        return dismissedAnswer(buttons);
    }
}

MessageBoxAnswer Win32MessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                       MessageBoxButtons buttons)
{
    return showWin32MessageBox(owner, text, caption, buttons);
}
