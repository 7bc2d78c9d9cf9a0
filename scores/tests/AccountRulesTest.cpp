#include <gtest/gtest.h>

#include "AccountRules.h"
#include "PlausibleScore.h"
#include "ScoreJudgement.h"
#include "objects/GuardedCounter.h"

TEST(DisplayNames, AreTrimmedVisibleAndUniqueWithoutRegardToCase)
{
    const struct
    {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Ann", true},
        {"K\xC3\xA4the M\xC3\xBCller", true},
        {"\xE5\xB0\x8F\xE6\x98\x8E", true}, // two CJK characters
        {"Al", true},
        {"A", false},
        {" Ann", false},            // not trimmed
        {"An\xE2\x80\xAEn", false}, // right-to-left override
        {"\xE2\x81\xA6"
         "Ann",
         false},                   // left-to-right isolate
        {"A\xE2\x80\x8Dn", false}, // zero-width joiner
        {"\xEF\xBB\xBF"
         "Ann",
         false}, // byte order mark
        {"Ann\x7F", false},
        {"Ann\xC2\x85", false}, // a C1 control
        {"A\xE3\x85\xA4"
         "n",
         false},                    // Hangul filler
        {"An\xE3\x80\x80n", false}, // ideographic space
        {"\xC3\x28", false},        // not UTF-8
        {"abcdefghijklmnopqrstuvwx", true},
        {"abcdefghijklmnopqrstuvwxy", false},
        {"User 1", true},
        {"Us\xD0\xB5r 1", false},                   // a Cyrillic e among Latin letters
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", true}, // Cyrillic alone
        {"\xCC\x81\xCC\x81", false},                // combining marks alone
        {"Ann \xCC\x81", false},                    // a mark after a space
        {"Ame\xCC\x81\xCC\x81", false},             // the same mark twice over one letter
        {"Ren\xC3\xA9"
         "e",
         true},
        {"Agent 1\xD9\xA3", false}, // Latin and Arabic-Indic digits mixed
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::isDisplayName(c.name), c.accepted) << c.name;
    EXPECT_EQ(AccountRules::trimmedDisplayName("  Ann  Lee "), "Ann  Lee");
    EXPECT_EQ(AccountRules::displayNameKey("K\xC3\x84THE"), AccountRules::displayNameKey("k\xC3\xA4the"));
    EXPECT_NE(AccountRules::displayNameKey("Ann"), AccountRules::displayNameKey("Anne"));
    // Look-alikes share a skeleton, whatever their case or script.
    EXPECT_EQ(AccountRules::displayNameSkeleton("paya"),
              AccountRules::displayNameSkeleton("\xD1\x80\xD0\xB0\xD1\x83\xD0\xB0")); // Cyrillic
    EXPECT_EQ(AccountRules::displayNameSkeleton("Barn"), AccountRules::displayNameSkeleton("bam"));
    EXPECT_EQ(AccountRules::displayNameSkeleton("ANN"), AccountRules::displayNameSkeleton("ann"));
    EXPECT_NE(AccountRules::displayNameSkeleton("Ann"), AccountRules::displayNameSkeleton("Anne"));
}

TEST(PlausibleScores, TheBoundAtItsEdge)
{
    // Nothing completed: three lives' worth of level 1's one customer, 10 + 54000 / 1960 each.
    EXPECT_EQ(PlausibleScore::mostPointsWithin(0), 3 * 37);
    // Level 1 takes at least (50 + 41 - 1) ticks of 40 ms.
    EXPECT_EQ(PlausibleScore::shortestLevelMs(1), 3600);
    EXPECT_EQ(PlausibleScore::mostPointsWithin(3599), 111);
    EXPECT_EQ(PlausibleScore::mostPointsWithin(3600), 137 + 3 * 74);
    // No level after 32 is completed, however long the game.
    EXPECT_EQ(PlausibleScore::mostPointsWithin(24 * 3600 * 1000), PlausibleScore::mostPointsWithin(2000000000));

    const auto verdict = [](std::int32_t score, std::int32_t playTime) {
        SubmittedScore form;
        form.score = score;
        form.scorePlayTime = playTime;
        form.totalPlayTime = playTime;
        form.speedCount = 1000;
        form.valueCell = score;
        form.checkCell = GuardedCounter::checkFor(score);
        return judgeScore(form);
    };
    const struct
    {
        std::int32_t playTime;
        std::int64_t bound;
    } edges[] = {{3599, 111},
                 {3600, 359},
                 {60000, PlausibleScore::mostPointsWithin(60000)},
                 {1800000, PlausibleScore::mostPointsWithin(1800000)}};
    for (const auto& edge : edges)
    {
        EXPECT_EQ(verdict(static_cast<std::int32_t>(edge.bound), edge.playTime), ScoreVerdict::Genuine)
            << edge.playTime;
        EXPECT_EQ(verdict(static_cast<std::int32_t>(edge.bound + 1), edge.playTime), ScoreVerdict::Implausible)
            << edge.playTime;
    }
    EXPECT_EQ(verdict(2147483647, 60000), ScoreVerdict::Implausible);
    EXPECT_EQ(verdict(65, 23000), ScoreVerdict::Genuine) << "the end-to-end game's score";
}
