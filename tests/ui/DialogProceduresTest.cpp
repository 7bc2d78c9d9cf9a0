/*
 * Drives the dialog procedures directly, without the command loop: a test builds a headless dialog
 * from its template, lets the procedure fill it in opened(), sets texts as a player would type
 * them and sends button presses through command(). The procedures share one context, through which
 * they read and change the requests, the registration record, the best score and the settings.
 * Message boxes take their answers from the script, and posts and opened pages are recorded for
 * the checks. The fixture is new for each test, but cases in a loop share its state, so the loops
 * set again what a case depends on.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "backends/headless/HeadlessDialog.h"
#include "ui/DialogTemplates.h"
#include "ui/InformationDialog.h"
#include "ui/RegistrationDialog.h"
#include "ui/SendGameDialog.h"
#include "ui/YesNoPrompt.h"

namespace
{
using namespace controlId;

class DialogProcedures : public UiFixture
{
protected:
    // English is loaded first because the tests compare the translated texts.
    DialogProcedures() { loadLanguage(0); }

    // Stands in for the dialog host: it only opens the dialog, and the test then sends the
    // commands itself. The template is dereferenced at once, so id must be one that has a
    // template.
    HeadlessDialog open(DialogProcedure& procedure, int id)
    {
        HeadlessDialog dialog(*dialogTemplate(id));
        procedure.opened(dialog);
        return dialog;
    }
};

TEST_F(DialogProcedures, InformationBoxShowsTheRequestedTextsAndOnlyOkClosesIt)
{
    // The texts must be in the requests before the dialog opens, because opened() fills the box
    // from them.
    requests.infoCaption = "How to play";
    requests.infoBody = "Serve them all.";
    InformationDialog procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::information);
    EXPECT_EQ(dialog.caption(), "How to play");
    EXPECT_EQ(dialog.text(infoText), "Serve them all.");
    EXPECT_EQ(dialog.text(ok), "OK");

    procedure.command(dialog, cancel); // Escape
    EXPECT_FALSE(dialog.ended());
    procedure.command(dialog, ok);
    EXPECT_TRUE(dialog.ended());
    // OK also empties the request, so these texts cannot turn up in a later box.
    EXPECT_FALSE(requests.infoCaption.has_value());
    EXPECT_FALSE(requests.infoBody.has_value());
    EXPECT_TRUE(dialogTemplate(dialogId::information)->readOnlyEditsOnWhite);
}

TEST_F(DialogProcedures, YesNoPromptAsksAboutTheBestScoreAndIgnoresEscape)
{
    // This flag gives the prompt its texts and its meaning; the next test opens the same dialog
    // without it.
    requests.bestScorePrompt = true;
    YesNoPrompt procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::yesNo);
    EXPECT_EQ(dialog.caption(), "Register your score");
    EXPECT_EQ(dialog.text(promptText), strings.lookup("[regquery_body]"));
    EXPECT_EQ(dialog.text(yes), "Yes");
    EXPECT_EQ(dialog.text(no), "No");
    EXPECT_EQ(dialog.focus(), yes);

    procedure.command(dialog, cancel); // Escape and the close box
    EXPECT_FALSE(dialog.ended());
    procedure.command(dialog, yes);
    EXPECT_TRUE(dialog.ended());
    // The prompt does not open the registration dialog itself. It only leaves a request, which the
    // dialog checks act on.
    EXPECT_TRUE(requests.registrationRequested);
}

TEST_F(DialogProcedures, YesNoPromptRequestsNothingWithoutABestScorePrompt)
{
    YesNoPrompt procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::yesNo);
    EXPECT_EQ(dialog.caption(), "");
    EXPECT_EQ(dialog.focus(), 0);
    // Yes still closes the dialog, but without a best score to ask about it must not lead to a
    // registration.
    procedure.command(dialog, yes);
    EXPECT_TRUE(dialog.ended());
    EXPECT_FALSE(requests.registrationRequested);

    // The same procedure serves a second dialog, which shows that it keeps nothing from the first
    // that would stop it from closing.
    HeadlessDialog second = open(procedure, dialogId::yesNo);
    procedure.command(second, no);
    EXPECT_TRUE(second.ended());
}

TEST_F(DialogProcedures, RegistrationOpensWithTheScoreAndFocusesWhatIsMissing)
{
    bestScore.set(1234);
    struct Case
    {
        const char* userName;
        const char* password;
        int focus;
    };
    // The focus goes to the first thing that is missing: the name, even when the password is
    // missing too, then the password, and the OK button when both are filled in.
    const Case cases[] = {
        {"", "", userNameEdit},
        {"", "secret", userNameEdit},
        {"ann@x.example", "", passwordEdit},
        {"ann@x.example", "secret", ok},
    };
    for (const Case& c : cases)
    {
        record.userName = c.userName;
        record.password = c.password;
        // A new procedure and dialog for each case, because the fields and the focus are set from
        // the record when the dialog opens.
        RegistrationDialog procedure(dialogContext);
        HeadlessDialog dialog = open(procedure, dialogId::registration);
        EXPECT_EQ(dialog.focus(), c.focus) << c.userName << "/" << c.password;
        EXPECT_EQ(dialog.text(userNameEdit), c.userName);
        EXPECT_EQ(dialog.text(passwordEdit), c.password);
        EXPECT_EQ(dialog.caption(), "Register your score (1234)");
        EXPECT_EQ(dialog.text(ok), "OK");
        EXPECT_EQ(dialog.text(cancel), "Cancel");
        EXPECT_EQ(dialog.text(newUserButton), "New User");
        EXPECT_EQ(dialog.text(userNameGroup), "Username (e-mail address)");
        EXPECT_EQ(dialog.text(passwordGroup), "Password");
        EXPECT_EQ(dialog.text(registrationText), strings.lookup("[reg_body]"));
    }
}

TEST_F(DialogProcedures, RegistrationReactsToEachAnswerOfTheServer)
{
    // What one press of OK leads to for a given reply or connection failure. "ends" and "accepted"
    // are separate because a dialog can close although the score was not registered, as the last
    // case shows.
    struct Case
    {
        const char* reply;
        ScriptedInternet::Failure failure;
        bool ends;
        const char* okButton;
        std::vector<std::string> pages;
        bool accepted;
        // The line of the failure message that says why; none when no failure is reported.
        const char* reason = nullptr;
    };
    const std::string account = "http://www.brimlo.example/user/default.asp?";
    // The first line of a reply is the result: 0 and 1 accept the score, 2 opens the page for new
    // users, 3 the password page, and the other numbers are reported with their value. A second
    // line names a game version page, which opens before the other page and closes the dialog even
    // after a refusal: "2\n9" ends it with the score kept. Text that is no number is reported like
    // a missing answer. In the password page's address the plus sign is written as %2B.
    const Case cases[] = {
        {"0", ScriptedInternet::Failure::none, true, "Sending...", {account}, true},
        {"1\n", ScriptedInternet::Failure::none, true, "Sending...", {account}, true},
        {"0\n5",
         ScriptedInternet::Failure::none,
         true,
         "Sending...",
         {"http://www.brimlo.example/version.asp?gameid=5", account},
         true},
        {"2\r\n",
         ScriptedInternet::Failure::none,
         false,
         "Try again",
         {"http://go.brimlo.example/redirect.asp?gameid=33&button=new_user"},
         false},
        {"3",
         ScriptedInternet::Failure::none,
         false,
         "Try again",
         {"http://www.brimlo.example/getpass.asp?mail=ann%2Bbar@x.example"},
         false},
        {"", ScriptedInternet::Failure::libraryMissing, false, "Try again", {"http://www.brimlo.example/dll/"}, false},
        {"4",
         ScriptedInternet::Failure::none,
         false,
         "Try again",
         {},
         false,
         "The score server refused the score (4)."},
        {"-7",
         ScriptedInternet::Failure::none,
         false,
         "Try again",
         {},
         false,
         "The score server refused the score (-7)."},
        {"",
         ScriptedInternet::Failure::connect,
         false,
         "Try again",
         {},
         false,
         "There is no connection to the score server: please check your Internet connection."},
        {"", ScriptedInternet::Failure::timeout, false, "Try again", {}, false, "The score server did not answer."},
        {"",
         ScriptedInternet::Failure::status500,
         false,
         "Try again",
         {},
         false,
         "The score server refused the score (HTTP 500)."},
        {"Server error",
         ScriptedInternet::Failure::none,
         false,
         "Try again",
         {},
         false,
         "The score server did not answer."},
        {"2\n9",
         ScriptedInternet::Failure::none,
         true,
         "Try again",
         {"http://www.brimlo.example/version.asp?gameid=9",
          "http://go.brimlo.example/redirect.asp?gameid=33&button=new_user"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("reply \"") + c.reply + "\"");
        internet.reply = c.reply;
        internet.failure = c.failure;
        // An accepted case clears the scores and stores the user, so these values are set again
        // for each case and the result does not depend on the order of the table.
        bestScore.set(700);
        game.currentScore = 700;
        record.versionNotice = 1;
        settings.writeString("lastLogin", "nobody");
        // Only success and a reported failure show a box. In the other cases no answer is queued,
        // so an unexpected box would make the script fail, which is checked below.
        if (c.accepted || c.reason)
            answer("messagebox ok");
        const std::size_t boxesBefore = messageBoxes.shown().size();

        RegistrationDialog procedure(dialogContext);
        HeadlessDialog dialog = open(procedure, dialogId::registration);
        // Spaces around the address, as a space bar still tapped leaves them, are no part of it.
        dialog.setControlText(userNameEdit, "   ann+bar@x.example ");
        dialog.setControlText(passwordEdit, "pw");
        procedure.command(dialog, ok);

        EXPECT_EQ(dialog.ended(), c.ends);
        EXPECT_EQ(dialog.text(ok), c.okButton);
        std::vector<std::string> pages = opened();
        // The account page comes last and carries changing parameters after the question mark, so
        // only its fixed beginning is compared.
        if (!pages.empty() && c.accepted)
            pages.back() = pages.back().substr(0, account.size());
        EXPECT_EQ(pages, c.pages);
        // An accepted score is used up: both the best score and the score of the current game go
        // to 0. After a refusal both stay at 700, so the player can try again.
        EXPECT_EQ(bestScore.get(), c.accepted ? 0 : 700);
        EXPECT_EQ(game.currentScore, c.accepted ? 0 : 700);
        // The stored name has lost the spaces typed around it, and a refusal leaves the previous
        // user in place.
        EXPECT_STREQ(settings.readString("lastLogin"), c.accepted ? "ann+bar@x.example" : "nobody");
        // The submitted score does not stay in the record after the attempt, whether it was
        // accepted or refused.
        EXPECT_EQ(record.submittedScore, 0);
        EXPECT_FALSE(answers.failed()) << answers.failure();
        if (c.reason)
        {
            ASSERT_EQ(messageBoxes.shown().size(), boxesBefore + 1);
            const auto& box = messageBoxes.shown().back();
            EXPECT_EQ(box.caption, "Score not registered");
            EXPECT_EQ(box.text, std::string("Your score could not be registered.\n") + c.reason +
                                    "\nYour score is kept: try again now, or later with \"Register score\".");
            // The box belongs to the registration dialog, which is still open behind it.
            EXPECT_EQ(box.owner, &dialog);
            EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
        }
    }
}

TEST_F(DialogProcedures, RegistrationSubmitsNothingWithoutNameAndPassword)
{
    bestScore.set(50);
    // A name made only of spaces counts as empty, since the spaces around a name are dropped.
    const std::pair<const char*, const char*> cases[] = {{"", "pw"}, {"   ", "pw"}, {"ann@x.example", ""}, {"", ""}};
    for (const auto& [userName, password] : cases)
    {
        RegistrationDialog procedure(dialogContext);
        HeadlessDialog dialog = open(procedure, dialogId::registration);
        dialog.setControlText(userNameEdit, userName);
        dialog.setControlText(passwordEdit, password);
        procedure.command(dialog, ok);
        EXPECT_FALSE(dialog.ended());
        // The label changes once a submission starts, to "Sending..." or "Try again", so an
        // unchanged "OK" shows that none was started.
        EXPECT_EQ(dialog.text(ok), "OK");
    }
    // Checked once after the loop, since the list collects the posts of all four cases.
    EXPECT_TRUE(internet.postedBodies.empty());
}

TEST_F(DialogProcedures, RegistrationSendsTheRecordFilledFromTheGame)
{
    prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
    bestScore.set(1234);
    // The three times differ so that a mix-up would show. The score's play time is taken over as
    // 61000, and the total is the stored time plus this run: 5000 + 70000 = 75000.
    requests.bestScorePlayTime = 61000;
    storedPlayTime = 5000;
    game.runTime = 70000;
    game.tamper = true;
    internet.reply = "9";
    RegistrationDialog procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::registration);
    dialog.setControlText(userNameEdit, std::string(70, 'u'));
    dialog.setControlText(passwordEdit, std::string(20, 'p'));
    procedure.command(dialog, ok);

    // The fields are cut to their limits rather than refused: 70 characters become 64 for the
    // name, and 20 become 16 for the password.
    EXPECT_EQ(record.userName, std::string(64, 'u'));
    EXPECT_EQ(record.password, std::string(16, 'p'));
    EXPECT_EQ(record.scorePlayTime, 61000);
    EXPECT_EQ(record.totalPlayTime, 75000);
    EXPECT_TRUE(record.tampered);
    ASSERT_EQ(internet.postedBodies.size(), 1u);
    EXPECT_NE(internet.postedBodies[0].find("&f2=33&"), std::string::npos);
    // Each press submits again.
    procedure.command(dialog, ok);
    EXPECT_EQ(internet.postedBodies.size(), 2u);
}

TEST_F(DialogProcedures, RegistrationCancelAndNewUser)
{
    RegistrationDialog procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::registration);
    // The new user button opens the same page as reply 2 but leaves the dialog open, so the player
    // can come back and type the new account.
    procedure.command(dialog, newUserButton);
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://go.brimlo.example/redirect.asp?gameid=33&button=new_user"}));
    procedure.command(dialog, cancel);
    EXPECT_TRUE(dialog.ended());
}

TEST_F(DialogProcedures, RegistrationCancelledSuccessBoxStillStoresTheUserButOpensNoPage)
{
    bestScore.set(10);
    // The box appears only after the score has been accepted, so cancelling it cannot undo the
    // registration; it only skips the account page.
    answer("messagebox cancel");
    RegistrationDialog procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::registration);
    dialog.setControlText(userNameEdit, "ann@x.example");
    dialog.setControlText(passwordEdit, "pw");
    procedure.command(dialog, ok);
    EXPECT_TRUE(dialog.ended());
    EXPECT_TRUE(opened().empty());
    EXPECT_STREQ(settings.readString("lastLogin"), "ann@x.example");
    ASSERT_EQ(messageBoxes.shown().size(), 1u);
    EXPECT_EQ(messageBoxes.shown()[0].caption, "Registration OK");
    EXPECT_EQ(messageBoxes.shown()[0].owner, &dialog);
    // Success offers OK and Cancel because there is a page to decline; the failure box has only
    // OK.
    EXPECT_EQ(messageBoxes.shown()[0].buttons, MessageBoxButtons::OkCancel);
}

TEST_F(DialogProcedures, SendGameKeepsTheSenderForTheNextFriend)
{
    // The sender field is filled from the name in the registration record.
    record.userName = "ann@x.example";
    SendGameDialog procedure(dialogContext);
    HeadlessDialog dialog = open(procedure, dialogId::sendGame);
    EXPECT_EQ(dialog.caption(), "Send the game to a friend");
    EXPECT_EQ(dialog.text(senderEdit), "ann@x.example");
    EXPECT_EQ(dialog.text(ok), "Send");
    EXPECT_EQ(dialog.text(cancel), "Cancel");
    EXPECT_EQ(dialog.text(senderGroup), "Your e-mail address (sender):");
    EXPECT_EQ(dialog.text(recipientGroup), "Your friend's e-mail address (recipient):");
    EXPECT_EQ(dialog.text(sendGameText), strings.lookup("[sendgame_body]"));

    // The box after a sent game asks whether to go on: yes empties the recipient and keeps the
    // dialog open for another friend, no closes it.
    answer("messagebox yes");
    answer("messagebox no");
    dialog.setControlText(recipientEdit, "bob@y.example");
    procedure.command(dialog, ok);
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(dialog.text(recipientEdit), "");
    EXPECT_EQ(dialog.text(senderEdit), "ann@x.example");

    dialog.setControlText(recipientEdit, "cy@z.example");
    procedure.command(dialog, ok);
    EXPECT_TRUE(dialog.ended());
    const std::vector<std::string> pages = opened();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("&from=ann@x.example&to=bob@y.example"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[1].substr(pages[1].size() - 16), "&to=cy@z.example");
    EXPECT_EQ(messageBoxes.shown()[0].caption, "The game has been sent");
}

// "Sent" is said only once the page is open: an address that is none is said in the dialog, with
// the field to mend focused, and a page no browser took is said in the game's language; the
// dialog stays open with what was typed in both cases.
TEST_F(DialogProcedures, SendGameSaysSentOnlyOnceThePageIsOpen)
{
    const std::string badSender =
        "Please type your own e-mail address in the first field, for example name@example.org.";
    const std::string badRecipient =
        "Please type your friend's e-mail address in the second field, for example name@example.org.";
    const std::string noBrowser = "The web page could not be opened: no web browser could be started. Please check "
                                  "that a web browser is installed.";
    // Each address case has only one bad field, so the message and the focus must point to that
    // one. A focus of 0 means that it is not checked, as in the case without a browser, where both
    // addresses are good.
    const struct
    {
        const char* sender;
        const char* recipient;
        bool browser;
        std::string said;
        int focused;
    } cases[] = {
        {"ann@x.example", "", true, badRecipient, recipientEdit},
        {"ann@x.example", "   ", true, badRecipient, recipientEdit},
        {"ann@x.example", "bob", true, badRecipient, recipientEdit},
        {"ann@x.example", "bob@localhost", true, badRecipient, recipientEdit},
        {"ann@x.example", "bob@@y.example", true, badRecipient, recipientEdit},
        {"ann@x.example", "bob@y..example", true, badRecipient, recipientEdit},
        {"ann@x.example", "<bob@y.example>", true, badRecipient, recipientEdit},
        {"", "bob@y.example", true, badSender, senderEdit},
        {"ann x@example", "bob@y.example", true, badSender, senderEdit},
        {"ann@x.example", "bob@y.example", false, noBrowser, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.sender) + " to " + c.recipient);
        // The browser refuses only in the last case. In the others it would take a page, so an
        // empty list of pages means that the address was stopped before it reached the browser.
        browser.refusing = !c.browser;
        // One answer for one box: a second box, such as a "sent" message after the error, would
        // find the script empty.
        answer("messagebox ok");
        const std::size_t boxesBefore = messageBoxes.shown().size();
        SendGameDialog procedure(dialogContext);
        HeadlessDialog dialog = open(procedure, dialogId::sendGame);
        dialog.setControlText(senderEdit, c.sender);
        dialog.setControlText(recipientEdit, c.recipient);
        procedure.command(dialog, ok);

        EXPECT_FALSE(dialog.ended());
        EXPECT_TRUE(opened().empty());
        ASSERT_EQ(messageBoxes.shown().size(), boxesBefore + 1);
        EXPECT_EQ(messageBoxes.shown().back().text, c.said);
        EXPECT_EQ(messageBoxes.shown().back().owner, &dialog);
        // The recipient stays exactly as typed, even when it is only spaces; it is emptied only
        // after a game has been sent.
        EXPECT_EQ(dialog.text(recipientEdit), c.recipient);
        if (c.focused != 0)
        {
            EXPECT_EQ(dialog.focus(), c.focused);
        }
        EXPECT_FALSE(answers.failed()) << answers.failure();
    }
    browser.refusing = false;
}

TEST_F(DialogProcedures, RepaintTheGameWhileDragged)
{
    // No dialog is opened here, since moved() takes none and reaches the game through the context
    // alone. One move asks for exactly one repaint.
    InformationDialog procedure(dialogContext);
    procedure.moved();
    EXPECT_EQ(game.repaints, 1);
}
}
