/*
 * Builds modal dialogs and message boxes out of program data, hands them to the page and turns the
 * page's answers back into program values. A dialog template becomes JSON with pixel sizes, and
 * the page answers with a dialog number that the later calls use. The dialog's loop then
 * alternates between waiting for a command and letting the procedure react, until the procedure
 * ends it or the page reports a negative command. Texts are converted on the way out and back, and
 * each open box holds its own filter for keys that were already down.
 */
#include "backends/web/WebDialogs.h"

#include "backends/web/WebHeldKeys.h"
#include "backends/web/WebJson.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebText.h"
#include "platform/ControlStyles.h"
#include "platform/DialogUnits.h"
#include "platform/Service.h"
#include "platform/TextEncoding.h"

namespace
{
// The page's numbers for the message boxes' button sets and answers (boxButtons in
// page-common.js); a box dismissed without a button answers 0.
int pageButtonSet(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::OkCancel:
        return 1;
    case MessageBoxButtons::YesNo:
        return 4;
    case MessageBoxButtons::Ok:
        break;
    }
    // Ok leaves the switch by break and lands here, so a value outside the enumeration would also
    // show the plain Ok set.
    return 0;
}

namespace pageAnswer
{
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int yes = 6;
constexpr int no = 7;
}

using dialogUnits::pixelsAcross;
using dialogUnits::pixelsDown;

const char* kindName(DialogControlKind kind)
{
    switch (kind)
    {
    case DialogControlKind::defaultPushButton:
        return "defaultButton";
    case DialogControlKind::pushButton:
        return "button";
    case DialogControlKind::edit:
        return "edit";
    case DialogControlKind::groupBox:
        return "group";
    case DialogControlKind::staticText:
        break;
    }
    return "text";
}

const char* flag(bool on)
{
    return on ? "true" : "false";
}

// The whole template goes over as one JSON object, so the page can build the dialog in a single
// call. Positions and sizes are converted from dialog units here, across and down separately, and
// the style bits become named flags.
std::string describe(const DialogTemplate& dialog)
{
    std::string json = "{\"width\":" + std::to_string(pixelsAcross(dialog.width)) +
                       ",\"height\":" + std::to_string(pixelsDown(dialog.height)) +
                       ",\"closeBox\":" + flag((dialog.style & style::systemMenu) != 0) + ",\"controls\":[";
    bool first = true;
    for (const DialogControl& control : dialog.controls)
    {
        // The comma goes before each control but the first, because JSON allows none after the
        // last element.
        if (!first)
            json += ",";
        first = false;
        json += "{\"kind\":\"" + std::string(kindName(control.kind)) + "\",\"id\":" + std::to_string(control.id) +
                ",\"text\":" + jsonString(shownText(control.text)) +
                ",\"x\":" + std::to_string(pixelsAcross(control.x)) +
                ",\"y\":" + std::to_string(pixelsDown(control.y)) +
                ",\"width\":" + std::to_string(pixelsAcross(control.width)) +
                ",\"height\":" + std::to_string(pixelsDown(control.height)) +
                ",\"multiLine\":" + flag((control.style & style::editMultiLine) != 0) +
                ",\"password\":" + flag((control.style & style::editPassword) != 0) +
                ",\"readOnly\":" + flag((control.style & style::editReadOnly) != 0) +
                ",\"scroll\":" + flag((control.style & style::verticalScroll) != 0) +
                ",\"whiteReadOnly\":" + flag(dialog.readOnlyEditsOnWhite) + "}";
    }
    return json + "]}";
}

// One open dialog on the page, from construction to destruction. It cannot be copied, since two
// objects with the same id would close the page's dialog twice.
class WebDialog : public DialogWindow
{
public:
    explicit WebDialog(const DialogTemplate& dialogTemplate) : id(webPage::openDialog(describe(dialogTemplate))) {}
    ~WebDialog() override { webPage::closeDialog(id); }
    WebDialog(const WebDialog&) = delete;
    WebDialog& operator=(const WebDialog&) = delete;

    void run(DialogProcedure& procedure)
    {
        // The procedure fills in the controls before the first wait. If it already calls end()
        // here, the loop is never entered.
        procedure.opened(*this);
        while (!ended)
        {
            const int command = webPage::waitForDialogCommand(id);
            // A negative command leaves at once, without telling the procedure; the destructor
            // still closes the dialog.
            if (command < 0)
                return;
            // Busy covers just the reaction. It is cleared even when the reaction called end(),
            // because the loop tests that flag only afterwards.
            webPage::setDialogBusy(id, true);
            procedure.command(*this, command);
            webPage::setDialogBusy(id, false);
        }
    }

    void setCaption(const std::string& caption) override { webPage::setDialogCaption(id, shownText(caption)); }
    void setControlText(int controlId, const std::string& text) override
    {
        webPage::setDialogText(id, controlId, shownText(text));
    }
    std::string controlText(int controlId, std::size_t maxCharacters) const override
    {
        // The page's text is converted to the program's form first and cut second, so the limit
        // counts characters of the converted text.
        return firstCharacters(keptText(webPage::dialogText(id, controlId)), maxCharacters);
    }
    void setFocus(int controlId) override { webPage::focusDialogControl(id, controlId); }
    void end() override { ended = true; }
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        return Service<MessageBoxHost>::get().show(this, text, caption, buttons);
    }

private:
    // Declared before id, so the keys held down are recorded before the page opens the dialog. On
    // the way out the destructor's body closes the dialog first, and the filter goes after it.
    WebHeldKeys heldKeys;
    int id;
    bool ended = false;
};
}

void WebDialogs::run(const void*, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
{
    WebDialog dialog(dialogTemplate);
    dialog.run(procedure);
}

MessageBoxAnswer WebMessageBoxes::show(const void*, const std::string& text, const std::string& caption,
                                       MessageBoxButtons buttons)
{
    // Lives until the function returns, so it filters keys for the whole wait and then gives way
    // to the filter of the dialog underneath, if there is one.
    WebHeldKeys heldKeys;
    switch (webPage::messageBox(shownText(text), shownText(caption), pageButtonSet(buttons)))
    {
    case pageAnswer::ok:
        return MessageBoxAnswer::Ok;
    case pageAnswer::cancel:
        return MessageBoxAnswer::Cancel;
    case pageAnswer::yes:
        return MessageBoxAnswer::Yes;
    case pageAnswer::no:
        return MessageBoxAnswer::No;
    default:
        // Reached by 0 and any other unlisted number; the answer then depends on which buttons
        // were offered.
        return dismissedAnswer(buttons);
    }
}
