/*
 * Runs the whole program on the headless platform and steers it as a user would, through menu
 * commands. Commands are queued on the window and take effect in the next main-loop pass, and each
 * pass first moves the virtual clock by one tick period, so the scenarios do not depend on real
 * time. The tests follow a language change through menu, panel and settings, a message box that
 * stays open for a minute, and the values a second run finds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Engine.h"
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "backends/headless/HeadlessMenu.h"
#include "backends/headless/HeadlessPlatform.h"
#include "game/Game.h"
#include "online/SettingsFile.h"
#include "online/SettingsStore.h"
#include "ui/GameWindow.h"
#include "ui/MainMenu.h"

namespace
{
using namespace menuCommand;

// Copies the captions as they are at the time of the call, in panel order, so call it again after
// each language change.
std::vector<std::string> panelCaptions(Program& program)
{
    std::vector<std::string> captions;
    for (BarButton* button : program.window().buttonBar().buttons())
        captions.push_back(button->caption());
    return captions;
}

// One main-loop pass a tick later on the virtual clock.
void runPass(HeadlessPlatform& platform, Program& program)
{
    platform.clock.advance(Engine::defaultTickPeriodMs);
    program.runPass();
}

void runPasses(HeadlessPlatform& platform, Program& program, int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        runPass(platform, program);
}

// Tests the condition before each pass, so a state already reached costs no pass. The limit turns
// a scene that never arrives into a failed assertion instead of an endless loop.
bool runUntil(HeadlessPlatform& platform, Program& program, const std::function<bool()>& condition, int limit = 500)
{
    for (int pass = 0; pass < limit; ++pass)
    {
        if (condition())
            return true;
        runPass(platform, program);
    }
    return false;
}

// Queues the command and runs the pass that handles it, so the caller can check the effect
// straight away.
void choose(HeadlessPlatform& platform, Program& program, std::uint16_t command)
{
    platform.window.queueCommand(command);
    runPass(platform, program);
}

// Holds every message box open for a while before the scripted answer is given.
class SlowMessageBox : public MessageBoxHost
{
public:
    // Keeps a reference to the platform, which must therefore outlive this host.
    SlowMessageBox(HeadlessPlatform& platform, std::uint32_t heldMs) : platform(platform), heldMs(heldMs) {}
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override
    {
        // Time moves while the program is still inside the call, as it does when a user leaves a
        // box open. The scripted answer then comes from the platform's own host.
        platform.clock.advance(heldMs);
        return platform.messageBoxes.show(owner, text, caption, buttons);
    }

private:
    HeadlessPlatform& platform;
    std::uint32_t heldMs;
};

TEST(ProgramMenuScenario, LanguagesSwitchMenuAndPanelAndKeepTheCheckMarks)
{
    HeadlessPlatform platform;
    SettingsStore settings;
    Program program(settings);
    runPasses(platform, program, 3);
    HeadlessMenu& menu = *platform.window.headlessMenu();
    EXPECT_EQ(menu.itemText(0), "Game");
    EXPECT_EQ(panelCaptions(program)[0], "How to play");
    // The language items mark the language loaded, from the start on.
    EXPECT_TRUE(menu.isChecked(english));
    EXPECT_FALSE(menu.isChecked(french));

    // Music starts out checked; switching it off gives the language changes below a non-default
    // mark to preserve.
    choose(platform, program, music);
    EXPECT_FALSE(menu.isChecked(music));
    choose(platform, program, french);
    // This local hides the command of the same name from here on, which is why the checks below
    // write menuCommand::french.
    const std::vector<std::string> french = menu.textsInWalkOrder();
    EXPECT_EQ(french[0], "Jeu");
    EXPECT_EQ(french[13], "Accessoires");
    EXPECT_EQ(panelCaptions(program)[1], "Gagne de\ngros prix!");
    EXPECT_FALSE(menu.isChecked(music));
    EXPECT_TRUE(menu.isChecked(soundEffects));
    EXPECT_TRUE(menu.isChecked(menuCommand::french));
    EXPECT_FALSE(menu.isChecked(english));

    choose(platform, program, german);
    EXPECT_TRUE(menu.isChecked(german));
    EXPECT_FALSE(menu.isChecked(menuCommand::french));
    EXPECT_EQ(menu.itemText(0), "Spiel");
    EXPECT_EQ(panelCaptions(program)[5], "Schicken Sie das\nSpiel einem Bekannten");
    EXPECT_FALSE(menu.isChecked(music));
    // The buttons' controls show the translated captions too.
    EXPECT_EQ(platform.buttons.buttons()[5]->caption, "Schicken Sie das\nSpiel einem Bekannten");
    const SettingsValues& stored = platform.settings.valuesOf(settingsKeyPath(Program::title));
    EXPECT_FALSE(stored.empty());
}

TEST(ProgramMenuScenario, AMessageBoxHeldOpenDoesNotMakeTheGameCatchUp)
{
    HeadlessPlatform platform;
    SlowMessageBox slowBoxes(platform, 60000);
    // Puts the slow host in place of the platform's own for the length of this test.
    ScopedService<MessageBoxHost> installed{slowBoxes};
    SettingsStore settings;
    Program program(settings);
    runPasses(platform, program, 5);
    // The answer has to be queued first, because the box opens and asks for it within the pass
    // that choose runs.
    platform.answers.add({0, "no", {}, "messagebox no"});

    choose(platform, program, competitionInfo);
    // Read after the box has closed, when the clock already holds the extra 60000 ms. Two further
    // passes may then add at most two ticks; working off the backlog would add far more.
    const std::uint32_t ticksBefore = program.game().ticksRun();
    runPasses(platform, program, 2);
    EXPECT_LE(program.game().ticksRun() - ticksBefore, 2u) << "a minute of ticks was caught up";
    EXPECT_EQ(platform.messageBoxes.shown().size(), 1u);
    EXPECT_FALSE(platform.answers.failed()) << platform.answers.failure();
}

TEST(ProgramMenuScenario, RemembersLanguageAndPlayTimeAcrossRuns)
{
    HeadlessPlatform platform;
    std::uint32_t firstRunPlayTime = 0;
    {
        // The inner scope destroys the first program and its settings before anything is read
        // back. The platform stays outside it because it holds the stored values both runs share.
        SettingsStore settings;
        Program program(settings);
        runPasses(platform, program, 3);
        choose(platform, program, german);
        // Play until the customers have taken every life: the play time counts once play ends.
        Game& game = program.game();
        // The start command is sent only once the intro scene is showing and canStart is set.
        ASSERT_TRUE(
            runUntil(platform, program, [&] { return game.currentScene() == &game.introScene() && game.canStart; }));
        platform.window.queueCommand(start);
        ASSERT_TRUE(runUntil(platform, program, [&] { return game.currentScene() == &game.playScene(); }));
        // Losing every life takes far longer than a scene change, so the default limit of 500
        // passes is raised.
        ASSERT_TRUE(runUntil(
            platform, program, [&] { return game.currentScene() == &game.gameOverScene(); }, 20000));
        runPasses(platform, program, 2);
        // Copied out because the game ends with this scope, while the stored number is compared
        // after it.
        firstRunPlayTime = game.runPlayTime;
        EXPECT_GT(firstRunPlayTime, 0u);
    }
    SettingsStore store;
    ASSERT_TRUE(openSettings(store, Program::title));
    // 2 is the stored number for German, which the second run turns back into "Spiel".
    EXPECT_EQ(store.readNumber("language"), 2u);
    EXPECT_EQ(store.readNumber("time"), firstRunPlayTime);

    SettingsStore secondSettings;
    Program secondRun(secondSettings);
    runPasses(platform, secondRun, 2);
    EXPECT_EQ(platform.window.headlessMenu()->itemText(0), "Spiel");
    EXPECT_EQ(secondRun.commands().storedPlayTime(), firstRunPlayTime);
}
}
