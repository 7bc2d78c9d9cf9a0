// The program's four dialogs as the system builds them from the program's resources, filled in with
// each language's longest texts: every text shows whole.

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "backends/win32/Win32DialogHost.h"
#include "backends/win32/Win32Text.h"
#include "online/OnlineConfig.h"
#include "ui/BuiltInTables.h"
#include "ui/DialogTemplates.h"
#include "ui/StringTable.h"

namespace
{
// One dialog to check: its template's id and the string table keys of its caption and controls.
// The texts themselves are looked up later, so the same entry serves each language.
struct DialogTexts
{
    int id;
    const char* caption;
    std::map<int, const char*> controls;
};

const DialogTexts dialogs[] = {
    {dialogId::information,
     "[txt_info_gamerules_head]",
     {{controlId::infoText, "[txt_info_gamerules_body]"}, {controlId::ok, "[ok]"}}},
    {dialogId::yesNo,
     "[regquery_head]",
     {{controlId::promptText, "[regquery_body]"}, {controlId::yes, "[yes]"}, {controlId::no, "[no]"}}},
    {dialogId::registration,
     "[reg_head_begin]",
     {{controlId::registrationText, "[reg_body]"},
      {controlId::ok, "[reg_again_btn]"},
      {controlId::cancel, "[cancel]"},
      {controlId::newUserButton, "[reg_newuser_btn]"},
      {controlId::userNameGroup, "[reg_user_grp]"},
      {controlId::passwordGroup, "[reg_passwd_grp]"}}},
    {dialogId::sendGame,
     "[sendgame_head]",
     {{controlId::sendGameText, "[sendgame_body]"},
      {controlId::ok, "[sendgame_send]"},
      {controlId::cancel, "[cancel]"},
      {controlId::senderGroup, "[sendgame_sender]"},
      {controlId::recipientGroup, "[sendgame_recipient]"}}},
};

std::wstring textOf(HWND control)
{
    // One more than the length, because GetWindowTextW counts the closing NUL in the size it is
    // given. For "Hi" the buffer holds 3 characters, the call returns 2, and the resize below
    // drops the NUL.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Whether the control shows its text whole, measured in the dialog's font: a caption on one line
// within the control, a wrapped text within its height, an edit's lines without scrolling.
bool showsWhole(HWND control, HFONT font)
{
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    RECT client{};
    GetClientRect(control, &client);
    const std::wstring text = textOf(control);
    HDC context = GetDC(control);
    // A fresh device context has the system font selected, so measuring without this would give
    // the wrong sizes.
    HGDIOBJ previous = SelectObject(context, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    // A control of a class not handled below counts as whole.
    bool whole = true;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (lstrcmpiW(className, L"Edit") == 0)
    {
        const LRESULT lines = SendMessageW(control, EM_GETLINECOUNT, 0, 0);
        // A single-line edit passes in any case. For a multi-line one the wrapped lines must fit
        // the height: 5 lines of 13 pixels need a client height of at least 65.
        whole = (style & ES_MULTILINE) == 0 || lines * metrics.tmHeight <= client.bottom;
    }
    else if (lstrcmpiW(className, L"Static") == 0)
    {
        // The width is fixed and the height open: with DT_CALCRECT, DrawTextW draws nothing and
        // instead sets the bottom to the height the wrapped text needs.
        RECT area{0, 0, client.right, 0};
        DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        whole = area.bottom <= client.bottom;
    }
    else if (lstrcmpiW(className, L"Button") == 0)
    {
        SIZE extent{};
        GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
        // Leaves 8 pixels for the border, so a text 70 pixels wide needs a client width of at
        // least 78. Group boxes have the Button class as well and are measured here too.
        whole = extent.cx + 8 <= client.right;
    }
    // The font belongs to the dialog, so it is deselected before the context is released.
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return whole;
}

// Fills the dialog in and, once the system shows it, notes the texts it cuts and closes it.
class CheckingProcedure : public DialogProcedure
{
public:
    CheckingProcedure(const DialogTexts& texts, const StringTable& table) : texts(texts), table(table) {}

    // Runs before the dialog is visible, so it only fills in the texts and starts the timer; the
    // measuring is left to check().
    void opened(DialogWindow& dialog) override
    {
        dialog.setCaption(table.lookup(texts.caption));
        for (const auto& [id, key] : texts.controls)
            dialog.setControlText(id, table.lookup(key));
        // A timer callback receives no pointer of the caller's, so the procedure reaches it
        // through this static. Only one dialog can be checked at a time.
        checking = this;
        // Without a window the timer posts to the thread's queue, and the dialog's modal loop
        // dispatches it. It fires about every 50 ms until check() kills it.
        SetTimer(nullptr, 0, 50, &CheckingProcedure::check);
    }
    void command(DialogWindow& dialog, int) override { dialog.end(); }
    void moved() override {}

    std::vector<std::string> cut;
    bool checked = false;

private:
    // The thread's shown dialog, whether or not a window manager has made it active.
    static HWND shownDialog()
    {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM result) -> BOOL {
                // 16 characters are ample for "#32770", the system's class name for dialogs; a
                // longer name is cut and simply does not match.
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (!IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                // Ends the enumeration at the first match, leaving its handle in found.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static void CALLBACK check(HWND, UINT, UINT_PTR timer, DWORD)
    {
        CheckingProcedure* procedure = checking;
        HWND dialog = shownDialog();
        // A dialog that does not show within the limit ends the modal loop, and the test fails
        // on it instead of waiting for ever.
        if (procedure != nullptr && dialog == nullptr && ++procedure->looks > lookLimit)
        {
            KillTimer(nullptr, timer);
            PostQuitMessage(0);
            return;
        }
        // The timer keeps running here, so a dialog that is not yet visible is looked for again at
        // the next tick.
        if (procedure == nullptr || dialog == nullptr)
            return;
        // Killed before measuring, so that the texts are checked only once.
        KillTimer(nullptr, timer);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        for (const auto& [id, key] : procedure->texts.controls)
        {
            HWND control = GetDlgItem(dialog, id);
            // A control missing from the template also counts as cut; its text reads as empty, so
            // an empty string is noted.
            if (control == nullptr || !showsWhole(control, font))
                procedure->cut.push_back(narrowText(textOf(control)));
        }
        procedure->checked = true;
        // Posted, not sent, so that this callback returns before the dialog handles it. command()
        // ends the dialog whatever the id.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    // At 50 ms a look this is about 30 seconds; the 601st look without a visible dialog gives up.
    static constexpr int lookLimit = 600;
    static inline CheckingProcedure* checking = nullptr;
    int looks = 0;
    // Both are borrowed, so the entry and the table must outlive the run of the dialog.
    const DialogTexts& texts;
    const StringTable& table;
};
}

TEST(Win32Dialogs, EveryDialogShowsItsWholeTextsInEveryLanguage)
{
    const TableNames names = tableNamesOf(OnlineConfig{});
    Win32DialogHost host;
    for (Language language : {Language::english, Language::french, Language::german})
    {
        StringTable table;
        table.load(builtInTable(language, names));
        for (const DialogTexts& texts : dialogs)
        {
            SCOPED_TRACE("dialog " + std::to_string(texts.id) + " in language " +
                         std::to_string(static_cast<int>(language)));
            CheckingProcedure procedure(texts, table);
            host.run(nullptr, *dialogTemplate(texts.id), procedure);
            // Without this a dialog that never appeared would pass, as its list of cut texts is
            // empty too.
            ASSERT_TRUE(procedure.checked) << "the dialog was not shown";
            // Compared with an empty list instead of testing empty(), so that a failure prints the
            // texts that were cut.
            EXPECT_EQ(procedure.cut, std::vector<std::string>{});
        }
    }
}
