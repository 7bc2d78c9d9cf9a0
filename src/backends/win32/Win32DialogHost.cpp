#include "backends/win32/Win32DialogHost.h"

#include <vector>

#include <windows.h>

#include "backends/win32/Win32HeldKeys.h"
#include "platform/MessageBoxHost.h"
#include "platform/Service.h"
#include "backends/win32/Win32Text.h"
#include "platform/ControlStyles.h"

namespace
{
class Win32DialogWindow : public DialogWindow
{
public:
    Win32DialogWindow(const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
        : dialogTemplate(dialogTemplate), procedure(procedure)
    {
    }

    void setCaption(const std::string& caption) override { SetWindowTextW(dialog, widenText(caption).c_str()); }
    void setControlText(int controlId, const std::string& text) override
    {
        SetDlgItemTextW(dialog, controlId, widenText(text).c_str());
    }
    std::string controlText(int controlId, std::size_t maxCharacters) const override
    {
        std::vector<wchar_t> text(maxCharacters + 1, L'\0');
        const UINT length = GetDlgItemTextW(dialog, controlId, text.data(), static_cast<int>(text.size()));
        return narrowText(text.data(), length);
    }
    void setFocus(int controlId) override
    {
        SetFocus(GetDlgItem(dialog, controlId));
        focusSet = true;
    }
    void end() override { ended = true; }
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        return Service<MessageBoxHost>::get().show(dialog, text, caption, buttons);
    }

    static INT_PTR CALLBACK procedureOf(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool isReadOnlyEdit(HWND control) const;
    void endIfAsked()
    {
        if (ended)
            EndDialog(dialog, 0);
    }

    const DialogTemplate& dialogTemplate;
    DialogProcedure& procedure;
    HWND dialog = nullptr;
    bool focusSet = false;
    bool ended = false;
};

INT_PTR CALLBACK Win32DialogWindow::procedureOf(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<Win32DialogWindow*>(lParam)->dialog = dialog;
    }
    auto* window = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return window ? window->onMessage(message, wParam, lParam) : FALSE;
}

INT_PTR Win32DialogWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        procedure.opened(*this);
        endIfAsked();
        // The system puts the focus on the first control only when the procedure chose none.
        return focusSet ? FALSE : TRUE;
    case WM_COMMAND:
        // Only clicks (and Enter, Escape and the close box, which arrive as clicks of 1 and 2);
        // the edits' notifications are no commands.
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        procedure.command(*this, LOWORD(wParam));
        endIfAsked();
        return TRUE;
    case WM_MOVE:
        procedure.moved();
        return FALSE;
    case WM_CTLCOLORSTATIC:
        if (dialogTemplate.readOnlyEditsOnWhite && isReadOnlyEdit(reinterpret_cast<HWND>(lParam)))
        {
            HDC context = reinterpret_cast<HDC>(wParam);
            SetBkColor(context, RGB(0xFF, 0xFF, 0xFF));
            SetTextColor(context, RGB(0, 0, 0));
            return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
        }
        return FALSE;
    default:
        return FALSE;
    }
}

bool Win32DialogWindow::isReadOnlyEdit(HWND control) const
{
    const int id = GetDlgCtrlID(control);
    for (const DialogControl& candidate : dialogTemplate.controls)
    {
        if (candidate.id == id)
            return candidate.kind == DialogControlKind::edit && (candidate.style & style::editReadOnly) != 0;
    }
    return false;
}
}

void Win32DialogHost::run(const void* ownerWindow, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
{
    Win32DialogWindow window(dialogTemplate, procedure);
    const Win32HeldKeys heldKeysKeptOut;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogTemplate.id),
                    static_cast<HWND>(const_cast<void*>(ownerWindow)), &Win32DialogWindow::procedureOf,
                    reinterpret_cast<LPARAM>(&window));
}
