/*
 * Runs menu commands and finished games through the same two steps as the main loop,
 * carryOutCommand and then runDialogChecks, and checks what the player would see. Dialogs and
 * message boxes do not wait for input: they take their answers from a script that a test fills
 * with answer() before the pass, and the answers are used strictly in order. The results are read
 * from the recorded dialogs, message boxes and opened pages, and from the score, settings and
 * request flags that the commands and dialogs share.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "app/Commands.h"
#include "ui/DialogTemplates.h"

namespace
{
using namespace menuCommand;

class CommandFlow : public UiFixture
{
protected:
    CommandFlow()
    {
        prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
        loadLanguage(0);
    }

    // One pass of the main loop after the game ticked: the command, then the dialog checks.
    void pass(std::uint16_t command = 0)
    {
        // 0 stands for no command. carryOutCommand returns false for it, which the expectation
        // below would report as a failure.
        if (command != 0)
        {
            EXPECT_TRUE(carryOutCommand(commands, command)) << command;
        }
        runDialogChecks(commands);
    }

    // Gives only the dialogs opened since the last call, so a test can check one pass after
    // another.
    std::vector<int> dialogsOpened() { return dialogs.takeNewIds(); }

    // A game that just ended with this score, its game-over freeze over.
    void endGame(std::int32_t score)
    {
        // With the freeze already over, the next pass can prompt at once. The play time of 90000
        // is what the best score's play time is compared with later.
        game.finished = true;
        game.frozen = false;
        game.currentScore = score;
        game.playTime = 90000;
    }
};

TEST_F(CommandFlow, ANewBestScoreIsOfferedOnceAfterTheFreezeAndRegisteredOnYes)
{
    game.finished = true;
    game.frozen = true;
    game.currentScore = 850;
    pass();
    EXPECT_TRUE(dialogsOpened().empty()) << "no prompt while the game-over freeze lasts";

    // The answers are queued in the order they are needed: yes to the prompt, name and password
    // for the registration dialog, then OK for the success box that this dialog opens.
    answer("dialog 135 yes");
    answer("dialog 131 ok ann@x.example secret");
    answer("messagebox ok");
    game.frozen = false;
    pass();
    EXPECT_EQ(dialogsOpened(), (std::vector<int>{dialogId::yesNo, dialogId::registration}));
    EXPECT_EQ(bestScore.get(), 0);
    EXPECT_EQ(game.currentScore, 0);
    EXPECT_STREQ(settings.readString("lastLogin"), "ann@x.example");
    const std::vector<std::string> pages = opened();
    ASSERT_EQ(pages.size(), 1u);
    // A search that may only match at position 0 tests for a prefix; the rest of the address is
    // left open.
    EXPECT_EQ(pages[0].rfind("http://www.brimlo.example/user/default.asp?", 0), 0u) << pages[0];
    // One resync for each of the two dialogs; the message box opened inside the second adds none.
    EXPECT_EQ(game.resyncs, 2);
    EXPECT_FALSE(requests.bestScorePrompt);
    EXPECT_FALSE(requests.registrationRequested);
    EXPECT_EQ(answers.remaining(), 0u);

    // The game is still finished, but its score is now 0, so the prompt does not come back.
    pass();
    EXPECT_TRUE(dialogsOpened().empty());
    EXPECT_FALSE(answers.failed()) << answers.failure();
}

TEST_F(CommandFlow, NoKeepsTheBestScoreForTheRegisterCommand)
{
    endGame(400);
    answer("dialog 135 no");
    pass();
    EXPECT_EQ(bestScore.get(), 400);
    EXPECT_EQ(requests.bestScorePlayTime, 90000u);

    endGame(400); // not above the best score: no prompt
    pass();
    endGame(300);
    pass();
    // Three games ended, but only the first raised the best score, from 0 to 400; 400 again and
    // 300 did not, so there was one prompt.
    EXPECT_EQ(dialogsOpened(), (std::vector<int>{dialogId::yesNo}));

    answer("dialog 131 cancel");
    pass(registerScore);
    EXPECT_EQ(dialogsOpened(), (std::vector<int>{dialogId::registration}));
    EXPECT_EQ(bestScore.get(), 400);
    EXPECT_FALSE(answers.failed()) << answers.failure();
}

TEST_F(CommandFlow, RegisterCommandNeedsAFinishedGameAndABestScore)
{
    // The two conditions are broken one at a time: first a best score without a finished game,
    // then a finished game without a best score. A refused command opens no dialog and so causes
    // no resync.
    game.finished = false;
    bestScore.set(100);
    pass(registerScore);
    EXPECT_FALSE(requests.registrationRequested);

    game.finished = true;
    bestScore.set(0);
    pass(registerScore);
    EXPECT_FALSE(requests.registrationRequested);
    EXPECT_TRUE(dialogsOpened().empty());
    EXPECT_EQ(game.resyncs, 0);
}

TEST_F(CommandFlow, ARefusedRegistrationStaysOpenForTheNextAnswer)
{
    // Reply 2 refuses the score but keeps the dialog open, so the script needs a second answer for
    // dialog 131. Without the cancel it would stop there.
    internet.reply = "2";
    endGame(120);
    answer("dialog 135 yes");
    answer("dialog 131 ok ann@x.example wrong");
    answer("dialog 131 cancel");
    pass();
    EXPECT_EQ(dialogs.closed().back().texts.at(controlId::ok), "Try again");
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://go.brimlo.example/redirect.asp?gameid=33&button=new_user"}));
    EXPECT_EQ(bestScore.get(), 120);
    EXPECT_FALSE(answers.failed()) << answers.failure();
}

TEST_F(CommandFlow, InformationCommandsShowTheirTexts)
{
    struct Case
    {
        std::uint16_t command;
        const char* caption;
        const char* bodyKey;
    };
    const Case cases[] = {
        {gameRules, "How to play", "[txt_info_gamerules_body]"},
        {makerInfo, "About brimlo.example", "[txt_info_brimlo_body]"},
    };
    for (const Case& c : cases)
    {
        answer("dialog 129 ok");
        pass(c.command);
        ASSERT_FALSE(dialogs.closed().empty());
        const HeadlessDialogHost::Closed& shown = dialogs.closed().back();
        EXPECT_EQ(shown.id, dialogId::information);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.texts.at(controlId::infoText), strings.lookup(c.bodyKey));
        // Closing the box must clear the request, or the next pass would find it still waiting.
        EXPECT_FALSE(requests.infoPending);
        EXPECT_FALSE(requests.infoCaption.has_value());
    }
    EXPECT_EQ(game.resyncs, 2);
}

TEST_F(CommandFlow, CompetitionMessageBoxOpensThePageOnYesAndDropsTheMissedTicks)
{
    answer("messagebox no");
    pass(competitionInfo);
    EXPECT_TRUE(opened().empty());
    answer("messagebox yes");
    pass(competitionInfo);
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"http://go.brimlo.example/redirect.asp?gameid=33&button=competition"}));
    ASSERT_EQ(messageBoxes.shown().size(), 2u);
    EXPECT_EQ(messageBoxes.shown()[1].caption, "Info about competition");
    EXPECT_EQ(messageBoxes.shown()[1].text, strings.lookup("[txt_info_compoinfo_body]"));
    EXPECT_EQ(messageBoxes.shown()[1].owner, static_cast<const void*>(&menu));
    // Both boxes count, the declined one too, because the game stood still while either was open.
    EXPECT_EQ(game.resyncs, 2);
}

TEST_F(CommandFlow, MessageBoxButtonsSpeakTheGamesLanguageNotTheSystems)
{
    struct Case
    {
        std::uint32_t language;
        std::vector<std::string> yesNo;
    };
    const Case cases[] = {
        {0, {"Yes", "No"}},
        {1, {"Oui", "Non"}},
        {2, {"Ja", "Nein"}},
    };
    // The button words are read from the box as it was shown, so they must already be in the new
    // language when it opens. The loop ends with German, which the two checks after it rely on.
    for (const Case& language : cases)
    {
        loadLanguage(language.language);
        answer("messagebox no");
        pass(competitionInfo);
        ASSERT_FALSE(messageBoxes.shown().empty());
        EXPECT_EQ(messageBoxes.shown().back().buttonWords, language.yesNo) << "language " << language.language;
    }
    EXPECT_EQ(messageBoxes.words().cancel, "Abbruch");
    EXPECT_EQ(messageBoxes.words().ok, "OK");
}

TEST_F(CommandFlow, WebLinksGoThroughTheRedirectPage)
{
    pass(makerSite);
    pass(clientSite);
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://go.brimlo.example/redirect.asp?gameid=33&button=brimlo",
                                                  "http://go.brimlo.example/redirect.asp?gameid=33&button=client"}));
}

TEST_F(CommandFlow, SendGameDialogRunsUntilCancelled)
{
    // The quotes keep the address with a space together as one word of the script. That address is
    // refused with a box, the second one is sent, and yes asks for another friend, so the same
    // dialog stays open until the cancel.
    answer("dialog 380 send ann@x.example \"bob smith@y.example\"");
    answer("messagebox ok");
    answer("dialog 380 send ann@x.example bob.smith@y.example");
    answer("messagebox yes");
    answer("dialog 380 cancel");
    pass(sendGame);
    EXPECT_EQ(dialogsOpened(), (std::vector<int>{dialogId::sendGame}));
    const HeadlessDialogHost::Closed& shown = dialogs.closed().back();
    EXPECT_EQ(shown.texts.at(controlId::senderEdit), "ann@x.example");
    EXPECT_EQ(shown.texts.at(controlId::recipientEdit), "");
    const std::vector<std::string> pages = opened();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("&to=bob.smith@y.example"), std::string::npos) << pages[0];
    EXPECT_EQ(game.resyncs, 1);
}

TEST_F(CommandFlow, SoundSwitchesToggleWithTheirCheckMarks)
{
    // Both switches start on. Each command must flip its own flag and check mark together and
    // leave the other switch alone.
    pass(music);
    EXPECT_FALSE(musicOn);
    EXPECT_FALSE(menu.isChecked(music));
    EXPECT_TRUE(soundEffectsOn);
    pass(soundEffects);
    EXPECT_FALSE(soundEffectsOn);
    EXPECT_FALSE(menu.isChecked(soundEffects));
    pass(music);
    EXPECT_TRUE(musicOn);
    EXPECT_TRUE(menu.isChecked(music));
}

TEST_F(CommandFlow, LanguageCommandsStoreTheChoiceAndTranslateMenuAndPanel)
{
    struct Case
    {
        std::uint16_t command;
        std::uint32_t stored;
        const char* gameMenu;
        const char* firstButton;
    };
    // English comes last so that storing 0 has to replace the 2 left by German; as the first case
    // it could pass without anything being stored.
    const Case cases[] = {
        {french, 1, "Jeu", "Comment jouer"},
        {german, 2, "Spiel", "Spielanleitung"},
        {english, 0, "Game", "How to play"},
    };
    // Music is switched off before the loop, so each change of language also has to keep one
    // cleared and one set check mark.
    pass(music);
    for (const Case& c : cases)
    {
        pass(c.command);
        EXPECT_EQ(settings.readNumber("language"), c.stored);
        EXPECT_EQ(menu.itemText(0), c.gameMenu);
        EXPECT_EQ(panel.buttons()[0]->caption(), c.firstButton);
        EXPECT_FALSE(menu.isChecked(music));
        EXPECT_TRUE(menu.isChecked(soundEffects));
    }
}

TEST_F(CommandFlow, CommandsOfTheMainLoopAndUnknownOnesHaveNoRowHere)
{
    // carryOutCommand is called directly because pass() expects it to return true. The explicit
    // types give the braced list a single element type, which a range-based for needs.
    for (std::uint16_t command : {std::uint16_t{0}, newGame, start, quit, std::uint16_t{40003}})
        EXPECT_FALSE(carryOutCommand(commands, command)) << command;
}

TEST_F(CommandFlow, ADialogWithoutAnAnswerStopsTheScript)
{
    // A best score of 10 brings up the prompt, but no answer is queued. The failure is recorded,
    // and the missing answer does not count as a yes.
    endGame(10);
    pass();
    EXPECT_TRUE(answers.failed());
    EXPECT_EQ(answers.failure(), "no answer for dialog 135");
    EXPECT_FALSE(requests.registrationRequested);
}

TEST_F(CommandFlow, AnAnswerForAnotherDialogStopsTheScript)
{
    answer("dialog 131 cancel");
    answer("dialog 129 ok");
    pass(gameRules);
    EXPECT_EQ(answers.failure(), "the next answer, \"dialog 131 cancel\", is not for dialog 129");
    // The answer that does not fit is left in the queue, and the script does not look past it for
    // the fitting one behind it.
    EXPECT_EQ(answers.remaining(), 2u);
}
}
