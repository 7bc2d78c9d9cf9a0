/*
 * Loses lives in four ways and follows what a loss leads to: a freeze, one life less and the level
 * started again, or the end of the game. The LifeLost suite runs a LossCase function that sets the
 * loss up, then waits for the bartender's lifeLost flag and steps through the freeze. The life is
 * still counted during the freeze and goes when it ends. The other tests use serveOnAnEmptyCounter
 * as their way to lose a life.
 */
#include <gtest/gtest.h>

#include <set>

#include "Scenario.h"
#include "audio/SoundEffects.h"
#include "gfx/FrameBuffer.h"

namespace
{
// Plays level 1 so that the life is lost in one particular way.
struct LossCase
{
    // The generator below makes this the suffix of the test's name, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(Scenario&)> play;
};

void PrintTo(const LossCase& lossCase, std::ostream* output)
{
    *output << lossCase.name;
}

// Needs no input: with nobody serving, the customer walks to the end within the 1000 ticks the
// test waits.
void letTheCustomerReachTheEnd(Scenario&) {}

void serveOnAnEmptyCounter(Scenario& scenario)
{
    // Level 1 has its one customer on counter 0, so nobody on counter 1 stops the glass.
    scenario.moveBartenderTo(1);
    scenario.serve();
}

void serveThenLeaveTheCounter(Scenario& scenario)
{
    scenario.runUntil([&] { return scenario.customers().at(0)->x >= 100; }, 400);
    scenario.serve();
    scenario.runUntil([&] { return scenario.customers().at(0)->heldGlass != nullptr; }, 200);
    // The empty comes back on counter 0 while he stands at counter 2.
    scenario.moveBartenderTo(2);
}

void serveThenFillWhileTheEmptyArrives(Scenario& scenario)
{
    scenario.runUntil([&] { return scenario.customers().at(0)->x >= 100; }, 400);
    scenario.serve();
    scenario.runUntil(
        [&] {
            for (Glass* glass : scenario.glasses())
                if (glass->empty && glass->ix > 250)
                    return true;
            return false;
        },
        400);
    // The key stays down, so he is still filling when the empty arrives; the test releases it
    // after the loss.
    scenario.platform().keys.press(VirtualKey::space);
}

class LifeLost : public testing::TestWithParam<LossCase>
{
};

INSTANTIATE_TEST_SUITE_P(EveryWay, LifeLost,
                         testing::Values(LossCase{"CustomerAtTheEnd", letTheCustomerReachTheEnd},
                                         LossCase{"FullGlassAtTheFarEnd", serveOnAnEmptyCounter},
                                         LossCase{"EmptyNotCaught", serveThenLeaveTheCounter},
                                         LossCase{"EmptyMissedWhileFilling", serveThenFillWhileTheEmptyArrives}),
                         [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });
}

TEST_P(LifeLost, CostsOneLifeAfterTheFreezeAndRestartsTheLevel)
{
    Scenario scenario;
    scenario.startPlay();
    GetParam().play(scenario);
    ASSERT_TRUE(scenario.runUntil([&] { return scenario.bartender().lifeLost; }, 1000));
    std::uint32_t lossTick = scenario.tick();
    EXPECT_TRUE(scenario.played(lossTick, effect::shatter));
    EXPECT_TRUE(scenario.frozen());
    EXPECT_TRUE(scenario.values().playHalted);
    scenario.platform().keys.release(VirtualKey::space);

    // The limit of 100 ticks ends the loop should the freeze not; the exact length, 41 ticks, is
    // checked after it.
    while (scenario.frozen() && scenario.tick() < lossTick + 100)
    {
        EXPECT_EQ(scenario.game().lives().get(), 3);
        EXPECT_EQ(scenario.frameOf(scenario.bartender()), Bartender::lifeLostFrame);
        scenario.runTicks(1);
    }
    EXPECT_EQ(scenario.tick(), lossTick + 41);
    EXPECT_EQ(scenario.game().lives().get(), 2);
    EXPECT_EQ(scenario.game().level().get(), 1);
    ASSERT_EQ(scenario.customers().size(), 1u);
    EXPECT_LT(scenario.customers()[0]->x, 22);
    EXPECT_TRUE(scenario.glasses().empty());
    EXPECT_FALSE(scenario.bartender().lifeLost);
    EXPECT_EQ(scenario.bartender().bar, 0);
    EXPECT_EQ(scenario.frameOf(scenario.bartender()), Bartender::standFrame);
    EXPECT_EQ(scenario.ticksWith(effect::shatter).size(), 1u);
}

TEST(LifeScenario, AFrozenSceneIsStillDrawn)
{
    Scenario scenario;
    scenario.startPlay();
    serveOnAnEmptyCounter(scenario);
    ASSERT_TRUE(scenario.runUntil([&] { return scenario.bartender().lifeLost; }, 200));
    // The broken glass blinks two draws on, two off, so the picture changes while nothing moves.
    std::set<std::vector<std::uint32_t>> pictures;
    const FrameBuffer& frame = FrameBuffer::instance();
    for (int i = 0; i < 8 && scenario.frozen(); ++i)
    {
        scenario.runTicks(1);
        // The set keeps distinct pictures: with two draws a tick, the blink flips from one tick to
        // the next.
        pictures.insert(std::vector<std::uint32_t>(frame.pixels, frame.pixels + frame.pixelCount));
    }
    EXPECT_TRUE(scenario.frozen());
    EXPECT_GE(pictures.size(), 2u);
}

TEST(LifeScenario, TheThirdLifeLostEndsTheGameAndSpaceGoesBackToTheIntro)
{
    Scenario scenario;
    scenario.startPlay();
    for (int life = 3; life > 0; --life)
    {
        // Holds in each round only if the loss before it took exactly one life.
        ASSERT_EQ(scenario.game().lives().get(), life);
        serveOnAnEmptyCounter(scenario);
        ASSERT_TRUE(scenario.runUntil([&] { return scenario.bartender().lifeLost; }, 200));
        scenario.runUntil([&] { return !scenario.frozen(); }, 100);
    }
    // The last loss leaves no life and lays out no level.
    EXPECT_EQ(scenario.game().lives().get(), 0);
    EXPECT_TRUE(scenario.customers().empty());
    EXPECT_TRUE(scenario.inPlay());

    ASSERT_TRUE(scenario.runUntil([&] { return scenario.game().gameFinished; }, 5));
    std::uint32_t gameOverNamed = scenario.tick();
    EXPECT_TRUE(scenario.frozen());
    // A tap during the freeze is dropped with the switch: the new scene starts with clean keys.
    scenario.runTicks(10);
    scenario.tapKey(VirtualKey::space);
    ASSERT_TRUE(scenario.runUntil([&] { return scenario.inGameOver(); }, 100));
    EXPECT_EQ(scenario.tick(), gameOverNamed + 21);
    // Thirty idle ticks would give a tap carried over from the freeze time to leave this screen.
    scenario.runTicks(30);
    EXPECT_TRUE(scenario.inGameOver());

    scenario.tapKey(VirtualKey::space);
    scenario.runTicks(1);
    EXPECT_TRUE(scenario.inIntro());
    EXPECT_EQ(scenario.game().lives().get(), 3);
    EXPECT_EQ(scenario.game().score().get(), 0);
    EXPECT_EQ(scenario.game().level().get(), 1);
}
