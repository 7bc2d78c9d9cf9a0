/*
 * Drives the bartender with scripted keys, ticks and draws, and checks his pose, place, counter
 * and serve requests. A tick samples the keys and then steps the scene, so a key has to change
 * before the tick that should see it. Several tests set his fields directly to reach a state
 * without playing up to it. The celebration and life-lost tests advance by drawing the scene
 * instead of ticking it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BarFixture.h"

namespace
{
struct Place
{
    float x;
    float y;
};

// Expected places by counter, from 0 at the top to 3, with one table for each pose: standing, at
// the tap, serving. The pose shifts him as well as the counter: on counter 2 he stands at 332, 162
// but fills at 348, 164.
constexpr Place standAt[4] = {{320, 75}, {326, 114}, {332, 162}, {338, 210}};
constexpr Place fillAt[4] = {{327, 77}, {335, 115}, {348, 164}, {360, 214}};
constexpr Place serveAt[4] = {{315, 75}, {321, 114}, {327, 162}, {333, 210}};

class BartenderTest : public BarFixture
{
protected:
    // Compares the frame by its index in the fixture's picture set. The coordinates are compared
    // exactly, which works because the tables hold whole numbers that a float represents without
    // rounding.
    void expectPose(std::int32_t frame, const Place& place, const char* when)
    {
        EXPECT_EQ(bartenderFrame(), frame) << when;
        EXPECT_EQ(bar->x, place.x) << when;
        EXPECT_EQ(bar->y, place.y) << when;
        EXPECT_EQ(bar->z, 0) << when;
    }

    // Taps fire before each of the given ticks and returns the ticks in which a serve was
    // requested, taking each request as the game does.
    std::vector<int> serveTicks(const std::vector<int>& tapBefore, int count)
    {
        std::vector<int> raised;
        for (int t = 1; t <= count; ++t)
        {
            if (std::find(tapBefore.begin(), tapBefore.end(), t) != tapBefore.end())
            {
                keys.tap(VirtualKey::space);
            }
            tick();
            if (bar->serveRequested)
            {
                // Lowered at once, so that a request still up from an earlier tick is not counted
                // a second time.
                bar->serveRequested = false;
                raised.push_back(t);
            }
        }
        return raised;
    }
};

TEST_F(BartenderTest, StartsStandingAtTheTopCounterWithNothingPending)
{
    expectPose(Bartender::standFrame, standAt[0], "new");
    EXPECT_EQ(bar->bar, 0);
    EXPECT_EQ(bar->serveBar, -1);
    EXPECT_EQ(bar->pendingServe, -1);
    EXPECT_EQ(bar->ticksSinceServe, 10);
    EXPECT_FALSE(bar->filling || bar->catching || bar->lifeLost || bar->levelDone || bar->freezeRequested ||
                 bar->serveRequested);
}

struct CounterChange
{
    std::int32_t from;
    int key;
    std::int32_t to;
};

class BartenderCounterChange : public BartenderTest, public ::testing::WithParamInterface<CounterChange>
{
};

TEST_P(BartenderCounterChange, ArrowMovesOneCounterAndShowsThereFromTheNextTick)
{
    const CounterChange& c = GetParam();
    bar->bar = c.from;
    // Lets the pose settle at the starting counter, since bar was set by hand and the picture has
    // yet to follow.
    tick();

    keys.press(c.key);
    tick();
    EXPECT_EQ(bar->bar, c.to);
    // The counter changes in the tick of the key press, but the picture follows one tick later:
    // going down from 3, bar is already 0 while he still shows at 338, 210.
    expectPose(Bartender::standFrame, standAt[c.from], "in the tick of the key press");

    ticks(5);
    EXPECT_EQ(bar->bar, c.to) << "holding the arrow moves him only once";
    expectPose(Bartender::standFrame, standAt[c.to], "afterwards");
}

// The pairs 3 to 0 and 0 to 3 cover the wrap past the bottom and the top; the others are plain
// steps.
INSTANTIATE_TEST_SUITE_P(Arrows, BartenderCounterChange,
                         ::testing::Values(CounterChange{0, VirtualKey::down, 1}, CounterChange{2, VirtualKey::down, 3},
                                           CounterChange{3, VirtualKey::down, 0}, CounterChange{0, VirtualKey::up, 3},
                                           CounterChange{2, VirtualKey::up, 1}));

TEST_F(BartenderTest, FillsWhileFireIsHeldAndServesOnReleaseWithThreeTicksOfServePose)
{
    bar->bar = 2;
    tick();
    keys.press(VirtualKey::space);
    ticks(3);
    EXPECT_TRUE(bar->filling);
    EXPECT_FALSE(bar->serveRequested) << "nothing is served while he fills";
    expectPose(Bartender::tapFrame, fillAt[2], "filling");

    keys.release(VirtualKey::space);
    tick();
    EXPECT_FALSE(bar->filling);
    EXPECT_TRUE(bar->serveRequested);
    EXPECT_EQ(bar->serveBar, 2);
    // The release is turned into a request within the same tick, so nothing is left pending, while
    // serveBar still names the counter.
    EXPECT_EQ(bar->pendingServe, -1);
    // Taking the sounds also empties the record, so the check at the end of the test sees only
    // what was played after this tick.
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{230});
    expectPose(Bartender::serveFrame, serveAt[2], "release tick");

    tick();
    expectPose(Bartender::serveFrame, serveAt[2], "second tick after the release");
    tick();
    expectPose(Bartender::serveFrame, serveAt[2], "third tick after the release");
    tick();
    expectPose(Bartender::standFrame, standAt[2], "fourth tick after the release");
    EXPECT_TRUE(effects.takePlayed().empty()) << "one release, one slide";
}

TEST_F(BartenderTest, ArrowPressedWhileFillingIsCarriedOutAfterTheRelease)
{
    bar->bar = 1;
    keys.press(VirtualKey::space);
    tick();
    keys.tap(VirtualKey::down);
    tick();
    keys.tap(VirtualKey::up);
    tick();
    EXPECT_EQ(bar->bar, 1) << "he cannot leave the tap";
    // Up, tapped after down, leaves -1. The release tick adds it to counter 1, giving counter 0,
    // and sets it back to 0.
    EXPECT_EQ(bar->heldDirection, -1) << "the last arrow pressed counts";

    keys.release(VirtualKey::space);
    tick();
    // The serve has to use the counter he filled at, although bar has already moved on in this
    // same tick.
    EXPECT_EQ(bar->serveBar, 1) << "served where he filled";
    EXPECT_EQ(bar->bar, 0);
    EXPECT_EQ(bar->heldDirection, 0);
    expectPose(Bartender::serveFrame, serveAt[1], "release tick");
    tick();
    expectPose(Bartender::serveFrame, serveAt[0], "next tick");
}

TEST_F(BartenderTest, TwoQuickTapsServeTwoGlassesTwoTicksApart)
{
    // Each tap is served one tick after the tick that first sees it: tapped before ticks 1 and 3,
    // served in ticks 2 and 4.
    EXPECT_EQ(serveTicks({1, 3}, 6), (std::vector<int>{2, 4}));
    EXPECT_EQ(effects.takePlayed(), (std::vector<int>{230, 230}));
}

TEST_F(BartenderTest, IgnoresTheKeysWhilePlayIsHalted)
{
    keys.press(VirtualKey::space);
    tick();
    ASSERT_TRUE(bar->filling);
    values.playHalted = true;
    keys.release(VirtualKey::space);
    keys.tap(VirtualKey::down);
    ticks(3);

    EXPECT_TRUE(bar->filling) << "the release is not seen";
    EXPECT_EQ(bar->bar, 0);
    EXPECT_EQ(bar->heldDirection, 0);
    EXPECT_FALSE(bar->serveRequested);
    expectPose(Bartender::tapFrame, fillAt[0], "halted");

    // The reset comes before play goes on, so filling is already false when the keys count again.
    bar->reset();
    values.playHalted = false;
    ticks(3);
    EXPECT_FALSE(bar->filling) << "the reset after a halt drops the glass being filled";
    EXPECT_FALSE(bar->serveRequested);
    EXPECT_TRUE(effects.played().empty());
}

TEST_F(BartenderTest, ReleaseDuringAHaltIsServedOnlyOncePlayGoesOn)
{
    // Set by hand in place of a release, with think called directly so that no keys are sampled.
    // Since bar is still 0, a serveBar of 3 shows that the counter comes from pendingServe.
    bar->pendingServe = 3;
    values.playHalted = true;
    bar->think();
    EXPECT_FALSE(bar->serveRequested);
    EXPECT_EQ(bar->pendingServe, 3);

    values.playHalted = false;
    bar->think();
    EXPECT_TRUE(bar->serveRequested);
    EXPECT_EQ(bar->serveBar, 3);
    EXPECT_EQ(bar->pendingServe, -1);
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{230});
}

TEST_F(BartenderTest, CatchPoseLastsTwoTicksAfterTheLastCall)
{
    bar->bar = 3;
    // A catch shows the same frame as a serve, so idle ticks come first to keep a serve pose,
    // which lasts three ticks, from being mistaken for it.
    ticks(20);
    bar->startCatch();
    tick();
    expectPose(Bartender::serveFrame, serveAt[3], "first tick");
    tick();
    expectPose(Bartender::serveFrame, serveAt[3], "second tick");
    // The flag drops within the second tick while the pose is still showing; the standing pose
    // returns one tick later.
    EXPECT_FALSE(bar->catching);
    tick();
    expectPose(Bartender::standFrame, standAt[3], "third tick");
}

TEST_F(BartenderTest, CatchPoseOverridesTheTap)
{
    keys.press(VirtualKey::space);
    tick();
    bar->startCatch();
    tick();
    // The catch changes only what is shown: with fire still held, the filling goes on underneath.
    EXPECT_TRUE(bar->filling);
    expectPose(Bartender::serveFrame, serveAt[0], "catching while filling");
}

TEST_F(BartenderTest, CelebrationShowsTheTapPoseForSeventeenDrawsThenRaisedArms)
{
    bar->celebrate();
    std::vector<std::int32_t> frames;
    for (int draw = 1; draw <= 120; ++draw)
    {
        scene.draw();
        frames.push_back(bartenderFrame());
    }
    // The first 17 draws, at indexes 0 to 16, show the tap; the other 103 of the 120 show the
    // raised arms. The pose stays after the counter has stopped at 100.
    EXPECT_EQ(std::count(frames.begin(), frames.begin() + 17, Bartender::tapFrame), 17);
    EXPECT_EQ(std::count(frames.begin() + 17, frames.end(), Bartender::celebrateFrame), 103);
    EXPECT_EQ(bar->celebrateTicks, 100) << "counting stops at 100";
    EXPECT_TRUE(bar->levelDone);
}

TEST_F(BartenderTest, LifeLostPoseWinsOverTheCelebrationUntilReset)
{
    bar->celebrate();
    bar->lifeLost = true;
    // Thirty draws go past the seventeenth, where a celebration alone would change its pose, so
    // neither celebration pose may show through.
    for (int draw = 0; draw < 30; ++draw)
    {
        scene.draw();
        EXPECT_EQ(bartenderFrame(), Bartender::lifeLostFrame) << "draw " << draw;
    }

    bar->reset();
    scene.draw();
    EXPECT_EQ(bartenderFrame(), Bartender::standFrame);
    EXPECT_FALSE(bar->levelDone);
    EXPECT_EQ(bar->celebrateTicks, 0);
}

TEST_F(BartenderTest, ResetClearsEveryFlagAndRequest)
{
    // Each field gets a value that differs from the one expected after the reset, so a field that
    // reset forgets makes the test fail.
    bar->bar = 2;
    bar->filling = true;
    bar->pendingServe = 2;
    bar->catching = true;
    bar->catchTicks = 1;
    bar->levelDone = true;
    bar->celebrateTicks = 40;
    bar->lifeLost = true;
    bar->ticksSinceServe = 1;
    bar->freezeRequested = true;
    bar->heldDirection = 1;
    bar->serveRequested = true;
    bar->serveBar = 2;
    bar->setFrame(Bartender::lifeLostFrame);

    bar->reset();

    // No tick or draw comes between, so reset itself has to put the standing frame back.
    expectPose(Bartender::standFrame, standAt[0], "after reset");
    EXPECT_EQ(bar->bar, 0);
    EXPECT_EQ(bar->pendingServe, -1);
    EXPECT_EQ(bar->catchTicks, 0);
    EXPECT_EQ(bar->celebrateTicks, 0);
    EXPECT_EQ(bar->ticksSinceServe, 10);
    EXPECT_EQ(bar->heldDirection, 0);
    EXPECT_EQ(bar->serveBar, -1);
    EXPECT_FALSE(bar->filling || bar->catching || bar->lifeLost || bar->levelDone || bar->freezeRequested ||
                 bar->serveRequested);
}
}
