#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scenario.h"
#include "SimRecording.h"

namespace
{
std::vector<float> customerPositions(Scenario& scenario)
{
    std::vector<float> positions;
    for (Customer* customer : scenario.customers())
        positions.push_back(customer->x);
    return positions;
}

float largestStep(const std::vector<float>& before, const std::vector<float>& after)
{
    float largest = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        largest = std::max(largest, std::fabs(after[i] - before[i]));
    return largest;
}
}

// Half a minute with the menu open in play, a key pressed in it and still held when it closes.
TEST(MenuScenario, AnOpenMenuHoldsTheGameAndWhatIsPressedInItStaysThere)
{
    Scenario scenario;
    scenario.startPlay();
    scenario.runTicks(20);
    const std::uint32_t ticksBefore = scenario.game().ticksRun();
    const std::uint32_t clockBefore = scenario.platform().clock.milliseconds();
    const std::vector<float> customersBefore = customerPositions(scenario);
    ASSERT_FALSE(customersBefore.empty());
    const std::int32_t counterBefore = scenario.bartender().bar;
    const std::int32_t livesBefore = scenario.game().lives().get();

    scenario.platform().window.holdMenuOpen(30000, [&] { scenario.platform().keys.press(VirtualKey::down); });
    scenario.runTicks(1);
    EXPECT_FALSE(scenario.platform().window.isMenuOpen());
    EXPECT_GE(scenario.platform().clock.milliseconds() - clockBefore, 30000u) << "the menu was open that long";
    ASSERT_EQ(scenario.game().ticksRun(), ticksBefore + 1) << "the time in the menu is not caught up";
    EXPECT_LE(largestStep(customersBefore, customerPositions(scenario)), 2.0f);
    EXPECT_EQ(scenario.game().lives().get(), livesBefore);

    scenario.runTicks(10);
    EXPECT_EQ(scenario.bartender().bar, counterBefore) << "the arrow pressed in the menu does not reach the game";
    scenario.platform().keys.release(VirtualKey::down);
    scenario.runTicks(2);
    scenario.tapKey(VirtualKey::down);
    scenario.runTicks(1);
    EXPECT_EQ(scenario.bartender().bar, (counterBefore + 1) % 4) << "a fresh press does";
}

// A menu opened from the script, as sandolin-sim runs it: the same half-minute, no life lost.
TEST(MenuScenario, TheScriptsMenuVerbKeepsTheMenuOpenOnTheVirtualClock)
{
    Scenario scenario("200 menu 30000\n");
    scenario.startPlay();
    scenario.runTo(199);
    const std::int32_t livesBefore = scenario.game().lives().get();
    const std::uint32_t ticksBefore = scenario.game().ticksRun();
    scenario.runTo(200);
    scenario.runTicks(1);
    EXPECT_LE(scenario.game().ticksRun(), ticksBefore + 3);
    EXPECT_EQ(scenario.game().lives().get(), livesBefore);
}

// The space still held from play as the best-score prompt opens with Yes focused: its repeats
// and its release do not answer; a fresh press does once the prompt has settled.
TEST(DialogScenario, AKeyHeldAsTheBestScorePromptOpensDoesNotAnswerItUntilReleased)
{
    SimOptions options;
    options.ticks = ticksPastScriptedGame;
    SimRecording run(scriptedGame() + "590 down space\n"
                                      "dialog 135 key space\n"
                                      "dialog 135 release space\n"
                                      "dialog 135 wait 500\n"
                                      "dialog 135 key space\n"
                                      "dialog 131 cancel\n",
                     options);
    run.run();
    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131})) << "Yes, by the fresh press";
}

// The prompt appears by itself as a game ends, while the player may still be tapping the space
// bar: a tap just as it appears, and its release, do not answer it; half a second later a press
// does.
TEST(DialogScenario, ASpaceTappedAsTheBestScorePromptAppearsDoesNotAnswerIt)
{
    SimOptions options;
    options.ticks = ticksPastScriptedGame;
    SimRecording run(scriptedGame() + "dialog 135 key space\n"
                                      "dialog 135 release space\n"
                                      "dialog 135 wait 300\n"
                                      "dialog 135 key space\n"
                                      "dialog 135 release space\n"
                                      "dialog 135 wait 200\n"
                                      "dialog 135 key space\n"
                                      "dialog 131 cancel\n",
                     options);
    run.run();
    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131})) << "Yes, by the press after half a second";
}
