/*
 * Checks how a button bar lays out its buttons, limits their captions, creates their controls and
 * maps a control back to a command. Buttons are added to a configured bar first; createWindows
 * then makes one control per button through the installed ButtonHost, here a headless one whose
 * records the tests read. moveControls places those controls at an offset from the layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandPanel.h"
#include "backends/headless/HeadlessButtonHost.h"
#include "platform/Service.h"
#include "ui/ButtonBar.h"

namespace
{
class ButtonBarTest : public ::testing::Test
{
protected:
    // Member order matters: the host exists before it is installed, and the bar is destroyed
    // first, while the host is still in place.
    HeadlessButtonHost buttonHost;
    ScopedService<ButtonHost> installed{buttonHost};
    ButtonBar bar;
};

TEST_F(ButtonBarTest, StacksTheProgramsSixButtonsDownToTheFrameBottom)
{
    setUpCommandPanel(bar);
    struct Row
    {
        const char* caption;
        std::uint32_t command;
        int y;
        int height;
        bool multiLine;
    };
    // Each y is the previous y plus the previous height, without a gap: 2 + 37 = 39, 39 + 47 = 86,
    // and finally 207 + 56 = 263, the value expected from nextButtonY.
    const Row rows[] = {
        {"[bgrp_gamerules]", 40002, 2, 37, false},   {"[bgrp_compoinfo]", 40030, 39, 47, true},
        {"[bgrp_reg]", 40007, 86, 47, true},         {"[bgrp_brimlowww]", 40010, 133, 37, false},
        {"[bgrp_clientwww]", 40009, 170, 37, false}, {"[bgrp_send]", 40031, 207, 56, true},
    };
    const auto buttons = bar.buttons();
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t index = 0; index < buttons.size(); ++index)
    {
        const Row& row = rows[index];
        EXPECT_EQ(buttons[index]->caption(), row.caption);
        EXPECT_EQ(buttons[index]->command(), row.command);
        EXPECT_EQ(buttons[index]->ix, 422);
        EXPECT_EQ(buttons[index]->iy, row.y);
        EXPECT_EQ(buttons[index]->width(), 125);
        EXPECT_EQ(buttons[index]->height(), row.height);
        EXPECT_EQ(buttons[index]->isMultiLine(), row.multiLine);
    }
    EXPECT_EQ(bar.nextButtonY(), 263);
    EXPECT_EQ(bar.reportedWidth(), 127);
}

TEST_F(ButtonBarTest, CutsCaptionsLongerThanFortyNineCharacters)
{
    BarButton button("", 1);
    // 49 characters is the longest caption kept. At 50 the whole text is replaced rather than
    // shortened, and the constructor applies the same limit.
    button.setCaption(std::string(49, 'a'));
    EXPECT_EQ(button.caption(), std::string(49, 'a'));
    button.setCaption(std::string(50, 'a'));
    EXPECT_EQ(button.caption(), "caption to long");
    BarButton madeLong(std::string(80, 'b'), 2);
    EXPECT_EQ(madeLong.caption(), "caption to long");
}

TEST_F(ButtonBarTest, ChoosesMultiLineControlsByHeightOrLineFeed)
{
    struct Case
    {
        const char* caption;
        int height;
        bool multiLineControl;
    };
    // Heights 45 and 46 sit on either side of the limit for a caption of one line; at height 30
    // the line feed alone is enough.
    const Case cases[] = {
        {"one line", 45, false},
        {"one line", 46, true},
        {"two\nlines", 30, true},
    };
    bar.configure(0, 0, 100);
    for (const Case& c : cases)
        bar.addButton(new BarButton(c.caption, 1), c.height);
    bar.createWindows(this);
    const auto controls = buttonHost.buttons();
    ASSERT_EQ(controls.size(), 3u);
    for (std::size_t index = 0; index < controls.size(); ++index)
    {
        EXPECT_EQ(controls[index]->style.multiLine, cases[index].multiLineControl) << index;
        EXPECT_EQ(controls[index]->parent, this);
    }
    // The style is fixed at creation.
    bar.buttons()[0]->setCaption("now\ntwo lines");
    EXPECT_FALSE(controls[0]->style.multiLine);
    EXPECT_EQ(controls[0]->caption, "now\ntwo lines");
}

TEST_F(ButtonBarTest, IgnoresButtonsBeforeItIsConfigured)
{
    bar.addButton(new BarButton("early", 1), 30);
    EXPECT_EQ(bar.count(), 0);
    bar.configure(10, 20, 30);
    bar.addButton(new BarButton("late", 2), 30);
    ASSERT_EQ(bar.count(), 1);
    // The late button sits at the configured top, 20, so the early one has taken up no space
    // either.
    EXPECT_EQ(bar.buttons()[0]->iy, 20);
}

TEST_F(ButtonBarTest, MapsControlsToCommandsAndMovesThemTogether)
{
    setUpCommandPanel(bar);
    // Without controls nothing is matched, not even the absent control.
    EXPECT_EQ(bar.commandFor(nullptr), 0u);
    bar.moveControls(5, 5);
    bar.createWindows(nullptr);
    const auto controls = buttonHost.buttons();
    EXPECT_EQ(bar.commandFor(controls[2]), 40007u);
    EXPECT_EQ(bar.commandFor(controls[5]), 40031u);
    EXPECT_EQ(bar.commandFor(&bar), 0u);
    EXPECT_EQ(bar.commandFor(nullptr), 0u);

    // Offsets count from the laid-out position, not from the last move: 422 + 46 = 468 and 207 +
    // 108 = 315, and a move by 0, 0 brings back 422 and 207.
    bar.moveControls(46, 108);
    EXPECT_EQ(controls[0]->x, 468);
    EXPECT_EQ(controls[0]->y, 110);
    EXPECT_EQ(controls[5]->y, 315);
    EXPECT_EQ(controls[5]->height, 56);
    bar.moveControls(0, 0);
    EXPECT_EQ(controls[5]->x, 422);
    EXPECT_EQ(controls[5]->y, 207);
}
}
