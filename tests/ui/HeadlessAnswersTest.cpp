#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessAnswers.h"
#include "backends/headless/HeadlessMessageBox.h"

namespace
{
TEST(HeadlessAnswers, ParsesEveryFormOfAnswerLine)
{
    struct Case
    {
        const char* line;
        int dialogId;
        const char* action;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"dialog 129 ok", 129, "ok", {}},
        {"dialog 135 yes", 135, "yes", {}},
        {"  dialog   135   no  ", 135, "no", {}},
        {"dialog 131 ok ann@x.example secret", 131, "ok", {"ann@x.example", "secret"}},
        {"dialog 131 ok \"ann smith@x.example\" \"\"", 131, "ok", {"ann smith@x.example", ""}},
        {"dialog 131 ok", 131, "ok", {}},
        {"dialog 131 cancel", 131, "cancel", {}},
        {"dialog 131 newuser", 131, "newuser", {}},
        {"dialog 380 send \"\" \"\"", 380, "send", {"", ""}},
        {"dialog 380 cancel", 380, "cancel", {}},
        {"messagebox yes", 0, "yes", {}},
        {"messagebox no", 0, "no", {}},
        {"messagebox ok", 0, "ok", {}},
        {"messagebox cancel\t", 0, "cancel", {}},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const std::optional<ScriptedAnswer> answer = HeadlessAnswers::parse(c.line, error);
        ASSERT_TRUE(answer.has_value()) << c.line << ": " << error;
        EXPECT_EQ(answer->dialogId, c.dialogId) << c.line;
        EXPECT_EQ(answer->action, c.action) << c.line;
        EXPECT_EQ(answer->arguments, c.arguments) << c.line;
        EXPECT_TRUE(HeadlessAnswers::isAnswerLine(c.line)) << c.line;
    }
}

TEST(HeadlessAnswers, RejectsMalformedLinesWithAReason)
{
    const char* lines[] = {
        "dialog",
        "dialog 135",
        "dialog x135 yes",
        "dialog 135x yes",
        "dialog -5 ok",
        "dialog 99999999999 ok",
        "dialog 136 yes",
        "dialog 135 maybe",
        "dialog 129 ok extra",
        "dialog 131 ok onlyuser",
        "dialog 131 ok a b c",
        "dialog 380 send onlysender",
        "dialog 131 ok \"unterminated",
        "dialog 131 ok \"a\"b c",
        "messagebox",
        "messagebox maybe",
        "messagebox yes please",
        "message box yes",
    };
    for (const char* line : lines)
    {
        std::string error;
        EXPECT_FALSE(HeadlessAnswers::parse(line, error).has_value()) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    EXPECT_FALSE(HeadlessAnswers::isAnswerLine("100 key space"));
    EXPECT_FALSE(HeadlessAnswers::isAnswerLine("dialogs"));
}

TEST(HeadlessAnswers, HandsOutAnswersInOrderAndStopsAtTheFirstProblem)
{
    HeadlessAnswers answers;
    std::string error;
    ASSERT_TRUE(answers.add("dialog 135 yes", error));
    ASSERT_TRUE(answers.add("messagebox ok", error));
    ASSERT_FALSE(answers.add("dialog 135 perhaps", error));
    EXPECT_EQ(answers.remaining(), 2u);

    EXPECT_EQ(answers.takeForDialog(135)->action, "yes");
    EXPECT_FALSE(answers.takeForDialog(131).has_value());
    EXPECT_EQ(answers.failure(), "the next answer, \"messagebox ok\", is not for dialog 131");
    // After a failure nothing more is handed out, so the first problem is the one reported.
    EXPECT_FALSE(answers.takeForMessageBox("Any").has_value());
    EXPECT_EQ(answers.failure(), "the next answer, \"messagebox ok\", is not for dialog 131");
}

TEST(HeadlessAnswers, ReportsAMessageBoxWithoutAnswerByItsCaption)
{
    HeadlessAnswers answers;
    EXPECT_FALSE(answers.takeForMessageBox("Info \xFC" "ber").has_value());
    EXPECT_EQ(answers.failure(), "no answer for message box \"Info \xC3\xBC" "ber\"");
}

TEST(HeadlessMessageBox, AnswersOnlyWithTheButtonsItOffers)
{
    struct Case
    {
        const char* line;
        MessageBoxButtons buttons;
        MessageBoxAnswer answer;
        bool fits;
    };
    const Case cases[] = {
        {"messagebox yes", MessageBoxButtons::YesNo, MessageBoxAnswer::Yes, true},
        {"messagebox no", MessageBoxButtons::YesNo, MessageBoxAnswer::No, true},
        {"messagebox ok", MessageBoxButtons::OkCancel, MessageBoxAnswer::Ok, true},
        {"messagebox cancel", MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel, true},
        {"messagebox ok", MessageBoxButtons::Ok, MessageBoxAnswer::Ok, true},
        {"messagebox ok", MessageBoxButtons::YesNo, MessageBoxAnswer::No, false},
        {"messagebox yes", MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel, false},
        {"messagebox cancel", MessageBoxButtons::Ok, MessageBoxAnswer::Ok, false},
    };
    for (const Case& c : cases)
    {
        HeadlessAnswers answers;
        std::string error;
        ASSERT_TRUE(answers.add(c.line, error));
        HeadlessMessageBox boxes(answers);
        EXPECT_EQ(boxes.show(nullptr, "text", "caption", c.buttons), c.answer) << c.line;
        EXPECT_EQ(answers.failed(), !c.fits) << c.line;
        EXPECT_EQ(boxes.takeNewCaptions(), (std::vector<std::string>{"caption"}));
        EXPECT_TRUE(boxes.takeNewCaptions().empty());
    }
}
}
