/*
 * Checks ScoreReply::parse by itself, without a server: which texts count as an answer, which
 * numbers are read from them and how much of the text is kept. A text counts only if a number
 * stands at its start after any white space; otherwise parse returns false.
 */
#include <gtest/gtest.h>

#include "online/ScoreReply.h"

namespace
{
TEST(ScoreReply, AnswersGiveTheCodeAndTheVersionNotice)
{
    // The text is kept without the white space around it. Digits are read up to the first other
    // character, so "12abc" gives 12, and numbers beyond 32 bits stop at the nearest limit. Empty
    // lines before the notice are skipped, and a second line without a number gives 0.
    const struct
    {
        const char* reply;
        std::int32_t code;
        std::int32_t notice;
        const char* text;
    } answers[] = {
        {"0", 0, 0, "0"},
        {"0\n5", 0, 5, "0\n5"},
        {"2\r\n", 2, 0, "2"},
        {" \t-1 \r\n", -1, 0, "-1"},
        {"+3\nx", 3, 0, "+3\nx"},
        {"1\n\n7", 1, 7, "1\n\n7"},
        {"12abc\n 4", 12, 4, "12abc\n 4"},
        {"99999999999", 2147483647, 0, "99999999999"},
        {"-99999999999\n-99999999999", -2147483647 - 1, -2147483647 - 1, "-99999999999\n-99999999999"},
    };
    for (const auto& a : answers)
    {
        ScoreReply parsed;
        ASSERT_TRUE(ScoreReply::parse(a.reply, parsed)) << a.reply;
        EXPECT_EQ(parsed.resultCode, a.code) << a.reply;
        EXPECT_EQ(parsed.versionNotice, a.notice) << a.reply;
        EXPECT_EQ(parsed.text, a.text) << a.reply;
    }
}

TEST(ScoreReply, ErrorPagesAndEmptyRepliesAreNoAnswer)
{
    // A sign needs a digit on its own line: "+\n0" does not borrow the 0 below it.
    for (const char* reply : {"", " \r\n\t", "<html><body>Internal error</body></html>", "-", "+\n0", "OK 0"})
    {
        ScoreReply parsed;
        EXPECT_FALSE(ScoreReply::parse(reply, parsed)) << reply;
    }
}

TEST(ScoreReply, KeepsAtMost255CharactersOfText)
{
    ScoreReply parsed;
    // 401 characters come in and 255 are kept.
    ASSERT_TRUE(ScoreReply::parse("7" + std::string(400, 'x'), parsed));
    EXPECT_EQ(parsed.text.size(), 255u);
}
}
