/*
 * Follows glasses from the tap to their end: a full one slides left and breaks at the far end if
 * nobody takes it, an empty one slides right until the bartender catches it or it falls and
 * breaks. Most tests place a glass on a counter, advance the fixture's level tick by tick and
 * compare position and flags. A loss is passed on through the bartender's flags, the shared halt
 * and a sound. Full glasses move 4 pixels a tick and empty ones 2, which fixes the tick counts
 * used here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BarFixture.h"

namespace
{
using GlassTest = BarFixture;

struct StartCase
{
    std::int32_t counter;
    float x;
    float y;
};

class GlassStart : public BarFixture, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(GlassStart, AppearsFullBesideTheTapOfItsCounter)
{
    const StartCase& c = GetParam();
    const Glass glass(values, &bartenderSet, c.counter);

    EXPECT_EQ(glass.bar, c.counter);
    EXPECT_EQ(glass.x, c.x);
    EXPECT_EQ(glass.y, c.y);
    EXPECT_EQ(glass.z, -10 - c.y) << "lower counters in front";
    EXPECT_EQ(glassFrame(glass), Glass::fullFrame);
    EXPECT_EQ(glass.blinkOn, 2);
    EXPECT_EQ(glass.blinkOff, 2);
    EXPECT_FALSE(glass.blinking || glass.empty || glass.held || glass.broken || glass.falling || glass.lossReported);
}

INSTANTIATE_TEST_SUITE_P(Counters, GlassStart,
                         ::testing::Values(StartCase{0, 300, 66}, StartCase{1, 305, 105}, StartCase{2, 310, 151},
                                           StartCase{3, 315, 204}));

// A serve request names the bartender's counter; one outside the bar has no tap to start from.
TEST_F(GlassTest, NoGlassIsBuiltForACounterOutsideTheBar)
{
    for (std::int32_t counter : {-1, 4, 1000})
    {
        EXPECT_EQ(addGlass(counter), nullptr) << "counter " << counter;
    }
    ticks(1);
    EXPECT_EQ(values.levelRoster.count(), 0);
    EXPECT_EQ(scene.objects.count(), 1) << "only the bartender";
}

TEST_F(GlassTest, FullGlassNobodyTakesBreaksAtTheFarEndAndCostsALife)
{
    Glass* glass = addGlass(0);
    // From 300 at 4 pixels a tick, 72 ticks lead to 12, still on the counter, and the next one to
    // 8, beyond its far end.
    ticks(72);
    EXPECT_EQ(glass->x, 12);
    EXPECT_FALSE(glass->broken);
    EXPECT_FALSE(bar->lifeLost);

    tick();
    EXPECT_EQ(glass->x, 8);
    EXPECT_TRUE(glass->broken);
    EXPECT_TRUE(glass->lossReported);
    EXPECT_TRUE(glass->blinking);
    EXPECT_TRUE(bar->lifeLost);
    EXPECT_TRUE(bar->freezeRequested);
    EXPECT_TRUE(values.playHalted);
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{229});
    scene.draw();
    EXPECT_EQ(bartenderFrame(), Bartender::lifeLostFrame);

    ticks(10);
    EXPECT_EQ(glass->x, 8) << "a broken glass stays where it broke";
    EXPECT_TRUE(effects.takePlayed().empty()) << "the loss is reported once";
    EXPECT_FALSE(glass->dead);
}

TEST_F(GlassTest, BrokenGlassBlinksTwoDrawsShownTwoHidden)
{
    Glass* glass = addGlassAt(0, 11, false);
    tick();
    ASSERT_TRUE(glass->broken);
    std::vector<bool> shown;
    // The flag is read after each draw and changes at the second, fourth, sixth and eighth, which
    // makes two draws for either state.
    for (int draw = 0; draw < 8; ++draw)
    {
        glass->draw();
        shown.push_back(glass->blinkShown);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, true, false, false, true}));
}

TEST_F(GlassTest, EmptyOnTheBartendersCounterIsCaughtInTheLastTwentyPixels)
{
    Glass* glass = addGlassAt(0, 270, true);
    // At 2 pixels a tick the bartender's reach begins between 274 and 276, and the catch itself
    // between 284 and 286.
    ticks(2);
    EXPECT_EQ(glass->x, 274);
    EXPECT_EQ(glassFrame(*glass), Glass::emptyFrame);
    EXPECT_FALSE(bar->catching);

    ticks(1);
    EXPECT_EQ(glass->x, 276);
    EXPECT_TRUE(bar->catching) << "he reaches out 30 pixels before the catch line";

    ticks(4);
    EXPECT_EQ(glass->x, 284);
    EXPECT_FALSE(glass->dead);
    tick();
    EXPECT_EQ(glass->x, 286);
    EXPECT_TRUE(glass->dead) << "caught";
    EXPECT_FALSE(bar->lifeLost);

    tick();
    values.levelRoster.sweepDead();
    EXPECT_EQ(values.levelRoster.count(), 0) << "swept out like every finished object";
    EXPECT_TRUE(effects.played().empty());
}

TEST_F(GlassTest, EmptyMissedWhileFillingFallsAndBreaksNineTicksLater)
{
    keys.press(VirtualKey::space);
    Glass* glass = addGlassAt(0, 270, true);
    // Holding space keeps him filling, so the glass passes through the catch zone: 270 + 17 * 2 =
    // 304 is still on the counter, 306 is beyond it. It then drops 4 pixels a tick and breaks in
    // the ninth, 36 pixels down.
    ticks(17);
    EXPECT_EQ(glass->x, 304);
    EXPECT_FALSE(glass->falling) << "not caught while he fills, but still on the counter";

    tick();
    EXPECT_EQ(glass->x, 306);
    EXPECT_TRUE(glass->falling);

    ticks(8);
    EXPECT_EQ(glass->y, 66 + 32);
    EXPECT_FALSE(glass->broken);
    EXPECT_FALSE(bar->lifeLost);

    tick();
    EXPECT_EQ(glass->x, 306) << "it falls straight down";
    EXPECT_EQ(glass->y, 66 + 36);
    EXPECT_FALSE(glass->falling);
    EXPECT_TRUE(glass->broken);
    EXPECT_TRUE(bar->lifeLost);
    EXPECT_TRUE(bar->freezeRequested);
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{229});
    EXPECT_FALSE(bar->serveRequested) << "the release after the halt is not served";
}

TEST_F(GlassTest, EmptyOnAnotherCounterFalls)
{
    bar->bar = 2;
    Glass* glass = addGlassAt(1, 300, true);
    // The edge depends on the counter: 310 still holds a glass here, while on counter 0 a glass at
    // 306 already falls.
    ticks(5);
    EXPECT_FALSE(glass->falling) << "x 310 is still on counter 1";
    tick();
    EXPECT_TRUE(glass->falling);
    EXPECT_FALSE(glass->dead);
    EXPECT_FALSE(bar->catching) << "he only reaches for glasses on his own counter";
}

TEST_F(GlassTest, BartenderSteppingOntoTheCounterCatchesTheEmptyInThatTick)
{
    bar->bar = 1;
    Glass* glass = addGlassAt(0, 290, true);
    // 292 is inside the catch zone of counter 0, so only his place on counter 1 leaves the glass
    // uncaught. The second half needs the catch to see his counter after the key has moved him in
    // that same tick.
    tick();
    EXPECT_EQ(glass->x, 292);
    EXPECT_FALSE(glass->dead);

    keys.tap(VirtualKey::up);
    tick();
    EXPECT_EQ(bar->bar, 0);
    EXPECT_TRUE(glass->dead);
}

TEST_F(GlassTest, TwoGlassesLostInOneTickReportTwoLossesOnOneFlag)
{
    // lifeLost is a plain flag, so two losses in one tick cannot be counted from it, while the
    // sound is played once per glass.
    Glass* top = addGlassAt(0, 12, false);
    Glass* bottom = addGlassAt(3, 12, false);
    tick();
    EXPECT_TRUE(top->lossReported);
    EXPECT_TRUE(bottom->lossReported);
    EXPECT_TRUE(bar->lifeLost);
    EXPECT_EQ(effects.takePlayed(), (std::vector<int>{229, 229}));
}

TEST_F(GlassTest, HeldGlassIsHiddenAndStill)
{
    Glass* glass = addGlassAt(2, 150, false);
    tick();
    // It slid from 150 to 146 before being held and stays there. Let go as an empty, it turns
    // round and moves to 148.
    glass->held = true;
    ticks(5);
    EXPECT_FALSE(glass->visible);
    EXPECT_EQ(glass->x, 146);
    EXPECT_EQ(glass->y, 151);

    glass->held = false;
    glass->empty = true;
    tick();
    EXPECT_TRUE(glass->visible);
    EXPECT_EQ(glass->x, 148);
    EXPECT_EQ(glassFrame(*glass), Glass::emptyFrame);
}
}
