/*
 * Checks the table of check marks kept for menu commands. It takes its starting state from the
 * menu data and then changes through its own calls; radio items exclude each other, while check
 * items stand alone.
 */
#include <gtest/gtest.h>

#include "ui/MainMenu.h"
#include "platform/MenuCheckMarks.h"

namespace
{
TEST(MenuCheckMarks, StartFromTheMenuDataAndKeepWhatIsSet)
{
    MenuCheckMarks marks(mainMenu());
    EXPECT_TRUE(marks.isChecked(menuCommand::music));
    EXPECT_TRUE(marks.isChecked(menuCommand::soundEffects));
    EXPECT_FALSE(marks.isChecked(menuCommand::english));
    EXPECT_TRUE(marks.has(menuCommand::quit));

    marks.setChecked(menuCommand::music, false);
    EXPECT_FALSE(marks.isChecked(menuCommand::music));
    EXPECT_TRUE(marks.isChecked(menuCommand::soundEffects));
    marks.setChecked(menuCommand::music, true);
    EXPECT_TRUE(marks.isChecked(menuCommand::music));
}

TEST(MenuCheckMarks, CommandsThatNoItemCarriesHaveNoMark)
{
    // The outer entry has command 0 and no mark, so it is not in the table, while the nested item
    // 7 is found and starts out checked.
    MenuCheckMarks marks({{"[a]", 0, true, true, {{"[b]", 7, true, true, {}, MenuMark::check}}, MenuMark::none}});
    EXPECT_TRUE(marks.isChecked(7));
    EXPECT_FALSE(marks.has(0));
    EXPECT_FALSE(marks.has(8));
    // Setting a command the menu does not carry is ignored and adds no entry for it.
    marks.setChecked(8, true);
    EXPECT_FALSE(marks.isChecked(8));
    EXPECT_FALSE(marks.has(8));
}

TEST(MenuCheckMarks, CheckingARadioItemClearsTheOthersOfItsGroupOnly)
{
    MenuCheckMarks marks(mainMenu());
    marks.setChecked(menuCommand::french, true);
    EXPECT_TRUE(marks.isChecked(menuCommand::french));
    // Checking German has to clear French without a call for French itself.
    marks.setChecked(menuCommand::german, true);
    EXPECT_FALSE(marks.isChecked(menuCommand::french));
    EXPECT_TRUE(marks.isChecked(menuCommand::german));
    EXPECT_FALSE(marks.isChecked(menuCommand::english));
    EXPECT_TRUE(marks.isChecked(menuCommand::music)) << "a check item is no member of the group";
}
}
