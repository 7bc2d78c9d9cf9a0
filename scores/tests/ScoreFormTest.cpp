/*
 * Builds the registration form with the game's own code and hands it to the server's reader and
 * judge, so both sides are held to one format. A case starts from genuine() and is spoiled in one
 * of two ways. with() changes the input before formOf() builds the body, so the derived fields
 * still agree and the form is read, then judged by judgeScore(). replaced() or a plain string edit
 * changes the finished body, so ScoreFormReader must refuse it and give the reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "objects/GuardedCounter.h"
#include "online/RegistrationRecord.h"
#include "online/ScoreForm.h"

namespace
{
const ScrambleKey gameKey = OnlineConfig{}.scrambleKey;

// The two halves that buildScoreForm() takes besides the key, kept together so that one change
// function can reach both.
struct FormInput
{
    RegistrationRecord record;
    ScoreMeasurements measured;
};

// A registration as the game builds it: a score of 1234, its guard cells, a 2 MB program.
FormInput genuine()
{
    FormInput input;
    input.record.userName = "ann@example.org";
    input.record.password = "secret";
    input.record.gameId = 33;
    input.record.submittedScore = 1234;
    input.record.scorePlayTime = 95000;
    input.record.totalPlayTime = 400000;
    input.record.bestValueCell = 1234;
    // The check cell is derived from the value cell, so a case that changes the value and wants to
    // stay genuine must derive it anew.
    input.record.bestCheckCell = GuardedCounter::checkFor(1234);
    input.measured = {18234, "CPU INTEL PENTIUM Ver 5.1 Build 2600", 0xDEADBEEFu, 2000000u,
                      "01234567-89AB-CDEF-0123-456789ABCDEF"};
    return input;
}

std::string formOf(const FormInput& input)
{
    return buildScoreForm(input.record, input.measured, gameKey);
}

// Swaps one field's value in a finished body and leaves the fields derived from it as they were.
// The field must be present: after a failed find, start would wrap round to 2 and the edit would
// hit another value. For the last field, end is npos and the replacement runs to the end of the
// body.
std::string replaced(std::string body, const std::string& field, const std::string& plainValue)
{
    const std::size_t start = body.find(field + "=") + field.size() + 1;
    const std::size_t end = body.find('&', start);
    // f2 travels as plain text; the other fields replaced here are scrambled, so the reader
    // unscrambles them well and has to object to the content.
    return body.replace(start, end - start, field == "f2" ? plainValue : scrambleValue(plainValue, gameKey));
}

// One row of the table below: how to make a body, and what the reader or the judge must say to it.
struct FormCase
{
    const char* name;
    // Called inside the test, so a form is built when its case runs and not while the table is set
    // up.
    std::function<std::string()> body;
    // Empty: the form is read; otherwise the start of the reason it is refused for.
    const char* refusal;
    // Looked at when the form is read; a refused form never reaches the judge.
    ScoreVerdict verdict = ScoreVerdict::Genuine;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const FormCase& formCase, std::ostream* output)
{
    *output << formCase.name;
}

class ScoreFormCases : public testing::TestWithParam<FormCase>
{
};

// The change comes before the form is built, so fields computed from the input, such as fa and fb,
// follow it.
FormInput with(const std::function<void(FormInput&)>& change)
{
    FormInput input = genuine();
    change(input);
    return input;
}
}

INSTANTIATE_TEST_SUITE_P(
    ConsistencyAndTampering, ScoreFormCases,
    testing::Values(
        FormCase{"Genuine", [] { return formOf(genuine()); }, ""},
        FormCase{"TamperedScoreIsNegated",
                 [] { return formOf(with([](FormInput& in) { in.record.submittedScore = -1234; })); }, "",
                 ScoreVerdict::Tampered},
        FormCase{"GuardCellDiffersFromTheScore",
                 [] { return formOf(with([](FormInput& in) { in.record.bestValueCell = 99999; })); }, "",
                 ScoreVerdict::Tampered},
        FormCase{"GuardCheckCopyDoesNotFitTheValue",
                 [] { return formOf(with([](FormInput& in) { in.record.bestCheckCell ^= 1; })); }, "",
                 ScoreVerdict::Tampered},
        FormCase{"NoSpeedCount", [] { return formOf(with([](FormInput& in) { in.measured.speedCount = 0; })); }, "",
                 ScoreVerdict::Implausible},
        FormCase{"PointsWithoutPlayTime",
                 [] { return formOf(with([](FormInput& in) { in.record.scorePlayTime = 0; })); }, "",
                 ScoreVerdict::Implausible},
        FormCase{"NegativePlayTime", [] { return formOf(with([](FormInput& in) { in.record.totalPlayTime = -5; })); },
                 "", ScoreVerdict::Implausible},
        FormCase{"ZeroScoreWithoutPlayTime",
                 [] {
                     // Both cells have to follow the score to 0, or the form would be judged
                     // tampered. A score of 0 without play time is genuine, while 1234 points
                     // without it are implausible.
                     return formOf(with([](FormInput& in) {
                         in.record.submittedScore = 0;
                         in.record.bestValueCell = 0;
                         in.record.bestCheckCell = GuardedCounter::checkFor(0);
                         in.record.scorePlayTime = 0;
                     }));
                 },
                 ""},
        FormCase{"LengthPlusScoreWrapsIn32Bits",
                 [] { return formOf(with([](FormInput& in) { in.measured.programLength = 0xFFFFFF00u; })); }, ""},
        FormCase{"UserNameInFaDiffers", [] { return replaced(formOf(genuine()), "fa", "1234bob@example.org"); },
                 "fa is not"},
        FormCase{"ScoreInFaDiffers", [] { return replaced(formOf(genuine()), "fa", "1235ann@example.org"); },
                 "fa is not"},
        FormCase{"SumInFbDiffers", [] { return replaced(formOf(genuine()), "fb", "2001235"); }, "fb is not"},
        FormCase{"ScoreNotANumber", [] { return replaced(formOf(genuine()), "f4", "12x4"); }, "the field f4"},
        FormCase{"ScoreOverflows", [] { return replaced(formOf(genuine()), "f4", "2147483648"); }, "the field f4"},
        FormCase{"LengthIsNegative", [] { return replaced(formOf(genuine()), "f9", "-1"); }, "a program value"},
        FormCase{"GameNumberNotANumber", [] { return replaced(formOf(genuine()), "f2", "3x"); }, "the field f2"},
        FormCase{"OddHexLength", [] { return formOf(genuine()).replace(3, 2, "A"); }, "a form value that is not"},
        FormCase{"NotHex", [] { return formOf(genuine()).replace(3, 2, "ZZ"); }, "a form value that is not"},
        FormCase{"NulInUserName", [] { return replaced(formOf(genuine()), "f1", std::string("ann\0x", 5)); },
                 "a form value that is too long or holds"},
        FormCase{"OverlongSystemDescription", [] { return replaced(formOf(genuine()), "f7", std::string(300, 'x')); },
                 "a form value that is too"},
        FormCase{"OverlongPassword", [] { return replaced(formOf(genuine()), "f3", std::string(19, 'p')); },
                 "a user name or password"},
        FormCase{"EmptyPassword", [] { return replaced(formOf(genuine()), "f3", ""); }, "a user name or password"},
        FormCase{"SystemDescriptionNotPlainText", [] { return replaced(formOf(genuine()), "f7", "CPU \xC3\xA9"); },
                 "a system description"},
        FormCase{"FieldMissing", [] { return formOf(genuine()).substr(0, formOf(genuine()).size() - 4); },
                 "a form field is missing"},
        FormCase{"FieldTwice", [] { return formOf(genuine()) + "&fi="; }, "a form field given twice"},
        FormCase{"UnknownField", [] { return formOf(genuine()) + "&fj="; }, "an unknown form field"},
        FormCase{"NoEquals", [] { return formOf(genuine()) + "&fj"; }, "a form field without"},
        FormCase{"Empty", [] { return std::string(); }, "a form field without"}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_P(ScoreFormCases, AreReadAndJudged)
{
    const FormCase& formCase = GetParam();
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(formCase.body(), gameKey, problem);
    // A non-empty refusal means the form must not be read at all.
    if (*formCase.refusal)
    {
        EXPECT_FALSE(form.has_value());
        // rfind from position 0 is a prefix test, so the table can give just the start of a
        // reason.
        EXPECT_EQ(problem.rfind(formCase.refusal, 0), 0u) << problem;
        return;
    }
    // Stops the test here, since the next line dereferences the form.
    ASSERT_TRUE(form.has_value()) << problem;
    EXPECT_EQ(judgeScore(*form), formCase.verdict);
}

// The values are written out again instead of being compared with genuine(), so a mistake shared
// by building and reading still shows.
TEST(ScoreForm, EveryValueComesBackAsTheGameSentIt)
{
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(formOf(genuine()), gameKey, problem);
    ASSERT_TRUE(form.has_value()) << problem;
    EXPECT_EQ(form->userName, "ann@example.org");
    EXPECT_EQ(form->password, "secret");
    EXPECT_EQ(form->gameId, 33);
    EXPECT_EQ(form->score, 1234);
    EXPECT_EQ(form->scorePlayTime, 95000);
    EXPECT_EQ(form->totalPlayTime, 400000);
    EXPECT_EQ(form->speedCount, 18234);
    EXPECT_EQ(form->systemDescription, "CPU INTEL PENTIUM Ver 5.1 Build 2600");
    EXPECT_EQ(form->programIntegrity, 0xDEADBEEFu);
    EXPECT_EQ(form->programLength, 2000000u);
    EXPECT_EQ(form->computerId, "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(form->valueCell, 1234);
    EXPECT_EQ(form->checkCell, GuardedCounter::checkFor(1234));
}

TEST(ScoreForm, AnotherKeyDoesNotReadTheForm)
{
    ScrambleKey otherKey = gameKey;
    // One flipped bit in the key must be enough to have the form refused.
    otherKey[0] ^= 0x01;
    std::string problem;
    EXPECT_FALSE(ScoreFormReader::read(formOf(genuine()), otherKey, problem).has_value());
}
