/*
 * Looks up four dialog templates by numeric id and compares their data with what the rest of the
 * program relies on. One test pins size, font and close box, another walks the controls for rules
 * that hold in each of the four dialogs, and the last two tie the control ids and edit styles to
 * particular dialogs. No window is opened: the checks read only the values that dialogTemplate
 * returns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ControlStyles.h"
#include "ui/DialogTemplates.h"

namespace
{
const int dialogIds[] = {dialogId::information, dialogId::yesNo, dialogId::registration, dialogId::sendGame};

TEST(DialogTemplates, GiveTheFourDialogsTheirSizeFontAndCloseBox)
{
    struct Row
    {
        int id;
        int width, height;
        bool closeBox;
    };
    const Row rows[] = {{129, 277, 148, false}, {135, 182, 85, true}, {131, 236, 148, false}, {380, 268, 148, true}};
    for (const Row& row : rows)
    {
        const DialogTemplate* dialog = dialogTemplate(row.id);
        // Stops the test on a null template, because the lines below dereference it.
        ASSERT_NE(dialog, nullptr) << row.id;
        EXPECT_EQ(dialog->id, row.id);
        EXPECT_EQ(dialog->width, row.width) << row.id;
        EXPECT_EQ(dialog->height, row.height) << row.id;
        // The mask leaves either zero or the flag's bit, so it is turned into a bool before being
        // compared with the row.
        EXPECT_EQ((dialog->style & style::systemMenu) != 0, row.closeBox) << row.id;
        EXPECT_EQ(dialog->fontName, "MS Sans Serif");
        EXPECT_EQ(dialog->fontPoints, 8);
    }
    // An id without a template gives null, not some default dialog.
    EXPECT_EQ(dialogTemplate(128), nullptr);
}

TEST(DialogTemplates, PutEveryControlInsideItsDialogUnderAnIdOfItsOwn)
{
    for (int id : dialogIds)
    {
        const DialogTemplate& dialog = *dialogTemplate(id);
        std::set<int> ids;
        int defaultButtons = 0;
        for (const DialogControl& control : dialog.controls)
        {
            SCOPED_TRACE("dialog " + std::to_string(id) + ", control " + std::to_string(control.id));
            // insert reports false in second when the id is already in the set, so a duplicate
            // fails at its second occurrence.
            EXPECT_TRUE(ids.insert(control.id).second) << "the id is taken";
            EXPECT_GT(control.width, 0);
            EXPECT_GT(control.height, 0);
            EXPECT_GE(control.x, 0);
            EXPECT_GE(control.y, 0);
            // A control may touch the right or bottom edge: x + width equal to the dialog's width
            // still passes.
            EXPECT_LE(control.x + control.width, dialog.width);
            EXPECT_LE(control.y + control.height, dialog.height);
            // Comparing with both flags makes a control fail when either one is missing; a plain
            // non-zero test would accept one alone.
            EXPECT_EQ(control.style & (style::child | style::visible), style::child | style::visible);
            defaultButtons += control.kind == DialogControlKind::defaultPushButton ? 1 : 0;
        }
        EXPECT_EQ(defaultButtons, 1) << "Enter presses one button in dialog " << id;
    }
}

// The dialogs' procedures fill and read their controls by these ids.
TEST(DialogTemplates, HoldTheControlsTheirProceduresUse)
{
    using namespace controlId;
    struct Row
    {
        int id;
        std::set<int> controls;
    };
    const Row rows[] = {
        {dialogId::information, {ok, infoText}},
        {dialogId::yesNo, {yes, no, promptText}},
        {dialogId::registration,
         {ok, cancel, newUserButton, userNameEdit, passwordEdit, userNameGroup, passwordGroup, registrationText}},
        {dialogId::sendGame, {ok, cancel, senderGroup, senderEdit, recipientGroup, recipientEdit, sendGameText}},
    };
    for (const Row& row : rows)
    {
        std::set<int> present;
        for (const DialogControl& control : dialogTemplate(row.id)->controls)
            present.insert(control.id);
        // Set equality fails on an extra control as well as on a missing one.
        EXPECT_EQ(present, row.controls) << row.id;
    }
}

TEST(DialogTemplates, MarkThePasswordAndTheReadOnlyTexts)
{
    const DialogTemplate& registration = *dialogTemplate(dialogId::registration);
    // Controls are picked by position here, so reordering a template's list breaks these checks
    // even if the ids stay the same.
    EXPECT_EQ(registration.controls[0].style & style::editPassword, 0u);
    EXPECT_NE(registration.controls[1].style & style::editPassword, 0u);
    const DialogTemplate& information = *dialogTemplate(dialogId::information);
    const DialogControl& text = information.controls[1];
    EXPECT_NE(text.style & style::editReadOnly, 0u);
    EXPECT_NE(text.style & style::verticalScroll, 0u);
    EXPECT_EQ(text.extendedStyle, style::extendedClientEdge);
    EXPECT_NE(dialogTemplate(dialogId::yesNo)->controls[2].style & style::editReadOnly, 0u);
}
}
