/*
 * Pins down the grammar of the script lines that answer dialogs and message boxes, with one table
 * of lines that must parse and one of lines that must be refused. parseAnswerLine returns the
 * parsed answer, or an empty optional and a reason in the error string. isAnswerLine only tells
 * whether a line is meant as an answer, so that other script lines can be told apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimAnswerLine.h"

namespace
{
TEST(SimAnswerLine, ParsesEveryFormOfAnswerLine)
{
    struct Case
    {
        const char* line;
        int dialogId;
        const char* action;
        std::vector<std::string> arguments;
    };
    // A message box has no number, so its rows expect dialogId 0. A quoted argument may hold
    // blanks or be empty: "" still counts as one argument.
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
        const std::optional<ScriptedAnswer> answer = parseAnswerLine(c.line, error);
        ASSERT_TRUE(answer.has_value()) << c.line << ": " << error;
        EXPECT_EQ(answer->dialogId, c.dialogId) << c.line;
        EXPECT_EQ(answer->action, c.action) << c.line;
        EXPECT_EQ(answer->arguments, c.arguments) << c.line;
        EXPECT_TRUE(isAnswerLine(c.line)) << c.line;
    }
}

TEST(SimAnswerLine, RejectsMalformedLinesWithAReason)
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
        // The string is fresh for each line, so a reason left by an earlier line cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(parseAnswerLine(line, error).has_value()) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    EXPECT_FALSE(isAnswerLine("100 key space"));
    // The first word must match whole: "dialogs" merely begins with "dialog".
    EXPECT_FALSE(isAnswerLine("dialogs"));
}
}
