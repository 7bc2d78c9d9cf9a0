/*
 * Checks how a dialog is refitted when its texts need more room than the layout gives them. A fake
 * measure supplies caption widths and wrapped heights by control index, so the results do not
 * depend on a font. A caption that is too wide stretches the whole dialog sideways, and a wrapped
 * text that is too tall pushes down what lies below it. The control list is changed in place and
 * the new dialog size is returned.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/DialogFit.h"

namespace
{
// Captions of so many pixels; wrapped texts of so many pixels of area, lines 10 high.
class FakeMeasure : public DialogTextMeasure
{
public:
    std::map<std::size_t, int> captions;
    std::map<std::size_t, int> areas;

    // A control without an entry measures 0 and so never asks for more room.
    int captionWidth(std::size_t control) override { return captions.contains(control) ? captions[control] : 0; }
    int wrappedHeight(std::size_t control, int width) override
    {
        const int area = areas.contains(control) ? areas[control] : 0;
        // Rounds up to whole lines of 10: an area of 12000 at width 200 gives 6 lines, or 60, and
        // 12001 would give 70. The width must not be 0, as it is part of the divisor.
        return (area + width * 10 - 1) / (width * 10) * 10;
    }
};

// A text over a group box with an edit in it, a row of two buttons below: the shape of the
// registration and send-game dialogs.
std::vector<FitControl> form()
{
    return {
        {10, 10, 200, 40, true, false},  // 0 text
        {10, 60, 200, 30, false, false}, // 1 group box
        {20, 70, 180, 12, false, false}, // 2 edit in it
        {10, 100, 90, 14, false, false}, // 3 button
        {110, 100, 90, 14, false, false} // 4 button
    };
}
}

TEST(DialogFit, TextsThatFitLeaveTheDialogAsItIs)
{
    std::vector<FitControl> controls = form();
    FakeMeasure measure;
    // Button 4 is 90 wide and its caption needs exactly 90, which still counts as fitting.
    measure.captions = {{3, 50}, {4, 90}, {1, 120}};
    measure.areas = {{0, 200 * 40}};
    const WindowSize size = fitDialog(controls, {220, 124}, measure, 1000);
    EXPECT_EQ(size.width, 220);
    EXPECT_EQ(size.height, 124);
    EXPECT_EQ(controls[4].x, 110);
    EXPECT_EQ(controls[0].height, 40);
}

TEST(DialogFit, ALongCaptionWidensTheWholeDialogKeepingItsRowsAndEdges)
{
    std::vector<FitControl> controls = form();
    FakeMeasure measure;
    // The caption needs 135 where the button has 90, a factor of 1.5. Every horizontal measure
    // grows by it: the dialog from 220 to 330, the button's left edge from 110 to 165.
    measure.captions = {{4, 135}};
    const WindowSize size = fitDialog(controls, {220, 124}, measure, 1000);
    EXPECT_EQ(size.width, 330);
    EXPECT_EQ(controls[4].width, 135) << "the caption shows whole";
    EXPECT_EQ(controls[3].x + controls[3].width, 150);
    EXPECT_EQ(controls[4].x, 165) << "still beside the other button";
    EXPECT_EQ(controls[1].width, 300) << "the group box still spans the dialog";
    EXPECT_EQ(controls[3].y, 100) << "nothing moves down";
}

TEST(DialogFit, AWrappedTextGrowsDownAndPushesWhatLiesBelowIt)
{
    std::vector<FitControl> controls = form();
    FakeMeasure measure;
    // At width 200 the text needs 60 instead of 40, so the controls below it and the dialog's
    // bottom edge move down by 20.
    measure.areas = {{0, 200 * 60}};
    const WindowSize size = fitDialog(controls, {220, 124}, measure, 1000);
    EXPECT_EQ(controls[0].height, 60);
    EXPECT_EQ(controls[1].y, 80);
    EXPECT_EQ(controls[2].y, 90);
    EXPECT_EQ(controls[3].y, 120);
    EXPECT_EQ(controls[4].y, 120);
    EXPECT_EQ(size.height, 144);
    EXPECT_EQ(size.width, 220);
}

TEST(DialogFit, AScrollingTextGrowsOnlyUpToTheLargestHeight)
{
    std::vector<FitControl> controls = {{5, 5, 100, 50, true, true}, {30, 60, 40, 14, false, false}};
    FakeMeasure measure;
    // The text would need a height of 500, but the dialog may grow only from 80 to 200. The text
    // gets those 120 on top of its 50, and the button moves from 60 to 180.
    measure.areas = {{0, 100 * 500}};
    const WindowSize size = fitDialog(controls, {110, 80}, measure, 200);
    EXPECT_EQ(size.height, 200);
    EXPECT_EQ(controls[0].height, 170);
    EXPECT_EQ(controls[1].y, 180) << "the button stays below the text";
}
