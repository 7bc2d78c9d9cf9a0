/*
 * Runs a modal dialog from a resource and turns its window messages into calls on a
 * DialogProcedure. The run creates a window object on the stack and passes its address through
 * DialogBoxParamW; procedureOf stores it in the dialog at WM_INITDIALOG and finds it again for
 * later messages. After the opening and after each command, the controls' texts are measured in
 * the dialog's font and fitDialog's layout is applied. Only then does a requested end take effect.
 */
#include "backends/win32/Win32DialogHost.h"

#include <vector>

#include <windows.h>

#include "backends/win32/Win32HeldKeys.h"
#include "platform/MessageBoxHost.h"
#include "platform/Service.h"
#include "backends/win32/Win32Text.h"
#include "platform/ControlStyles.h"
#include "platform/DialogFit.h"

namespace
{
// Holds references to the template and the procedure, so both must outlive the modal run.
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
        // One place more than asked for, as the system's count includes the terminating null: for
        // 5 characters the buffer has 6, and longer text is cut at 5.
        std::vector<wchar_t> text(maxCharacters + 1, L'\0');
        const UINT length = GetDlgItemTextW(dialog, controlId, text.data(), static_cast<int>(text.size()));
        return narrowText(text.data(), length);
    }
    void setFocus(int controlId) override
    {
        SetFocus(GetDlgItem(dialog, controlId));
        // Makes WM_INITDIALOG answer FALSE, without which the system would move the focus to its
        // own choice.
        focusSet = true;
    }
    // Only noted here: endIfAsked calls EndDialog after opened or command has returned and the
    // texts are fitted.
    void end() override { ended = true; }
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        return Service<MessageBoxHost>::get().show(dialog, text, caption, buttons);
    }

    static INT_PTR CALLBACK procedureOf(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Grows the dialog until its texts show whole (fitDialog).
    void fitTexts();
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

// Messages such as WM_SETFONT arrive before WM_INITDIALOG, when DWLP_USER is still zero; they get
// FALSE, the system's default handling.
INT_PTR CALLBACK Win32DialogWindow::procedureOf(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // Set before onMessage runs, because opened already uses the handle to fill in texts and
        // set the focus.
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
        // The texts come first, since fitTexts measures what the controls hold at that moment.
        procedure.opened(*this);
        fitTexts();
        endIfAsked();
        // The system puts the focus on the first control only when the procedure chose none.
        return focusSet ? FALSE : TRUE;
    case WM_COMMAND:
        // Only clicks (and Enter, Escape and the close box, which arrive as clicks of 1 and 2);
        // the edits' notifications are no commands.
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        procedure.command(*this, LOWORD(wParam));
        // A caption set by the command (a button's "Try again") shows whole too.
        fitTexts();
        endIfAsked();
        return TRUE;
    case WM_MOVE:
        procedure.moved();
        return FALSE;
    // Read-only edits ask for their colours with this message, as static texts do, so the control
    // is looked up in the template. The brush returned is a stock object and needs no deleting.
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

namespace
{
std::wstring windowText(HWND control)
{
    // The length leaves out the terminating null, hence the extra place; the text is then cut to
    // the count really copied, which is zero for an empty control.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Measures in the dialog's font what the controls' texts need.
class Win32TextMeasure : public DialogTextMeasure
{
public:
    Win32TextMeasure(HWND dialog, const DialogTemplate& dialogTemplate)
        : dialog(dialog), dialogTemplate(dialogTemplate), context(GetDC(dialog))
    {
        // A fresh device context has the system font selected, which would give wrong sizes; the
        // old font is kept because it must be selected again before the context is released.
        previousFont = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    }
    ~Win32TextMeasure() override
    {
        SelectObject(context, previousFont);
        ReleaseDC(dialog, context);
    }
    Win32TextMeasure(const Win32TextMeasure&) = delete;
    Win32TextMeasure& operator=(const Win32TextMeasure&) = delete;

    // Gives the width in pixels that a button's or group box's caption needs on one line, with
    // room for its frame; 0 means the other kinds ask for no width.
    int captionWidth(std::size_t index) override
    {
        const DialogControl& control = dialogTemplate.controls[index];
        int margin = 0;
        if (control.kind == DialogControlKind::pushButton || control.kind == DialogControlKind::defaultPushButton)
            margin = units(8);
        else if (control.kind == DialogControlKind::groupBox)
            margin = units(16);
        else
            return 0;
        const std::wstring text = windowText(GetDlgItem(dialog, control.id));
        SIZE extent{};
        GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx + margin;
    }

    // Gives the height in pixels of the control's text when wrapped at the given width, including
    // an edit's borders.
    int wrappedHeight(std::size_t index, int width) override
    {
        const DialogControl& control = dialogTemplate.controls[index];
        const bool edit = control.kind == DialogControlKind::edit;
        // An edit's border, its margins and (when it scrolls) its scroll bar.
        const int across = edit
                               ? 2 * GetSystemMetrics(SM_CXEDGE) + units(2) +
                                     ((control.style & style::verticalScroll) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0)
                               : 0;
        const int down = edit ? 2 * GetSystemMetrics(SM_CYEDGE) + 2 : 0;
        const std::wstring text = windowText(GetDlgItem(dialog, control.id));
        // With 2-pixel edges, units(2) at 4 pixels and a 17-pixel scroll bar, an edit 200 wide
        // wraps its text at 200 - 25 = 175.
        RECT area{0, 0, width - across, 0};
        // DT_CALCRECT draws nothing: it sets the rectangle's bottom to the height of the wrapped
        // text.
        DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        return area.bottom - area.top + down;
    }

private:
    // Dialog units across in pixels.
    int units(int across) const
    {
        // A horizontal unit is a quarter of the font's average character width: at 8 pixels, 8
        // units give 16.
        RECT rectangle{0, 0, across, 0};
        MapDialogRect(dialog, &rectangle);
        return rectangle.right;
    }

    HWND dialog;
    const DialogTemplate& dialogTemplate;
    HDC context;
    HGDIOBJ previousFont = nullptr;
};
}

void Win32DialogWindow::fitTexts()
{
    if (dialog == nullptr)
        return;
    // Kept in the order of the template's controls, because the measure and the loop that moves
    // the controls both use the index into that list.
    std::vector<FitControl> places;
    for (const DialogControl& control : dialogTemplate.controls)
    {
        RECT place{};
        GetWindowRect(GetDlgItem(dialog, control.id), &place);
        // From screen to client coordinates, the rectangle taken as two points: with the client
        // area at (100, 80), a corner at (110, 95) becomes (10, 15).
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const bool multiLine = control.kind == DialogControlKind::edit && (control.style & style::editMultiLine) != 0;
        const bool wraps = control.kind == DialogControlKind::staticText || multiLine;
        places.push_back({place.left, place.top, place.right - place.left, place.bottom - place.top, wraps, multiLine});
    }
    // fitDialog changes the places themselves; the copy shows afterwards which controls have to
    // move.
    const std::vector<FitControl> before = places;
    RECT client{};
    GetClientRect(dialog, &client);
    const WindowSize size{client.right, client.bottom};
    // The dialog stays within its screen's work area, less its caption.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // A work area 1040 high and a caption of 23 allow 1040 - 46 = 994, but a dialog already 1000
    // high keeps 1000 as its limit. If the monitor can't be queried, the present height is the
    // limit.
    int largest = size.height;
    if (GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        largest =
            std::max<int>(size.height, monitor.rcWork.bottom - monitor.rcWork.top - 2 * GetSystemMetrics(SM_CYCAPTION));
    WindowSize grown;
    {
        // The inner block ends the measure, and with it the device context, before any control is
        // moved.
        Win32TextMeasure measure(dialog, dialogTemplate);
        grown = fitDialog(places, size, measure, largest);
    }
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        const FitControl& place = places[i];
        const FitControl& was = before[i];
        if (place.x != was.x || place.y != was.y || place.width != was.width || place.height != was.height)
            SetWindowPos(GetDlgItem(dialog, dialogTemplate.controls[i].id), nullptr, place.x, place.y, place.width,
                         place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (grown.width == size.width && grown.height == size.height)
        return;
    // The fitted size is that of the client area, while SetWindowPos takes the whole window: frame
    // and caption are added around it, which makes left and top negative, so the differences give
    // the size.
    RECT outer{0, 0, grown.width, grown.height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32DialogWindow::isReadOnlyEdit(HWND control) const
{
    // The first control with this id decides; a window whose id isn't in the template counts as no
    // read-only edit.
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
    // Constructed before the dialog opens, so that it records the keys down at that moment, and
    // kept until DialogBoxParamW returns at the dialog's end.
    const Win32HeldKeys heldKeysKeptOut(procedure.opensUnasked() ? HeldKeyFilter::unaskedSettleMs : 0);
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogTemplate.id),
                    static_cast<HWND>(const_cast<void*>(ownerWindow)), &Win32DialogWindow::procedureOf,
                    reinterpret_cast<LPARAM>(&window));
}
