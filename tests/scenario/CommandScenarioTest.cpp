/*
 * Plays scripted menu commands through a headless session and checks what the player would have
 * seen: dialogs, message boxes, captions, opened pages and stored settings. A script line with a
 * tick number issues a command or key press, and lines without one queue answers, which are used
 * up in order as dialogs and boxes appear. SimRecording runs the script and keeps one report per
 * tick, so the report at index i belongs to tick i + 1. An unanswered or wrongly answered dialog
 * ends the run.
 */
#include <gtest/gtest.h>

#include "SimRecording.h"
#include "backends/headless/HeadlessMenu.h"
#include "game/GameWideValues.h"
#include "ui/GameWindow.h"
#include "ui/MainMenu.h"

namespace
{
SimOptions runOf(std::uint32_t ticks)
{
    SimOptions options;
    options.ticks = ticks;
    return options;
}

// Each position is the previous one plus one plus the size of that popup: 0 + 1 + 3 = 4, and 8 + 1
// + 4 = 13. The spacer at 16 has no popup, so the last item follows at 17. Adding a menu item
// shifts the later positions, and at() throws if the list is too short.
std::vector<std::string> menuBar(const SimCaptions& captions)
{
    // Walk order puts each bar item before its popup's items: 3, 3, 4 and 2 items, the spacer, 3.
    const std::size_t barPositions[] = {0, 4, 8, 13, 16, 17};
    std::vector<std::string> bar;
    for (std::size_t position : barPositions)
        bar.push_back(captions.menu.at(position));
    return bar;
}
}

TEST(CommandScenario, TheRegisterCommandWaitsForTheEndOfTheGame)
{
    // During play the command opens nothing, so the run needs no answer for it; after a best
    // score that was not registered it opens the registration dialog.
    SimRecording run(scriptedGame() + "300 command 40007\n"
                                      "dialog 135 no\n"
                                      "650 command 40007\n"
                                      "dialog 131 cancel\n",
                     runOf(ticksPastScriptedGame));
    run.run();

    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    // 135 is answered with "no", which leaves the score unregistered, so the second command can
    // open 131. The command given during play adds no entry.
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131}));
    const SimTickReport* registration = run.firstWithDialog(131);
    ASSERT_NE(registration, nullptr);
    // A command scripted for tick 650 is reported with the tick that follows it, just as the one
    // for 300 appears with 301.
    EXPECT_EQ(registration->tick, 651u);
    EXPECT_EQ(registration->commands, std::vector<std::uint16_t>{40007});
    EXPECT_EQ(run.reports.at(300).commands, std::vector<std::uint16_t>{40007}) << "reported with tick 301";
    EXPECT_TRUE(run.reports.at(300).dialogs.empty());
    EXPECT_EQ(run.bestScore().get(), scoreOfThatGame());
}

