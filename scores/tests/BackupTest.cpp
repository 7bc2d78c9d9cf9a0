/*
 * Runs the real server program's backup command as a child process against the fixture's database
 * and judges the copy by its contents. One test copies while a thread keeps registering scores,
 * checks that copy for consistency, then takes a second copy once writing has stopped and compares
 * the page a new server gives from it with the original's. The other test runs backups that must
 * be refused and checks the exit code, the message and the files left behind. Both are skipped on
 * PostgreSQL.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ChildProgram.h"
#include "ServerFixture.h"
#include "SqliteConnection.h"

namespace
{
const std::string serverProgram = SANDOLIN_SCORES_PROGRAM;

// Every player's best ranked score as the copy's registrations give it, beside the best the
// copy's ranking keeps: both are read in one query, so a torn copy shows as a difference.
std::vector<std::string> rankingAgainstRegistrations(const std::string& path)
{
    SqliteConnection copy(path, false, std::make_shared<SqliteFileState>());
    std::vector<std::string> lines;
    // The coalesce gives 0 where a player has no ranked registration, so the caller has a number
    // to compare on both sides instead of NULL.
    for (const SqlRow& row :
         copy.run("SELECT u.display_name, u.best_score, coalesce((SELECT max(r.score) FROM registrations r "
                  "WHERE r.user_id = u.id AND r.ranked = 1), 0) FROM users u ORDER BY u.id",
                  {}))
        lines.push_back(row[0] + " " + row[1] + " " + row[2]);
    return lines;
}

class BackupTest : public ServerFixture
{
protected:
    // Runs the real program's backup command; its exit code, and its output in `output`.
    int backUp(const std::string& databaseUrl, const std::filesystem::path& copy, std::string& output)
    {
        // Each run uses the same log, and ChildProgram truncates it on opening, so the output is
        // that of the latest run alone.
        const std::filesystem::path log = testDatabase.folder() / "backup.log";
        ChildProgram backup(serverProgram, {"backup", "--database", databaseUrl, copy.string()}, log);
        // A backup that outlasts the minute is killed and gives -1, which neither test accepts as
        // its expected code.
        const int status = backup.wait(std::chrono::seconds(60));
        output = readWholeFile(log);
        return status;
    }
    std::string competitionPage(httplib::Client& from)
    {
        const httplib::Result page = from.Get("/competition");
        // A failed request becomes ordinary text, so two failed requests would compare as equal.
        // The caller must also look for something that a real page holds.
        return page ? std::to_string(page->status) + "\n" + page->body : "no answer";
    }
};

// A backup taken while registrations arrive holds the database of one moment, and a server
// started on the restored copy serves the ranking the original serves.
TEST_F(BackupTest, TakenUnderLoadRestoresToTheSameRanking)
{
    if (testDatabase.onPostgres())
        GTEST_SKIP() << "PostgreSQL is backed up with pg_dump";
    const std::vector<std::string> players = {"ann", "bob", "cyd", "dee"};
    for (const std::string& player : players)
        addUser(player + "@example.org", player, "secret1");

    // Shared with the registering thread: this side clears the first to end the loop, the other
    // side counts the accepted posts in the second.
    std::atomic<bool> writing{true};
    std::atomic<int> registered{0};
    std::thread registrations([&] {
        httplib::Client own("127.0.0.1", server->port());
        // The step of 7 visits all four players: 10 % 4 is 2 (cyd), then 17 gives 1 (bob), 24
        // gives 0 (ann) and 31 gives 3 (dee). Scores only rise, so each post is higher than the
        // same player's last one and there is a new best to store while the copy is made.
        for (std::int32_t score = 10; writing; score += 7)
        {
            const std::string& player = players[static_cast<std::size_t>(score) % players.size()];
            const httplib::Result reply = own.Post("/r0005.asp", gameForm(player + "@example.org", "secret1", score),
                                                   "application/x-www-form-urlencoded");
            if (reply && reply->status == 200)
                ++registered;
        }
    });
    // One deadline bounds both waits below, so a server that stops answering cannot hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (registered < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();

    const std::filesystem::path underLoad = testDatabase.folder() / "under-load.db";
    std::string output;
    const int status = backUp(testDatabase.url(), underLoad, output);
    const int registeredWhileCopying = registered;
    // The count was read after the backup ended, so this waits for three registrations accepted
    // after the copy, not during it.
    while (registered < registeredWhileCopying + 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    writing = false;
    registrations.join();

    // The status is checked only after the join. A failing ASSERT returns from the test, and
    // destroying a thread that is still joinable would end the whole test program.
    ASSERT_EQ(status, 0) << output;
    for (const std::string& line : rankingAgainstRegistrations(underLoad.string()))
    {
        // The line is cut at its first and last space, which works because these names hold none.
        // In "ann 24 24" the spaces are at 3 and 6, so "24" from position 4 is compared with "24"
        // from position 7.
        const std::size_t best = line.find(' ');
        const std::size_t counted = line.rfind(' ');
        EXPECT_EQ(line.substr(best + 1, counted - best - 1), line.substr(counted + 1)) << line;
    }
    EXPECT_FALSE(std::filesystem::exists(underLoad.string() + ".partial"));
    EXPECT_EQ(std::filesystem::status(underLoad).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the copy holds e-mail addresses and password hashes";

    // Registrations stopped: the next copy is the whole database, and a server serves it as the
    // original does.
    const std::filesystem::path restored = testDatabase.folder() / "restored.db";
    ASSERT_EQ(backUp(testDatabase.url(), restored, output), 0) << output;
    ScoreDatabase restoredDatabase(restored.string());
    ServerConfig config;
    // Port 0 lets the system pick a free one, so the real port is known only after bind().
    config.listenPort = 0;
    config.knownBuilds.add({buildIntegrity, buildLength});
    std::ostringstream restoredLog;
    ScoreServer restoredServer(config, restoredDatabase, restoredLog);
    ASSERT_TRUE(restoredServer.bind());
    std::thread serving([&] { restoredServer.run(); });
    httplib::Client fromRestored("127.0.0.1", restoredServer.port());
    // Both pages are fetched while both servers run and kept as text, so the second server can be
    // stopped before they are compared.
    const std::string original = competitionPage(*client);
    const std::string copied = competitionPage(fromRestored);
    restoredServer.stop();
    serving.join();
    EXPECT_EQ(copied, original);
    // Shows that the equal texts are real rankings and not two "no answer" strings.
    EXPECT_NE(original.find("cyd"), std::string::npos) << original;
}

// A backup that cannot be made says why and leaves what was there before.
TEST_F(BackupTest, RefusedBackupsSayWhyAndKeepThePreviousCopy)
{
    if (testDatabase.onPostgres())
        GTEST_SKIP() << "PostgreSQL is backed up with pg_dump";
    // Three of the cases name this file as their target, so its text at the end shows whether a
    // refused backup touched it.
    const std::filesystem::path previous = testDatabase.folder() / "previous.db";
    {
        std::ofstream(previous) << "the previous backup";
    }
    const std::filesystem::path missing = testDatabase.folder() / "no-such.db";
    const std::filesystem::path notADatabase = testDatabase.folder() / "notes.txt";
    {
        std::ofstream(notADatabase) << "not a database at all, but long enough to be read as one's header";
    }
    struct Case
    {
        const char* what;
        std::string database;
        std::filesystem::path copy;
        // A fragment of the message, enough to tell one refusal from another without fixing its
        // full wording.
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no database there", missing.string(), previous, "cannot open"},
        {"a file that is no database", notADatabase.string(), previous, "not a score database"},
        {"PostgreSQL", "postgresql://scores@127.0.0.1:1/scores", previous, "pg_dump"},
        {"the database itself", testDatabase.url(), testDatabase.url(), "must not replace"},
        {"a folder that does not exist", testDatabase.url(), testDatabase.folder() / "none" / "copy.db",
         "cannot write"},
    };
    for (const Case& c : cases)
    {
        std::string output;
        // Exactly 1 is a refusal the program reported itself. A crash would give 128 plus the
        // signal number, and a timeout -1.
        EXPECT_EQ(backUp(c.database, c.copy, output), 1) << c.what;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.what << ": " << output;
    }
    EXPECT_EQ(readWholeFile(previous), "the previous backup");
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a backup must not create the database it reads";
}
}
