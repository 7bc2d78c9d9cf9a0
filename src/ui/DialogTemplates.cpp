/*
 * Describes the program's dialogs as constant data and finds them by id. Small helpers build the
 * controls, adding the styles that each kind shares, so a template lists only ids, texts,
 * rectangles and special styles. The templates are built once and handed out by pointer.
 */
#include "ui/DialogTemplates.h"

#include "platform/ControlStyles.h"

namespace
{
using Kind = DialogControlKind;

// Part of every control's style here; on Windows, a control without the visible style would exist
// but not be displayed.
constexpr std::uint32_t shown = style::child | style::visible;
// The setFont style belongs with the font name and size that each template gives; Windows looks
// for font data in a template only when it is set.
constexpr std::uint32_t modalPopup = style::popup | style::caption | style::modalFrame | style::setFont;
// Horizontal scrolling lets an entry grow longer than its box; without it, Windows stops accepting
// characters at the right edge.
constexpr std::uint32_t oneLineEdit = style::border | style::tabStop | style::editAutoHorizontalScroll;

DialogControl pushButton(int id, const char* text, int x, int y, int width, int height)
{
    return {Kind::pushButton, id, text, x, y, width, height, shown | style::tabStop, 0};
}

// Each template has exactly one of these, the button that Enter presses on Windows.
DialogControl defaultButton(int id, const char* text, int x, int y, int width, int height)
{
    return {Kind::defaultPushButton, id, text, x, y, width, height, shown | style::tabStop | style::buttonDefault, 0};
}

DialogControl groupBox(int id, const char* text, int x, int y, int width, int height)
{
    return {Kind::groupBox, id, text, x, y, width, height, shown | style::buttonGroupBox, 0};
}

// The group style ends the run of controls before it, so arrow keys do not move across the text.
DialogControl staticText(int id, const char* text, int x, int y, int width, int height)
{
    return {Kind::staticText, id, text, x, y, width, height, shown | style::group, 0};
}

// The text starts empty, and border and tab stop are not implied: callers pass them in styles when
// they want them.
DialogControl edit(int id, int x, int y, int width, int height, std::uint32_t styles, std::uint32_t extended = 0)
{
    return {Kind::edit, id, "", x, y, width, height, shown | styles, extended};
}

const DialogTemplate informationDialog{
    dialogId::information,
    277,
    148,
    modalPopup,
    "MS Sans Serif",
    8,
    true,
    {
        defaultButton(controlId::ok, "OK", 111, 129, 50, 14),
        edit(controlId::infoText, 7, 5, 263, 116,
             style::editMultiLine | style::editReadOnly | style::verticalScroll | style::tabStop,
             style::extendedClientEdge),
    }};

// The system menu style gives the caption its close box; the information and registration dialogs
// go without it.
const DialogTemplate yesNoDialog{
    dialogId::yesNo,
    182,
    85,
    modalPopup | style::systemMenu,
    "MS Sans Serif",
    8,
    false,
    {
        defaultButton(controlId::yes, "[yes]", 26, 64, 50, 14),
        pushButton(controlId::no, "[no]", 101, 64, 50, 14),
        edit(controlId::promptText, 7, 7, 168, 47, style::editMultiLine | style::editReadOnly),
    }};

// Each edit lies inside its group box: the user name spans 68 to 80 within 58 to 87. The three
// buttons, 71 wide with gaps of 6, end at 232, level with the boxes. The non-ASCII letters are
// written as UTF-8 bytes; a hex escape swallows every hex digit that follows, so a letter from a
// to f right after one would need a split literal.
const DialogTemplate registrationDialog{
    dialogId::registration,
    236,
    148,
    modalPopup,
    "MS Sans Serif",
    8,
    false,
    {
        edit(controlId::userNameEdit, 11, 68, 215, 12, oneLineEdit),
        edit(controlId::passwordEdit, 12, 100, 215, 12, oneLineEdit | style::editPassword),
        defaultButton(controlId::ok, "[ok]", 7, 127, 71, 14),
        pushButton(controlId::cancel, "[cancel]", 84, 127, 71, 14),
        pushButton(controlId::newUserButton, "[new user]", 161, 127, 71, 14),
        groupBox(controlId::userNameGroup, "Anv\xC3\xA4ndernamn / Username (e-mail)", 7, 58, 225, 29),
        groupBox(controlId::passwordGroup, "L\xC3\xB6senord / Password", 7, 89, 225, 31),
        staticText(controlId::registrationText, "Static", 7, 7, 225, 52),
    }};

// The ok and cancel ids recur in other dialogs; an id has to be unique only within its own
// template.
const DialogTemplate sendGameDialog{dialogId::sendGame,
                                    268,
                                    148,
                                    modalPopup | style::systemMenu,
                                    "MS Sans Serif",
                                    8,
                                    false,
                                    {
                                        defaultButton(controlId::ok, "[sendgame_send]", 69, 127, 50, 14),
                                        pushButton(controlId::cancel, "[cancel]", 148, 127, 50, 14),
                                        groupBox(controlId::senderGroup, "[sendgame_sender]", 7, 60, 254, 28),
                                        edit(controlId::senderEdit, 13, 71, 237, 12, oneLineEdit),
                                        groupBox(controlId::recipientGroup, "[sendgame_recipient]", 7, 92, 254, 28),
                                        edit(controlId::recipientEdit, 13, 103, 237, 12, oneLineEdit),
                                        staticText(controlId::sendGameText, "[sendgame_body]", 7, 7, 254, 53),
                                    }};
}

const DialogTemplate* dialogTemplate(int id)
{
    // A new template must be added to this list too, or its id yields null. The result points to a
    // static object, so callers must not delete it.
    for (const DialogTemplate* candidate : {&informationDialog, &yesNoDialog, &registrationDialog, &sendGameDialog})
    {
        if (candidate->id == id)
            return candidate;
    }
    return nullptr;
}
