/*
 * Tests the conversion between unscaled layout pixels and screen pixels at several dpi values. The
 * first test pins rounding and the replication factor; the second walks a column of buttons to
 * show that rounding leaves no gaps or overlaps, then maps scaled pixels back.
 */
#include <gtest/gtest.h>

#include "ui/DisplayScale.h"

namespace
{
TEST(DisplayScale, ScalesTheLayoutByTheDpiOver96WithEdgesRoundedToThePixel)
{
    struct Case
    {
        int dpi;
        int client;     // the 547-pixel client width
        int frameWidth; // the 420 x 263 frame
        int frameHeight;
        int replication;
    };
    // At 144 dpi 547 becomes 820.5 and rounds up to 821. Replication rounds the factor up to a
    // whole number, so 1.25 gives 2, and 72 dpi is treated like 96.
    const Case cases[] = {
        {96, 547, 420, 263, 1},   {120, 684, 525, 329, 2},   {144, 821, 630, 395, 2}, {168, 957, 735, 460, 2},
        {192, 1094, 840, 526, 2}, {288, 1641, 1260, 789, 3}, {72, 547, 420, 263, 1},
    };
    for (const Case& c : cases)
    {
        const DisplayScale scale(c.dpi);
        EXPECT_EQ(scale.position(547), c.client) << c.dpi;
        EXPECT_EQ(scale.position(420), c.frameWidth) << c.dpi;
        EXPECT_EQ(scale.position(263), c.frameHeight) << c.dpi;
        EXPECT_EQ(scale.replication(), c.replication) << c.dpi;
        EXPECT_EQ(scale.isUnscaled(), c.dpi <= 96) << c.dpi;
    }
}

TEST(DisplayScale, NeighbouringSpansStillMeetAndPositionsMapBack)
{
    // The panel's buttons: heights 37, 47, 47, 37, 37, 56 from y 2 down to 263.
    const int heights[] = {37, 47, 47, 37, 37, 56};
    for (int dpi : {96, 120, 144, 168, 192})
    {
        const DisplayScale scale(dpi);
        int y = 2;
        int scaledBottom = scale.position(y);
        for (int height : heights)
        {
            EXPECT_EQ(scale.position(y), scaledBottom) << dpi << " at " << y;
            // The length depends on where the span starts: at 120 dpi the two heights of 47 become
            // 59 and 58, because each edge is rounded by itself.
            scaledBottom = scale.position(y) + scale.length(y, height);
            y += height;
        }
        EXPECT_EQ(scaledBottom, scale.position(263)) << dpi;
        // A pointer anywhere on a scaled pixel maps back to that pixel; left of the picture is negative.
        EXPECT_EQ(scale.unscaled(scale.position(100)), 100) << dpi;
        EXPECT_EQ(scale.unscaled(scale.position(101) - 1), 100) << dpi;
        // Division that truncates towards zero would give 0 here and put the pointer inside the
        // picture.
        EXPECT_EQ(scale.unscaled(-1), -1) << dpi;
    }
}
}
