/*
 * Runs submitScore against a small HTTP server on the loopback address and checks both directions
 * of the exchange: the form that is posted and what the reply, or the lack of one, leaves in the
 * RegistrationRecord. The fixture installs fixed machine data and short time-outs, and each test
 * points the configuration at its own server before submitting. The posted body is split by
 * fieldsOf and decoded by unscrambled, so the expected values can be written as plain text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "OnlineFixture.h"
#include "TemporaryDirectory.h"
#include "online/HttpClient.h"
#include "online/ScoreSubmission.h"
#include "online/SpeedCount.h"

namespace
{
using Field = std::pair<std::string, std::string>;

// Splits a form body at each & and each field at its first =. A field without = gets an empty
// value, and the order is kept, because the tests check it.
std::vector<Field> fieldsOf(const std::string& body)
{
    std::vector<Field> fields;
    std::size_t start = 0;
    // The comparison includes size(), so a body ending in & still yields its last, empty field.
    // After the last field start becomes size() + 1, which ends the loop.
    while (start <= body.size())
    {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
        {
            end = body.size();
        }
        const std::string field = body.substr(start, end - start);
        const std::size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : field.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

// Undoes the scramble the way the score server does; fails the test on anything but hex digits.
std::string unscrambled(const std::string& encoded, const ScrambleKey& key)
{
    EXPECT_EQ(encoded.size() % 2, 0u) << encoded;
    std::string value;
    // Two digits make one byte; the bound i + 1 leaves out a single digit at the end of a text of
    // odd length, which has already failed the check above.
    for (std::size_t i = 0; i + 1 < encoded.size(); i += 2)
    {
        const std::string pair = encoded.substr(i, 2);
        EXPECT_EQ(pair.find_first_not_of("0123456789ABCDEF"), std::string::npos) << encoded;
        // The key repeats every eight bytes, so the ninth byte uses key[0] again. With the key of
        // these tests the pair 22 decodes to 0x22 ^ 0x13 = 0x31, the digit 1.
        value += static_cast<char>(std::stoi(pair, nullptr, 16) ^ key[(i / 2) % key.size()]);
    }
    return value;
}

// A program file of nine known bytes in a temporary directory that lasts as long as the object.
// Its length and checksum are what the form is expected to carry in f9 and f8.
class ProgramFile
{
public:
    ProgramFile() { std::ofstream(path(), std::ios::binary) << "123456789"; }
    std::string path() const { return (directory.path / "sandolin").string(); }

private:
    TemporaryDirectory directory;
};

// A base, so that the file exists before the fixture's machine is made with its path.
class ScoreRegistrationTest : private ProgramFile, public OnlineFixture
{
protected:
    ScoreRegistrationTest() : OnlineFixture(ProgramFile::path())
    {
        // The base class copied the configuration before this body runs and puts it back in its
        // destructor, so the key does not leak into other tests.
        OnlineConfig::current().scrambleKey = key;
        record.userName = "anna@example.org";
        record.password = "s3cret";
        record.submittedScore = 1234;
        record.scorePlayTime = 61000;
        record.totalPlayTime = 3600000;
        record.gameId = 33;
        record.versionNotice = 1;
        // Sent in decimal as fe, where 0x5A5A is 23130; the next cell goes out as ff.
        record.bestValueCell = 0x5A5A;
        record.bestCheckCell = -77;
    }

    // The speed count the fixed machine measures, on a clock of its own.
    static std::string expectedSpeedCount()
    {
        // The headless clock moves on as it is read, so the count is taken on an unread system,
        // not on the fixture's own, whose reads belong to the submission.
        HeadlessSystemInfo fresh;
        return std::to_string(measureSpeedCount(fresh));
    }

    const ScrambleKey key = {0x13, 0x37, 0xC0, 0xDE, 0x42, 0x99, 0x01, 0xFE};
    RegistrationRecord record;
};

TEST_F(ScoreRegistrationTest, PostsTheWholeScrambledFormInItsOrder)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    useScoreServer(server.port());

    EXPECT_EQ(submitScore(record), 0);
    EXPECT_EQ(record.resultCode, 0);
    // The record started with 1; a reply without a second line sets the notice to 0.
    EXPECT_EQ(record.versionNotice, 0);

    const std::vector<LoopbackHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0].head;
    EXPECT_EQ(head.rfind("POST /r0005.asp HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: SpelHttp\r\n"), std::string::npos) << head;

    const std::string& body = requests[0].body;
    // Fields without a value are still sent, with their name and an equals sign.
    EXPECT_TRUE(body.ends_with("&fg=&fh=&fi=")) << body;
    EXPECT_EQ(body.find('\0'), std::string::npos);
    const std::vector<Field> fields = fieldsOf(body);
    // Built after the submission, because computerIdText() must give the identifier that
    // submitScore made. The value 3421780262 is 0xCBF43926, the CRC-32 of "123456789", and 9 is
    // that file's length. Field fa joins the score and the user name, and fb is the score plus 9:
    // 1234 + 9 = 1243.
    const std::vector<Field> expected = {
        {"f1", "anna@example.org"},
        {"f2", "33"},
        {"f3", "s3cret"},
        {"f4", "1234"},
        {"f5", "61000"},
        {"f5b", "3600000"},
        {"f6", expectedSpeedCount()},
        {"f7", "CPU INTEL PENTIUM Ver 5.1 Build 2600"},
        {"f8", "3421780262"},
        {"f9", "9"},
        {"fa", "1234anna@example.org"},
        {"fb", "1243"},
        {"fc", computerIdText()},
        {"fd", "0"},
        {"fe", "23130"},
        {"ff", "-77"},
        {"fg", ""},
        {"fh", ""},
        {"fi", ""},
    };
    // Ends the test on a different count, since the loop indexes both lists by the same number.
    ASSERT_EQ(fields.size(), expected.size()) << body;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(fields[i].first, expected[i].first);
        // The game number in f2 is the one field sent as plain text.
        const std::string value = fields[i].first == "f2" ? fields[i].second : unscrambled(fields[i].second, key);
        EXPECT_EQ(value, expected[i].second) << fields[i].first;
    }
    EXPECT_NE(computerId(), ComputerId{});
}

TEST_F(ScoreRegistrationTest, ATamperedScoreIsSentNegated)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("1")});
    useScoreServer(server.port());
    record.tampered = true;

    EXPECT_EQ(submitScore(record), -2);
    EXPECT_EQ(record.resultCode, 1);
    // The negated score is written back into the record, not just into the form.
    EXPECT_EQ(record.submittedScore, -1234);
    const std::vector<Field> fields = fieldsOf(server.requests().at(0).body);
    ASSERT_EQ(fields.size(), 19u);
    // The sign carries through to each field derived from the score: f4, fa and fb, the last being
    // -1234 + 9 = -1225.
    EXPECT_EQ(unscrambled(fields[3].second, key), "-1234");
    EXPECT_EQ(unscrambled(fields[10].second, key), "-1234anna@example.org");
    EXPECT_EQ(unscrambled(fields[11].second, key), "-1225");
}

// The program holds texts in UTF-8; the server reads the bytes of Windows-1252, as always.
TEST_F(ScoreRegistrationTest, NameAndPasswordAreSentInWindows1252)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("1")});
    useScoreServer(server.port());
    record.userName = "Jos\xC3\xA9@example.org";
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break the e would become part of \x9F.
    record.password = "Stra\xC3\x9F"
                      "e\xE4\xB8\xAD";

    submitScore(record);
    const std::vector<Field> fields = fieldsOf(server.requests().at(0).body);
    ASSERT_EQ(fields.size(), 19u);
    // The two UTF-8 bytes C3 A9 become the single byte E9. In the password C3 9F becomes DF, and
    // the three bytes of the last character become one question mark.
    EXPECT_EQ(unscrambled(fields[0].second, key), "Jos\xE9@example.org");
    EXPECT_EQ(unscrambled(fields[2].second, key), "Stra\xDF"
                                                  "e?")
        << "a character Windows-1252 lacks";
    EXPECT_EQ(unscrambled(fields[10].second, key), "1234Jos\xE9@example.org");
}

TEST_F(ScoreRegistrationTest, EachAnswerSetsCodeNoticeAndResult)
{
    // The first line of a reply is the code and the second the notice, 0 if there is none. The
    // call returns 0 for code 0 and -2 for each other code here, and "7\n2" shows that the notice
    // is taken over even then.
    const struct
    {
        const char* reply;
        std::int32_t code;
        std::int32_t notice;
        std::int32_t returned;
    } answers[] = {
        {"0", 0, 0, 0},  {"0\n5", 0, 5, 0}, {"1", 1, 0, -2},    {"2\r\n", 2, 0, -2},
        {"3", 3, 0, -2}, {"-1", -1, 0, -2}, {"7\n2", 7, 2, -2},
    };
    std::vector<LoopbackHttpServer::Reply> replies;
    for (const auto& a : answers)
    {
        replies.push_back(LoopbackHttpServer::answer(a.reply));
    }
    // Holds one reply for each submission, in the order of the table.
    LoopbackHttpServer server(replies);
    useScoreServer(server.port());
    for (const auto& a : answers)
    {
        // Set to 1 before each call, so that an expected 0 proves the notice was written.
        record.versionNotice = 1;
        EXPECT_EQ(submitScore(record), a.returned) << a.reply;
        EXPECT_EQ(record.resultCode, a.code) << a.reply;
        EXPECT_EQ(record.versionNotice, a.notice) << a.reply;
    }
    // Each submission sent exactly one request; a failing code leads to no second try.
    EXPECT_EQ(server.requests().size(), std::size(answers));
}

TEST_F(ScoreRegistrationTest, ErrorPagesAreNoAnswer)
{
    // The body alone would read as success, so this reply shows that the HTTP status is looked at
    // first.
    const LoopbackHttpServer::Reply errorPage{LoopbackHttpServer::Reply::Kind::Answer, "500 Internal Server Error", "0",
                                              0};
    // Here the body would give code 1 and notice 9 if the status were ignored.
    const LoopbackHttpServer::Reply missingPage{LoopbackHttpServer::Reply::Kind::Answer, "404 Not Found", "1\n9", 0};
    LoopbackHttpServer server(
        {errorPage, missingPage, LoopbackHttpServer::answer("<html>0</html>"), LoopbackHttpServer::answer(" \r\n")});
    useScoreServer(server.port());
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        EXPECT_EQ(submitScore(record), -2) << attempt;
        EXPECT_EQ(record.resultCode, HttpClient::notAnAnswerCode) << attempt;
        // Without an answer the notice keeps the value it had before the call.
        EXPECT_EQ(record.versionNotice, 1) << attempt;
    }
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(ScoreRegistrationTest, TheReplyIsReadToItsEndUpTo16383Bytes)
{
    // The answer comes after the first pieces of the reply, and the last digits lie beyond the
    // 16383 bytes that are read.
    const std::string late = std::string(16380, ' ') + "4\n8" + std::string(3617, '9');
    LoopbackHttpServer::Reply slow = LoopbackHttpServer::answer(late);
    // In pieces of 4096 bytes the code arrives only in the fourth, so a reader that stopped after
    // the first piece would find nothing but spaces.
    slow.pieceSize = 4096;
    LoopbackHttpServer server({slow});
    useScoreServer(server.port());

    EXPECT_EQ(submitScore(record), -2);
    EXPECT_EQ(record.resultCode, 4);
    EXPECT_EQ(record.versionNotice, 8);
}

// A server that accepts the connection and never answers ends the exchange at its time-out
// (shortened here from the program's 20 s), as a refused connection ends it at once; the
// registration then records a failure, which the dialog leaves without a reaction.
TEST_F(ScoreRegistrationTest, RefusedAndSilentServersFailWithTheirKindsCode)
{
    LoopbackHttpServer silent({LoopbackHttpServer::silent()});
    // A refused connection gives 12029 and a server that stays silent until the time-out gives
    // 12002.
    const struct
    {
        std::uint16_t port;
        std::int32_t code;
    } cases[] = {{LoopbackHttpServer::refusingPort(), 12029}, {silent.port(), 12002}};
    for (const auto& c : cases)
    {
        useScoreServer(c.port);
        // Cleared so that the code of the case before cannot pass for this one's.
        record.resultCode = 0;
        EXPECT_EQ(submitScore(record), -2) << c.port;
        EXPECT_EQ(record.resultCode, c.code) << c.port;
        EXPECT_FALSE(record.resultText.empty());
        EXPECT_EQ(record.versionNotice, 1);
    }
}

TEST_F(ScoreRegistrationTest, AMissingLibraryIsReportedAndNothingIsSent)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    useScoreServer(server.port());
    // The first library does not exist, so loading fails. The second is the C library, which loads
    // but has no curl_easy_init, so the lookup of the function fails. Each message names what was
    // not found.
    const struct
    {
        const char* library;
        const char* message;
    } cases[] = {
        {"libcurl-missing.so.4", "Kunde inte hitta libcurl-missing.so.4"},
        {"libc.so.6", "Kunde inte hitta funktionen curl_easy_init i libc.so.6"},
    };
    for (const auto& c : cases)
    {
        CurlHttpTransport missing(c.library);
        // Takes the place of the fixture's working transport until the end of this round.
        ScopedService<HttpTransport> installed{missing};
        // The result is -1 here, unlike the -2 of a server that refuses, fails or does not answer.
        EXPECT_EQ(submitScore(record), -1);
        EXPECT_EQ(record.resultCode, -1);
        EXPECT_EQ(record.resultText, c.message);
        EXPECT_EQ(record.versionNotice, 1);
    }
    // The server was ready to accept the score, so an empty list shows that no request left the
    // program.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ScoreRegistrationTest, ClearingTheRecordMakesTheIdentifierAndKeepsTheCellsInPlace)
{
    // Taken before the clearing, so that a cell moved to another address would show.
    const std::int32_t* valueCell = &record.bestValueCell;
    clearRecord(record);
    // The fixture starts with a zero identifier, so clearRecord must have had it made.
    EXPECT_NE(computerId(), ComputerId{});
    EXPECT_EQ(&record.bestValueCell, valueCell);
    EXPECT_EQ(record.bestValueCell, 0);
    EXPECT_TRUE(record.userName.empty());
    EXPECT_EQ(record.versionNotice, 0);
}
}
