/*
 * Drives a PointerController by writing its held fields directly, calling update() and reading the
 * pressed fields, which are 1 for the single update where a button goes down. The first update
 * after construction or reset() uses up the lock-out and reports nothing, so each test spends one
 * before it expects a press.
 */
#include <gtest/gtest.h>

#include "platform/KeyboardController.h"
#include "platform/InputState.h"
#include "platform/PointerController.h"

namespace
{
TEST(PointerController, ButtonsPulseOnTheirDownEdgeAfterTheLockOut)
{
    PointerController pointer;
    EXPECT_TRUE(pointer.isPointer);
    pointer.fireHeld = 1;
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 0) << "the first update after construction only discards";
    EXPECT_EQ(pointer.lockOut, 0);

    pointer.update();
    EXPECT_EQ(pointer.firePressed, 1) << "a button held through the lock-out counts as newly pressed";
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 0);

    pointer.fireHeld = 0;
    pointer.startHeld = 1;
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 0);
    EXPECT_EQ(pointer.startPressed, 1);
    pointer.fireHeld = 1;
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 1);
    EXPECT_EQ(pointer.startPressed, 0);
}

TEST(PointerController, ResetForgetsEverythingAndHeldButtonsPressAgain)
{
    PointerController pointer;
    pointer.update();
    pointer.fireHeld = 1;
    pointer.pointerX = 200;
    pointer.pointerY = 100;
    pointer.update();
    ASSERT_EQ(pointer.firePressed, 1);

    pointer.reset();
    EXPECT_EQ(pointer.fireHeld, 0);
    EXPECT_EQ(pointer.firePressed, 0);
    EXPECT_EQ(pointer.pointerX, 0);
    EXPECT_EQ(pointer.pointerY, 0);
    EXPECT_EQ(pointer.prevFire, 0);
    EXPECT_EQ(pointer.lockOut, 1);

    // reset() also cleared fireHeld, so the button has to be held again before the lock-out and
    // the press that follows it can be seen.
    pointer.fireHeld = 1;
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 0);
    pointer.update();
    EXPECT_EQ(pointer.firePressed, 1);
}

TEST(PointerController, IgnoresTheForegroundFlag)
{
    InputState input;
    PointerController& pointer = input.pointerController;
    // Uses up the lock-out, so that a missing press below could come only from the foreground
    // flag.
    pointer.update();
    input.keyboardController.windowInForeground = false;
    pointer.startHeld = 1;
    pointer.update();
    EXPECT_EQ(pointer.startPressed, 1);
}
}