TEST(CommandScenario, LanguagesChosenFromTheMenuTranslateMenuAndPanelAndKeepTheCheckMarks)
{
    SimRecording run("5 command 40032\n"
                     "10 command 40026\n"
                     "20 command 40036\n"
                     "30 command 40025\n",
                     runOf(40));
    run.run();

    struct Expected
    {
        // One more than the tick in the script, because the change shows in the next report.
        std::uint32_t tick;
        std::vector<std::string> bar;
        const char* registerButton;
        std::uint32_t storedLanguage;
    };
    const Expected languages[] = {
        {11, {"Spiel", "Information", "Internet", "Einstellungen", " ", "Language"}, "Spielstand speichern", 2},
        {21, {"Jeu", "Info", "Internet", "Accessoires", " ", "Language"}, "Enregistrement r\xC3\xA9sultat", 1},
        {31, {"Game", "Info", "Internet", "Settings", " ", "Language"}, "Register score", 0},
    };
    // The first report carries the captions too, as there is nothing earlier for them to be
    // unchanged from.
    ASSERT_TRUE(run.reports.at(0).captions);
    for (const Expected& language : languages)
    {
        SCOPED_TRACE(language.registerButton);
        const SimTickReport& report = run.reports.at(language.tick - 1);
        ASSERT_TRUE(report.captions) << "the captions are reported when they change";
        EXPECT_EQ(menuBar(*report.captions), language.bar);
        // Index 19 is the second entry of the language popup, whose bar item stands at 17. It
        // reads the same whichever language is chosen.
        EXPECT_EQ(report.captions->menu.at(19), "Fran\xC3\xA7"
                                                "ais")
            << "UTF-8 in every language";
        ASSERT_EQ(report.captions->buttons.size(), 6u);
        EXPECT_EQ(report.captions->buttons[2], language.registerButton);
        EXPECT_FALSE(run.reports.at(language.tick).captions) << "and only then";
    }
    // The last choice, English, is the one that stays stored.
    EXPECT_EQ(run.setting("language"), SettingsValue::ofNumber(0));

    HeadlessMenu* menu = run.session.platform().window.headlessMenu();
    ASSERT_NE(menu, nullptr);
    // The music item was unchecked at tick 5, and three translations later it must still be, while
    // the sound effects keep their mark.
    EXPECT_FALSE(menu->isChecked(menuCommand::music)) << "switched off before the languages";
    EXPECT_TRUE(menu->isChecked(menuCommand::soundEffects));
}

TEST(CommandScenario, LanguageChoicesAreStored)
{
    // Each command gets a recording of its own, so the stored number comes from that command
    // alone.
    for (auto [command, language] : {std::pair{40026, 2u}, std::pair{40036, 1u}})
    {
        SimRecording run("3 command " + std::to_string(command) + "\n", runOf(5));
        run.run();
        EXPECT_EQ(run.setting("language"), SettingsValue::ofNumber(language)) << command;
    }
}

namespace
{
struct CompetitionCase
{
    const char* answer;
    std::vector<std::string> urls;
};
}

TEST(CommandScenario, TheCompetitionBoxHeldOpenForAMinuteCostsNoCatchUpTicks)
{
    const CompetitionCase cases[] = {
        {"yes", {"http://go.brimlo.example/redirect.asp?gameid=33&button=competition"}},
        {"no", {}},
    };
    for (const CompetitionCase& answerCase : cases)
    {
        SCOPED_TRACE(answerCase.answer);
        SimOptions options = runOf(200);
        // Every answer takes 60000 ms of the session's clock, which stands in for a player leaving
        // the box open.
        options.answerMs = 60000;
        SimRecording run(std::string("60 tap space\n100 command 40030\nmessagebox ") + answerCase.answer + "\n",
                         options);
        std::vector<float> customerX;
        run.watcher = [&](const SimTickReport&) {
            ObjectList& levelRoster = run.game().values().levelRoster;
            // Records 0 while the roster is empty, so that the index still matches the tick.
            customerX.push_back(levelRoster.first() ? levelRoster.first()->x : 0.0f);
        };
        run.run();

        EXPECT_EQ(run.messageBoxes(), std::vector<std::string>{"Info about competition"});
        EXPECT_EQ(run.urls(), answerCase.urls);
        // The box opened after tick 100 and held the clock for a minute.
        EXPECT_GE(run.clockAtTick.at(100) - run.clockAtTick.at(99), 60000u);
        // Afterwards one tick runs per tick period: none share a pass to catch up.
        for (std::size_t i = 101; i < run.clockAtTick.size(); ++i)
            ASSERT_GE(run.clockAtTick[i] - run.clockAtTick[i - 1], 20u) << "tick " << i + 1;
        // The customer walked on as if the minute had not passed.
        EXPECT_LT(customerX.at(110) - customerX.at(99), customerX.at(99) - customerX.at(70));
    }
}

