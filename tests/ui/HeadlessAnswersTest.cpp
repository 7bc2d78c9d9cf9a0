/*
 * Exercises the scripted answers that stand in for a user when dialogs and message boxes open
 * without a screen. Answers are queued in order, and each request must match the one at the front.
 * The first mismatch is recorded as the failure and ends the handing out. HeadlessMessageBox draws
 * on the same queue and also checks the action against the buttons offered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessAnswers.h"
#include "backends/headless/HeadlessMessageBox.h"

namespace
{
TEST(HeadlessAnswers, HandsOutAnswersInOrderAndStopsAtTheFirstProblem)
{
    HeadlessAnswers answers;
    // The first field is the dialog id, with 0 for a message box; the last is the script line that
    // failure messages quote.
    answers.add({135, "yes", {}, "dialog 135 yes"});
    answers.add({0, "ok", {}, "messagebox ok"});
    EXPECT_EQ(answers.remaining(), 2u);

    EXPECT_EQ(answers.takeForDialog(135)->action, "yes");
    EXPECT_FALSE(answers.takeForDialog(131).has_value());
    EXPECT_EQ(answers.failure(), "the next answer, \"messagebox ok\", is not for dialog 131");
    // After a failure nothing more is handed out, so the first problem is the one reported.
    EXPECT_FALSE(answers.takeForMessageBox("Any").has_value());
    // The waiting answer would have suited a message box, yet it is withheld and the text still
    // names dialog 131.
    EXPECT_EQ(answers.failure(), "the next answer, \"messagebox ok\", is not for dialog 131");
}

TEST(HeadlessAnswers, ReportsAMessageBoxWithoutAnswerByItsCaption)
{
    HeadlessAnswers answers;
    // The literal is split because a hex escape takes in every hex digit after it: "b" and "e"
    // would otherwise become part of \xBC.
    EXPECT_FALSE(answers
                     .takeForMessageBox("Info \xC3\xBC"
                                        "ber")
                     .has_value());
    EXPECT_EQ(answers.failure(), "no answer for message box \"Info \xC3\xBC"
                                 "ber\"");
}

TEST(HeadlessMessageBox, AnswersOnlyWithTheButtonsItOffers)
{
    struct Case
    {
        const char* line;
        const char* action;
        MessageBoxButtons buttons;
        MessageBoxAnswer answer;
        // When false, the box still returns a value: No for YesNo, Cancel for OkCancel and Ok for
        // a lone Ok, while the queue is marked failed.
        bool fits;
    };
    const Case cases[] = {
        {"messagebox yes", "yes", MessageBoxButtons::YesNo, MessageBoxAnswer::Yes, true},
        {"messagebox no", "no", MessageBoxButtons::YesNo, MessageBoxAnswer::No, true},
        {"messagebox ok", "ok", MessageBoxButtons::OkCancel, MessageBoxAnswer::Ok, true},
        {"messagebox cancel", "cancel", MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel, true},
        {"messagebox ok", "ok", MessageBoxButtons::Ok, MessageBoxAnswer::Ok, true},
        {"messagebox ok", "ok", MessageBoxButtons::YesNo, MessageBoxAnswer::No, false},
        {"messagebox yes", "yes", MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel, false},
        {"messagebox cancel", "cancel", MessageBoxButtons::Ok, MessageBoxAnswer::Ok, false},
    };
    for (const Case& c : cases)
    {
        // A fresh queue for each case, since a failure sticks and would spoil the cases after it.
        HeadlessAnswers answers;
        answers.add({0, c.action, {}, c.line});
        HeadlessMessageBox boxes(answers);
        EXPECT_EQ(boxes.show(nullptr, "text", "caption", c.buttons), c.answer) << c.line;
        EXPECT_EQ(answers.failed(), !c.fits) << c.line;
        EXPECT_EQ(boxes.takeNewCaptions(), (std::vector<std::string>{"caption"}));
        // Taking the captions empties the list, so a second call returns nothing until another box
        // is shown.
        EXPECT_TRUE(boxes.takeNewCaptions().empty());
    }
}
}
