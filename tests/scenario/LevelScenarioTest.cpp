/*
 * Plays level 1 with simulated input until it is completed and checks the score, the freeze and
 * the level that follows. playLevelOne drives the scenario tick by tick and returns what it
 * observed in a LevelOneRun, which both tests start from. The scenario is left standing on the
 * completing tick, so the tests go on stepping through the freeze from there.
 */
#include <gtest/gtest.h>

#include "Scenario.h"
#include "audio/SoundEffects.h"

namespace
{
// Serves whenever the customer has let go of a glass, so that every drink pushes him further back
// until he leaves; the bartender stays on counter 0 and catches the empties.
struct LevelOneRun
{
    // A tick of 0 means that the event did not happen, which is why the tests assert on it.
    std::uint32_t pushOutTick = 0;
    std::int32_t pushOutGain = 0;
    std::int32_t expectedPushOutGain = 0;
    int emptiesCaught = 0;
    std::uint32_t completedTick = 0;
};

LevelOneRun playLevelOne(Scenario& scenario)
{
    LevelOneRun run;
    scenario.startPlay();
    scenario.runUntil([&] { return scenario.customers().at(0)->x >= 100; }, 400);
    scenario.serve();
    bool wasDrinking = false;
    while (scenario.tick() < 3000 && run.completedTick == 0)
    {
        std::int32_t scoreBefore = scenario.game().score().get();
        // These pointers are read again after the tick, so a caught glass must outlive the tick
        // that marks it dead.
        std::vector<Glass*> emptiesBefore;
        for (Glass* glass : scenario.glasses())
            if (glass->empty && !glass->falling)
                emptiesBefore.push_back(glass);
        std::uint32_t levelStart = static_cast<std::uint32_t>(scenario.values().levelStartTime.get());
        scenario.runTicks(1);

        std::vector<Customer*> customers = scenario.customers();
        if (scenario.bartender().levelDone)
        {
            run.completedTick = scenario.tick();
            break;
        }
        for (Glass* glass : emptiesBefore)
            if (glass->dead)
                ++run.emptiesCaught;
        if (customers.empty() || customers[0]->dead)
        {
            if (run.pushOutTick != 0)
                continue;
            run.pushOutTick = scenario.tick();
            run.pushOutGain = scenario.game().score().get() - scoreBefore;
            std::uint32_t elapsed = scenario.platform().clock.milliseconds() - levelStart;
            // The division drops the remainder: 20000 ms into the level gives 54000 / 20000 = 2,
            // plus 10, so 12 points.
            run.expectedPushOutGain = static_cast<std::int32_t>(54000 / elapsed) + 10;
            continue;
        }
        bool drinking = customers[0]->heldGlass != nullptr;
        // The glass was let go in this very tick, so one serve goes out per drink.
        if (wasDrinking && !drinking)
            scenario.serve();
        wasDrinking = drinking;
    }
    return run;
}
}

TEST(LevelScenario, ALevelIsPlayedFromTheStartKeyToTheNextLevel)
{
    Scenario scenario;
    LevelOneRun run = playLevelOne(scenario);

    ASSERT_NE(run.pushOutTick, 0u) << "the customer was never pushed out";
    EXPECT_EQ(run.pushOutGain, run.expectedPushOutGain);
    EXPECT_GE(run.emptiesCaught, 1);
    ASSERT_NE(run.completedTick, 0u) << "the level was never completed";
    EXPECT_TRUE(scenario.played(run.completedTick, effect::jingle));
    EXPECT_EQ(scenario.game().score().get(), run.pushOutGain + 100);
    EXPECT_EQ(scenario.game().lives().get(), 3);

    // Starts at 1 to count the completing tick itself; the limit of 100 ends the loop if the
    // freeze does not.
    std::uint32_t frozenSteps = 1;
    while (scenario.frozen() && frozenSteps < 100)
    {
        EXPECT_EQ(scenario.game().level().get(), 1);
        scenario.runTicks(1);
        ++frozenSteps;
    }
    // The completing tick's update froze the scene; the freeze lasts 41 steps after it.
    EXPECT_EQ(frozenSteps, 42u);
    EXPECT_EQ(scenario.game().level().get(), 2);
    ASSERT_EQ(scenario.customers().size(), 2u);
    EXPECT_EQ(scenario.customers()[0]->bar, 0);
    EXPECT_EQ(scenario.customers()[1]->bar, 1);
    EXPECT_EQ(scenario.bartender().bar, 0);
    EXPECT_FALSE(scenario.bartender().levelDone);
}

TEST(LevelScenario, TheBartenderCelebratesThroughTheFreeze)
{
    Scenario scenario;
    LevelOneRun run = playLevelOne(scenario);
    ASSERT_NE(run.completedTick, 0u);
    // Two draws per tick: the tap pose for the first 17 draws, then the celebration.
    scenario.runTicks(5);
    EXPECT_EQ(scenario.frameOf(scenario.bartender()), Bartender::tapFrame);
    scenario.runTicks(10);
    EXPECT_EQ(scenario.frameOf(scenario.bartender()), Bartender::celebrateFrame);
}