TEST(CommandScenario, ADialogOrMessageBoxWithoutAnAnswerStopsTheRun)
{
    struct Case
    {
        std::string script;
        const char* message;
    };
    // The third case shows that an earlier answer is used up and does not serve a later dialog. In
    // the fourth an answer is waiting but is of the wrong kind, which stops the run as well.
    const Case cases[] = {
        {"10 command 40002\n", "no answer for dialog 129"},
        {"10 command 40030\n", "no answer for message box \"Info about competition\""},
        {"10 command 40002\ndialog 129 ok\n20 command 40031\n", "no answer for dialog 380"},
        {"10 command 40031\nmessagebox yes\n", "the next answer, \"messagebox yes\", is not for dialog 380"},
    };
    for (const Case& stopCase : cases)
    {
        SCOPED_TRACE(stopCase.script);
        SimRecording run(stopCase.script, runOf(100));
        EXPECT_FALSE(run.session.run(nullptr));
        EXPECT_TRUE(run.session.answersFailed());
        EXPECT_EQ(run.session.error(), stopCase.message);
        // The options allow 100 ticks, and the latest command comes at tick 20, so a count below
        // 30 shows the run ended early.
        EXPECT_LT(run.session.ticksRun(), 30u) << "the run stops in the pass that found no answer";
    }
}

TEST(CommandScenario, TheSendGameDialogStaysOpenAfterYesAndTakesTheNextAnswer)
{
    // A slip in an address (a space inside, an empty field) is said in the dialog and sends
    // nothing; the mended address is sent.
    SimRecording run("10 command 40031\n"
                     "dialog 380 send \"ann@example.org\" \"bo b@example.org\"\n"
                     "messagebox ok\n"
                     "dialog 380 send \" ann@example.org\" \"bob+game@example.org \"\n"
                     "messagebox yes\n"
                     "dialog 380 send \"ann@example.org\" \"\"\n"
                     "messagebox ok\n"
                     "dialog 380 send \"ann@example.org\" \"cy@example.org\"\n"
                     "messagebox no\n",
                     runOf(20));
    run.run();

    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    // One entry covers all four send attempts, since the dialog is never reopened. The "yes" after
    // the second attempt keeps it open for the third, and the "no" after the fourth is the last
    // answer.
    EXPECT_EQ(run.dialogs(), std::vector<int>{380});
    EXPECT_EQ(run.messageBoxes(), (std::vector<std::string>{"Send the game to a friend", "The game has been sent",
                                                            "Send the game to a friend", "The game has been sent"}));
    const std::vector<std::string> urls = run.urls();
    // Two of the four attempts had a faulty address and produced no request. The count is asserted
    // because both elements are indexed below.
    ASSERT_EQ(urls.size(), 2u);
    // Without the internet library the addresses go out uncanonicalised; the typed values are
    // escaped, without the spaces typed around them.
    const std::string firstEnd = "&from=ann@example.org&to=bob%2Bgame@example.org";
    const std::string secondEnd = "&from=ann@example.org&to=cy@example.org";
    // Compares only the tail, which holds the typed values: the plus sign becomes %2B while the @
    // stays as it is.
    EXPECT_EQ(urls[0].substr(urls[0].size() - firstEnd.size()), firstEnd);
    EXPECT_EQ(urls[1].substr(urls[1].size() - secondEnd.size()), secondEnd);
}

// On a machine without a browser, the maker's page from the panel is said not to open, in the
// game's language, and the game runs on.
TEST(CommandScenario, APageNoBrowserTookIsSaidInTheGamesLanguage)
{
    SimRecording run("5 command 40036\n10 command 40010\nmessagebox ok\n", runOf(20));
    // Must be set before the run, so that the page requested at tick 10 is refused. The language
    // command at tick 5 comes first, which is why the message is in French.
    run.session.platform().urls.refusing = true;
    run.run();

    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_TRUE(run.urls().empty());
    EXPECT_EQ(run.messageBoxes(), std::vector<std::string>{"Page web non ouverte"});
    // All 20 ticks ran, so the refused page did not end the session.
    EXPECT_EQ(run.session.ticksRun(), 20u);
}
