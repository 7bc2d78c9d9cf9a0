/*
 * Starts the score server and the game's sim as child processes and checks what passes between
 * them over loopback HTTP. The parameterized test prepares a temporary database, waits for the
 * server's port, has the sim play a script against that port, and then opens the logged addresses
 * with an HTTP client of its own. It ends by comparing the registrations table with the expected
 * rows. The other tests kill the server after removing its write-ahead log, run the program with
 * bad options, and follow an uploaded replay until it is verified. The database must exist before
 * users are added, and the port must be known before the sim or a client can reach the server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <thread>

#include "ChildProgram.h"
#include "TestDatabase.h"
#include "objects/GuardedCounter.h"
#include "online/OnlineConfig.h"
#include "online/ProgramFileCheck.h"
#include "online/RegistrationRecord.h"
#include "online/ScoreForm.h"
#include "support/ScriptedGame.h"

// The real game (sandolin-sim) registers the scripted game's score with the real server (sandolin-scores),
// and every page the game then opens is fetched from that server, redirects followed.
namespace
{
const std::string serverProgram = SANDOLIN_SCORES_PROGRAM;
const std::string simProgram = SANDOLIN_SIM_PROGRAM;
// The game's headless program of a sanitizer build reserves more address space than any limit.
#if defined(__SANITIZE_ADDRESS__)
const char* const verifierMemoryMb = "0";
#else
// Kept as text because it goes straight into the server's argument list after
// --verifier-memory-mb.
const char* const verifierMemoryMb = "1024";
#endif

// Where an expectation holds "SCORE", the scripted game's score as the sim plays it now.
std::string withScore(std::string text)
{
    // The sim is asked for its score only when the placeholder occurs, so "100 1" comes back
    // untouched, while "SCORE 1" becomes "42 1" if the sim scores 42. Just the first occurrence is
    // replaced.
    if (const std::size_t at = text.find("SCORE"); at != std::string::npos)
        text.replace(at, 5, std::to_string(scoreOfScriptedGame(simProgram)));
    return text;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // An output stream does not create directories, and the settings file lies several levels
    // below a folder that does not exist yet.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on file before a
    // child process is started to read it.
    std::ofstream(path, std::ios::binary) << text;
}

// A server process on a port the system picks. The constructor returns once the port is known or
// the wait has run out; in the second case port stays 0, which the tests assert against before
// they use host().
class RunningServer
{
public:
    // The server's log is the channel by which the port comes back: the constructor polls it up to
    // 500 times, 20 ms apart, so it gives up after about 10 seconds.
    RunningServer(const TestDatabase& database, std::vector<std::string> extra)
        : output(database.folder() / "server.log")
    {
        // Port 0 lets the system choose a free port, so servers of tests that run at the same time
        // do not collide.
        std::vector<std::string> arguments{"serve",     "--listen", "127.0.0.1:0", "--database", database.url(),
                                           "--workers", "4"};
        // The options of the test follow the common ones, so a case can add switches such as
        // --current-version without repeating the address or the database.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        program = std::make_unique<ChildProgram>(serverProgram, arguments, output);
        const std::string marker = "listening on http://127.0.0.1:";
        for (int attempt = 0; attempt < 500 && port == 0; ++attempt)
        {
            const std::string text = readWholeFile(output);
            const std::size_t at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                port = std::stoi(text.substr(at + marker.size()));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Serves both as the value of the game's host settings and as the start of the addresses the
    // game is expected to open, so the two must stay the same text.
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }

    // Declared before the program because members are initialized in this order and destroyed in
    // reverse: the path is there for as long as the process object is.
    std::filesystem::path output;
    std::unique_ptr<ChildProgram> program;
    int port = 0;
};

// Runs the server program's add-user command to its end and returns the exit code, 0 for success.
// Input and log have fixed names in the database folder, so a later call overwrites the password
// file; calls must follow one another, not overlap.
int addUser(const TestDatabase& database, const std::string& email, const std::string& name,
            const std::string& password)
{
    const std::filesystem::path input = database.folder() / "password";
    // The password reaches the program through its input file instead of its arguments, as one
    // line ended by a newline.
    writeFile(input, password + "\n");
    ChildProgram adding(serverProgram, {"add-user", "--database", database.url(), "--email", email, "--name", name},
                        database.folder() / "add-user.log", input);
    return adding.wait(std::chrono::seconds(20));
}

// The addresses the game opened, from the sim's state lines.
std::vector<std::string> openedUrls(const std::string& stateLines)
{
    // Searches the text for the key instead of parsing JSON, so it depends on the exact spelling
    // "urls":[ without spaces. Addresses are collected over the whole log in order, and one that
    // stood in two state lines would be returned twice.
    std::vector<std::string> urls;
    const std::string key = "\"urls\":[";
    for (std::size_t at = stateLines.find(key); at != std::string::npos; at = stateLines.find(key, at + 1))
    {
        std::size_t cursor = at + key.size();
        // For "urls":["a","b"] the cursor stands on the quote before a, takes a, steps over the
        // comma and takes b; the closing bracket then ends the loop. An empty list ends it at
        // once.
        while (cursor < stateLines.size() && stateLines[cursor] == '"')
        {
            // An address runs to the next quote, with no handling of escapes, so it must not
            // contain a quote itself.
            const std::size_t end = stateLines.find('"', cursor + 1);
            urls.push_back(stateLines.substr(cursor + 1, end - cursor - 1));
            cursor = end + 1;
            if (stateLines[cursor] == ',')
                ++cursor;
        }
    }
    return urls;
}

// One run of the game against a server: how both are set up, how the player answers, and what must
// come of it. pagePaths and finalPages are read with the same index and need the same length.
struct GameCase
{
    const char* name;
    // The placeholder is replaced in the test body by the sim's path, and only where it is the
    // whole option.
    std::vector<std::string> serverOptions; // "SIM" stands for the sim's own executable
    bool userExists;
    const char* typedPassword;
    // Has Bob register 100 before the game runs, so Ann's score meets a higher one already in the
    // table.
    bool higherScoreFirst;
    // Script lines added after the login answer; they answer whatever the game shows in response
    // to the server's reply.
    const char* laterAnswers;
    // Compared in full after the host is cut off. COMPUTER stands for the identifier that the
    // opened address really carries.
    std::vector<std::string> pagePaths;  // what the game opens, below http://HOST
    std::vector<std::string> finalPages; // a text each page shows once redirects are followed
    // The placeholder SCORE is filled in before the comparison. An empty list demands that the
    // table is empty, not that it goes unchecked.
    std::vector<std::string> stored;     // "score ranked" in order
};

// GoogleTest finds this overload through the argument's namespace and uses it in its messages;
// otherwise it would print the bytes of the struct.
void PrintTo(const GameCase& gameCase, std::ostream* output)
{
    *output << gameCase.name;
}

class GameAgainstServer : public testing::TestWithParam<GameCase>
{
};

// Written as it appears in the state lines, where the password is masked. The test puts the typed
// password back before it requests the page.
const char* const accountPath =
    "/user/default.asp?computerid=COMPUTER&gameid=33&loginname=ann@example.org&loginpassword=********&showable=1";
}

// Cases refused for an unknown user, a wrong password or an unknown build expect no stored row,
// while the case of a newer version still expects the score to be stored. The unknown build is
// made by naming the server's own program as the known one, so the sim's file does not match. The
// name of a case becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryReply, GameAgainstServer,
                         testing::Values(GameCase{"CompetitionBest",
                                                  {"--known-build", "SIM"},
                                                  true,
                                                  "secret1",
                                                  false,
                                                  "messagebox cancel\n",
                                                  {},
                                                  {},
                                                  {"SCORE 1"}},
                                         GameCase{"AcceptedThenAccountPage",
                                                  {"--known-build", "SIM"},
                                                  true,
                                                  "secret1",
                                                  true,
                                                  "messagebox ok\n",
                                                  {accountPath},
                                                  {"<td>SCORE</td><td>ranked</td>"},
                                                  {"100 1", "SCORE 1"}},
                                         GameCase{"UnknownUserOpensTheSignUpPage",
                                                  {"--known-build", "SIM"},
                                                  false,
                                                  "secret1",
                                                  false,
                                                  "dialog 131 cancel\n",
                                                  {"/redirect.asp?gameid=33&button=new_user"},
                                                  {"action=\"/newuser\""},
                                                  {}},
                                         GameCase{"WrongPasswordOpensTheReminder",
                                                  {"--known-build", "SIM"},
                                                  true,
                                                  "wrong12",
                                                  false,
                                                  "dialog 131 cancel\n",
                                                  {"/getpass.asp?mail=ann@example.org"},
                                                  {"name=\"mail\" type=\"email\" value=\"ann@example.org\""},
                                                  {}},
                                         GameCase{"UnknownBuildOpensTheDownloadPage",
                                                  {"--known-build", SANDOLIN_SCORES_PROGRAM},
                                                  true,
                                                  "secret1",
                                                  false,
                                                  "dialog 131 cancel\n",
                                                  {"/dll/"},
                                                  {"Download Sandolin"},
                                                  {}},
                                         GameCase{"NewerVersionOpensTheVersionPage",
                                                  {"--known-build", "SIM", "--current-version", "2"},
                                                  true,
                                                  "secret1",
                                                  false,
                                                  "messagebox cancel\n",
                                                  {"/version.asp?gameid=2"},
                                                  {"Version 2 of Sandolin"},
                                                  {"SCORE 1"}}),
                         [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

// Plays one case from an empty database to the final table. The steps depend on each other: the
// host settings need the server's port, the higher score must be stored before the game sends its
// own, and the state log is read after the sim has exited.
TEST_P(GameAgainstServer, RegistersAndOpensTheServersPages)
{
    const GameCase& gameCase = GetParam();
    TestDatabase database;
    if (gameCase.userExists)
    {
        // The account always gets secret1; the case for a wrong password differs in what is typed
        // into the dialog, not in the account.
        ASSERT_EQ(addUser(database, "ann@example.org", "Ann", "secret1"), 0);
    }
    // A copy, because the parameter is constant and the placeholder has to be overwritten.
    std::vector<std::string> options = gameCase.serverOptions;
    for (std::string& option : options)
        if (option == "SIM")
            option = simProgram;
    RunningServer server(database, options);
    // A port of 0 means the server never reported one; its log is printed, since the reason would
    // be there.
    ASSERT_NE(server.port, 0) << readWholeFile(server.output);

    if (gameCase.higherScoreFirst)
    {
        // Added while the server is already running, so the account has to become visible to it
        // through the shared database.
        ASSERT_EQ(addUser(database, "bob@example.org", "Bob", "secret2"), 0);
        RegistrationRecord record;
        record.userName = "bob@example.org";
        record.password = "secret2";
        record.gameId = 33;
        record.submittedScore = record.bestValueCell = 100;
        // The check cell is derived from the same value as the score cell. If the two are changed
        // apart, the record no longer describes a consistent counter.
        record.bestCheckCell = GuardedCounter::checkFor(100);
        record.scorePlayTime = 30000;
        // The form carries the length and integrity value of the sim's file, the program this
        // server was given as its known build, so the post passes for one sent by that build.
        const ProgramFileCheck sim = ProgramFileCheck::of(simProgram);
        httplib::Client client("127.0.0.1", server.port);
        const httplib::Result seeded = client.Post(
            "/r0005.asp",
            buildScoreForm(record, {2000, "CPU", sim.integrity, sim.length, "ID"}, OnlineConfig{}.scrambleKey),
            "application/x-www-form-urlencoded");
        // The result is empty when no reply came, so it has to be tested before the body is read.
        ASSERT_TRUE(seeded);
        ASSERT_EQ(seeded->body, "1");
    }

    const std::filesystem::path settings = database.folder() / "settings";
    // Tab-separated lines of name, type and value. Both hosts point to the test server, so the
    // pages the game opens lead there and can be fetched below.
    writeFile(settings / "brimlo" / "Sandolin" / "values", "sandolin-settings 1\nmakerWebHost\tstring\t" +
                                                               server.host() + "\nredirectHost\tstring\t" +
                                                               server.host() + "\n");
    // The order is that of the dialogs: the scripted game first, then the yes in dialog 135, the
    // address and password in dialog 131, and last the answers of this case.
    writeFile(database.folder() / "script", scriptedGame() + "dialog 135 yes\ndialog 131 ok ann@example.org " +
                                                gameCase.typedPassword + "\n" + gameCase.laterAnswers);
    const std::filesystem::path state = database.folder() / "state.jsonl";
    ChildProgram game(simProgram,
                      {"--ticks", "700", "--script", (database.folder() / "script").string(), "--state", state.string(),
                       "--settings", settings.string(), "--score-server", server.host()},
                      database.folder() / "sim.log");
    // Waiting for the exit also makes sure that the state file is complete before it is searched
    // for addresses.
    ASSERT_EQ(game.wait(std::chrono::seconds(60)), 0) << readWholeFile(database.folder() / "sim.log");

    const std::vector<std::string> urls = openedUrls(readWholeFile(state));
    // Fatal on purpose: the loop below indexes pagePaths and finalPages by the position of the
    // opened address.
    ASSERT_EQ(urls.size(), gameCase.pagePaths.size());
    httplib::Client browser("127.0.0.1", server.port);
    for (std::size_t i = 0; i < urls.size(); ++i)
    {
        const std::string prefix = "http://" + server.host();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        ASSERT_EQ(urls[i].rfind(prefix, 0), 0u) << urls[i];
        std::string path = urls[i].substr(prefix.size());
        std::string expected = gameCase.pagePaths[i];
        if (const std::size_t id = expected.find("COMPUTER"); id != std::string::npos)
        {
            // 11 is the length of "computerid=", so start points at the value, which ends before
            // the next ampersand. With computerid=AB12&gameid=33 the 8 letters of COMPUTER are
            // replaced by AB12. The identifier is taken from the address under test, so its value
            // is not checked, just everything around it.
            const std::size_t start = path.find("computerid=") + 11;
            expected.replace(id, 8, path.substr(start, path.find('&', start) - start));
        }
        EXPECT_EQ(path, expected);
        // The state lines hide the password; the browser gets the real address.
        if (const std::size_t hidden = path.find("********"); hidden != std::string::npos)
            path.replace(hidden, 8, gameCase.typedPassword);
        // Starts empty for each address, so a cookie received for one page is not carried over to
        // the next.
        httplib::Headers headers;
        httplib::Result page = browser.Get(path.c_str(), headers);
        // Redirects are followed by hand to look at each one on the way. The loop stops at a
        // failed request, at another status or after three hops; a page that still redirects then
        // fails the check for status 200.
        for (int hop = 0; hop < 3 && page && (page->status == 302 || page->status == 303); ++hop)
        {
            if (page->has_header("Set-Cookie"))
            {
                const std::string cookie = page->get_header_value("Set-Cookie");
                // Sends back the name and value of the cookie and drops the attributes after the
                // first semicolon, as a browser does. A later cookie replaces the earlier one.
                headers = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
            }
            const std::string location = page->get_header_value("Location");
            // The login address carries the password in its query; this makes sure that no
            // redirect passes such a parameter on.
            EXPECT_EQ(location.find("password"), std::string::npos) << location;
            page = browser.Get(location.c_str(), headers);
        }
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->body.find(withScore(gameCase.finalPages[i])), std::string::npos) << page->body;
    }

    std::vector<std::string> stored;
    // Ordering by id gives the order of registration, so Bob's 100 comes before the score of the
    // game that ran after it.
    for (const SqlRow& row : database.connect()->run("SELECT score, ranked FROM registrations ORDER BY id", {}))
        stored.push_back(row[0] + " " + row[1]);
    std::vector<std::string> expected;
    for (const std::string& row : gameCase.stored)
        expected.push_back(withScore(row));
    EXPECT_EQ(stored, expected);
}

// Scores are posted before and after the log file vanishes, and the process is then killed without
// warning. The promise tested is one-sided: a score may be refused, but one that was acknowledged
// must be found afterwards.
TEST(ScoreServerProgram, NothingAcknowledgedIsLostWhenTheLogIsRemovedAndTheServerKilled)
{
    TestDatabase database;
    // The write-ahead log is a file beside a SQLite database; PostgreSQL has no such file to
    // remove.
    if (database.onPostgres())
        GTEST_SKIP() << "a file of SQLite's";
    ASSERT_EQ(addUser(database, "ann@example.org", "Ann", "secret1"), 0);
    // The server's own program is named as the known build and also described in the forms, so
    // this test runs without the sim.
    RunningServer server(database, {"--known-build", serverProgram});
    ASSERT_NE(server.port, 0) << readWholeFile(server.output);
    const ProgramFileCheck build = ProgramFileCheck::of(serverProgram);
    httplib::Client client("127.0.0.1", server.port);
    std::vector<int> acknowledged;
    // Posts one score and notes it only if the server confirmed it. A refusal or a lost connection
    // is no failure here, as it leaves nothing that must be kept.
    const auto registerScore = [&](int score) {
        RegistrationRecord record;
        record.userName = "ann@example.org";
        record.password = "secret1";
        record.gameId = 33;
        record.submittedScore = record.bestValueCell = score;
        record.bestCheckCell = GuardedCounter::checkFor(score);
        record.scorePlayTime = 600000;
        const httplib::Result reply = client.Post(
            "/r0005.asp",
            buildScoreForm(record, {2000, "CPU", build.integrity, build.length, "ID"}, OnlineConfig{}.scrambleKey),
            "application/x-www-form-urlencoded");
        // Both 0 and 1 count as acknowledged, but only with status 200; any other body is treated
        // as a refusal.
        if (reply && reply->status == 200 && (reply->body == "0" || reply->body == "1"))
            acknowledged.push_back(score);
    };
    // One confirmed score before the removal shows that the forms are accepted, so later refusals
    // cannot come from a malformed form.
    registerScore(100);
    ASSERT_EQ(acknowledged.size(), 1u);
    // The URL is used as a file path here, and SQLite names its log by adding -wal to that path.
    // The server still has the database open.
    std::filesystem::remove(database.url() + "-wal");
    for (int score = 101; score <= 120; ++score)
        registerScore(score);
    // SIGKILL cannot be caught, so the server gets no chance to write anything back on its way
    // out.
    server.program->sendSignal(SIGKILL);
    // The process has to be gone before the database is opened again, or the reading could still
    // meet the running server.
    server.program->wait(std::chrono::seconds(20));

    std::vector<int> stored;
    for (const SqlRow& row : database.connect()->run("SELECT score FROM registrations ORDER BY score", {}))
        stored.push_back(std::stoi(row[0]));
    for (int score : acknowledged)
        EXPECT_NE(std::find(stored.begin(), stored.end(), score), stored.end()) << score << " was acknowledged";
    // 21 scores were posted, 100 and then 101 to 120, so fewer than 21 acknowledged means that at
    // least one was refused.
    EXPECT_LT(acknowledged.size(), 21u) << "the write right after the removal is refused";
}

TEST(ScoreServerProgram, RefusesBadOptionsAndAnUnusableDatabase)
{
    TestDatabase database;
    // The exit codes follow a pattern: 2 for a command line that cannot be accepted, 1 for a
    // database that cannot be used, 0 for success. The message is searched for as a part of the
    // output, so the wording around it may change.
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--help"}, 0, "usage: sandolin-scores serve"},
        {{"serve", "--listen", "127.0.0.1"}, 2, "--listen takes ADDRESS:PORT"},
        {{"serve", "--listen", "127.0.0.1:0"}, 2, "needs --database"},
        {{"serve", "--database", database.url(), "--scramble-key", "12"}, 2, "16 hexadecimal digits"},
        {{"serve", "--database", database.url(), "--trusted-proxy", "proxy.example"}, 2, "numeric IP address"},
        {{"serve", "--database", database.url(), "--metrics-listen", "127.0.0.1"}, 2, "--metrics-listen takes"},
        {{"serve", "--database", database.url(), "--known-build", "/nonexistent"}, 2, "cannot read the known build"},
        {{"top", "--database", database.url(), "--listen", "x:1"}, 2, "unknown option"},
        {{"launch"}, 2, "unknown command"},
        {{"top", "--database", (database.folder() / "missing" / "scores.db").string()}, 1, "cannot be used"},
        {{"top", "--database", "postgresql://nobody@127.0.0.1:1/none"}, 1, "cannot be used"},
        {{"top", "--database", database.url()}, 0, ""},
    };
    for (const auto& c : cases)
    {
        const std::filesystem::path output = database.folder() / "out.log";
        ChildProgram run(serverProgram, c.arguments, output);
        // The last argument labels a failure, as in most rows it is the part that tells the case
        // apart.
        EXPECT_EQ(run.wait(std::chrono::seconds(20)), c.exitCode) << c.arguments.back();
        EXPECT_NE(readWholeFile(output).find(c.message), std::string::npos) << readWholeFile(output);
    }
}

// The real game registers the scripted game's points and sends the game's replay; the real server plays it
// again with the game's headless program and marks the score verified. Ranked by proven scores,
// the competition shows Ann with a link to watch the game, and not Bob, whose higher score was
// registered by a forged form without any game.
TEST(GameAgainstServerWithReplays, TheRealGamesUploadIsVerifiedAndRankedAndAForgedScoreIsNot)
{
    // Bob's forged form is posted before the game runs, so it becomes the first row and Ann's
    // registration the second; the checks by index below rely on that order.
    TestDatabase database;
    ASSERT_EQ(addUser(database, "ann@example.org", "Ann", "secret1"), 0);
    ASSERT_EQ(addUser(database, "bob@example.org", "Bob", "secret2"), 0);
    // The sim has two roles here: it is the known build whose registrations are accepted, and the
    // verifier that plays the replay again.
    RunningServer server(database, {"--known-build", simProgram, "--rank", "verified-only", "--verifier", simProgram,
                                    "--verifier-memory-mb", verifierMemoryMb});
    ASSERT_NE(server.port, 0) << readWholeFile(server.output);

    RegistrationRecord forged;
    forged.userName = "bob@example.org";
    forged.password = "secret2";
    forged.gameId = 33;
    forged.submittedScore = forged.bestValueCell = 100;
    forged.bestCheckCell = GuardedCounter::checkFor(100);
    forged.scorePlayTime = 30000;
    // The forged form describes the real sim, so it is not turned away as an unknown build. What
    // it lacks is a replay to back its score.
    const ProgramFileCheck sim = ProgramFileCheck::of(simProgram);
    httplib::Client client("127.0.0.1", server.port);
    const httplib::Result seeded =
        client.Post("/r0005.asp",
                    buildScoreForm(forged, {2000, "CPU", sim.integrity, sim.length, "ID"}, OnlineConfig{}.scrambleKey),
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(seeded);
    ASSERT_EQ(seeded->body, "1");

    writeFile(database.folder() / "script",
              scriptedGame() + "dialog 135 yes\ndialog 131 ok ann@example.org secret1\nmessagebox cancel\n");
    ChildProgram game(simProgram,
                      {"--ticks", "700", "--script", (database.folder() / "script").string(), "--settings",
                       (database.folder() / "settings").string(), "--score-server", server.host()},
                      database.folder() / "sim.log");
    ASSERT_EQ(game.wait(std::chrono::seconds(60)), 0) << readWholeFile(database.folder() / "sim.log");

    // The verdict may come after the sim has exited, so the table is polled for up to a minute.
    // The steady clock keeps that limit right even if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<SqlRow> rows;
    while (std::chrono::steady_clock::now() < deadline)
    {
        rows = database.connect()->run("SELECT id, score, verification FROM registrations ORDER BY id", {});
        // The row count is tested first, as Ann's row may not exist yet. Both "pending" and "none"
        // mean waiting on; any other verdict ends the loop and is judged below.
        if (rows.size() == 2 && rows[1][2] != "pending" && rows[1][2] != "none")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The loop can also end by running out of time, so the count is asserted again before the rows
    // are indexed.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], "none");
    EXPECT_EQ(rows[1][1], withScore("SCORE"));
    ASSERT_EQ(rows[1][2], "verified") << readWholeFile(server.output);

    const httplib::Result page = client.Get("/competition");
    ASSERT_TRUE(page);
    // The link is built from the registration's id, which the database assigned, so it proves that
    // the page points to Ann's own game.
    const std::string link = "href=\"/play/?replay=/replays/" + rows[1][0] + "\"";
    EXPECT_NE(page->body.find(link), std::string::npos) << page->body;
    EXPECT_NE(page->body.find(withScore("<td>Ann</td><td>SCORE</td>")), std::string::npos) << page->body;
    EXPECT_EQ(page->body.find("Bob"), std::string::npos) << page->body;
    const httplib::Result replay = client.Get(("/replays/" + rows[1][0]).c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 200);
    // The stored replay must begin with these four bytes, which shows that the file itself is
    // returned and not a page about it.
    EXPECT_EQ(replay->body.rfind("SNDR", 0), 0u);
    // Bob's registration exists but came without a replay, so its address must answer as not
    // found.
    EXPECT_EQ(client.Get(("/replays/" + rows[0][0]).c_str())->status, 404);
}
