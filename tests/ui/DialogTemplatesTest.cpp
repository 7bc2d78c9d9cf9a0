#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/ControlStyles.h"
#include "ui/DialogTemplates.h"

namespace
{
using Kind = DialogControlKind;
using Layout = std::tuple<int, Kind, int, int, int, int>;  // id, kind, x, y, width, height

std::vector<Layout> layoutOf(const DialogTemplate& dialog)
{
    std::vector<Layout> layout;
    for (const DialogControl& control : dialog.controls)
        layout.emplace_back(control.id, control.kind, control.x, control.y, control.width, control.height);
    return layout;
}

TEST(DialogTemplates, LayOutTheFourDialogsInDialogUnits)
{
    struct Row
    {
        int id;
        int width, height;
        bool closeBox;
        std::vector<Layout> controls;
    };
    const Row rows[] = {
        {129, 277, 148, false, {{1, Kind::defaultPushButton, 111, 129, 50, 14}, {1007, Kind::edit, 7, 5, 263, 116}}},
        {135, 182, 85, true,
         {{6, Kind::defaultPushButton, 26, 64, 50, 14},
          {7, Kind::pushButton, 101, 64, 50, 14},
          {1009, Kind::edit, 7, 7, 168, 47}}},
        {131, 236, 148, false,
         {{1003, Kind::edit, 11, 68, 215, 12},
          {1004, Kind::edit, 12, 100, 215, 12},
          {1, Kind::defaultPushButton, 7, 127, 71, 14},
          {2, Kind::pushButton, 84, 127, 71, 14},
          {1002, Kind::pushButton, 161, 127, 71, 14},
          {1006, Kind::groupBox, 7, 58, 225, 29},
          {1008, Kind::groupBox, 7, 89, 225, 31},
          {1010, Kind::staticText, 7, 7, 225, 52}}},
        {380, 268, 148, true,
         {{1, Kind::defaultPushButton, 69, 127, 50, 14},
          {2, Kind::pushButton, 148, 127, 50, 14},
          {1015, Kind::groupBox, 7, 60, 254, 28},
          {1014, Kind::edit, 13, 71, 237, 12},
          {1016, Kind::groupBox, 7, 92, 254, 28},
          {1017, Kind::edit, 13, 103, 237, 12},
          {1019, Kind::staticText, 7, 7, 254, 53}}},
    };
    for (const Row& row : rows)
    {
        const DialogTemplate* dialog = dialogTemplate(row.id);
        ASSERT_NE(dialog, nullptr) << row.id;
        EXPECT_EQ(dialog->width, row.width) << row.id;
        EXPECT_EQ(dialog->height, row.height) << row.id;
        EXPECT_EQ((dialog->style & style::systemMenu) != 0, row.closeBox) << row.id;
        EXPECT_EQ(dialog->fontName, "MS Sans Serif");
        EXPECT_EQ(dialog->fontPoints, 8);
        EXPECT_EQ(layoutOf(*dialog), row.controls) << row.id;
        for (const DialogControl& control : dialog->controls)
            EXPECT_EQ(control.style & (style::child | style::visible), style::child | style::visible);
    }
    EXPECT_EQ(dialogTemplate(128), nullptr);
}

TEST(DialogTemplates, MarkThePasswordAndTheReadOnlyTexts)
{
    const DialogTemplate& registration = *dialogTemplate(dialogId::registration);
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
