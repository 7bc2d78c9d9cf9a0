/*
 * Posts score forms to /r0005.asp and checks the reply code, the stored registrations and the
 * limits on wrong passwords. The fixtures differ in their configure override: one announces a
 * version, another trusts the test's own address as a proxy, so that X-Forwarded-For chooses the
 * client address. The limits live in the database, which is why some tests start a second server
 * on the same one. The last tests lock, damage or move the database under a running server and
 * expect 503 instead of a reply code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServerFixture.h"

namespace
{
class Registration : public ServerFixture
{
protected:
    // Joins status and body into one string, so "200 1" checks both at once. A missing answer
    // becomes text as well, since an empty result must not be dereferenced.
    std::string reply(const std::string& body)
    {
        const httplib::Result result = post("/r0005.asp", body);
        if (!result)
            return "no answer";
        return std::to_string(result->status) + " " + result->body;
    }
};

class RegistrationAnnouncingVersion3 : public Registration
{
protected:
    void configure(ServerConfig& config) override { config.currentVersion = 3; }
};
}

TEST_F(Registration, EachReplyCodeAndWhatIsStored)
{
    addUser("ann@example.org", "Ann", "secret1");
    addUser("bob@example.org", "Bob", "secret2");
    struct Case
    {
        const char* what;
        std::string body;
        const char* reply;
    };
    // The order matters, because each reply depends on the scores stored before it. Ann's 500 is
    // the best so far (1), Bob's 300 and 400 are below it (0), his 800 beats it (1), and Ann's 800
    // only equals it (0).
    const Case cases[] = {
        {"the first score is the competition's best", gameForm("ann@example.org", "secret1", 500), "200 1"},
        {"a lower score is accepted", gameForm("bob@example.org", "secret2", 300), "200 0"},
        {"the address is compared in lower case", gameForm("Bob@Example.org", "secret2", 400), "200 0"},
        {"a higher one is the best again", gameForm("bob@example.org", "secret2", 800), "200 1"},
        {"an equal one is not", gameForm("ann@example.org", "secret1", 800), "200 0"},
        {"a tampered score is accepted, not ranked", gameForm("ann@example.org", "secret1", -9000), "200 0"},
        {"unknown user", gameForm("carl@example.org", "secret3", 100), "200 2"},
        {"user name that is no address", gameForm("ann", "secret1", 100), "200 2"},
        {"wrong password", gameForm("ann@example.org", "secret9", 100), "200 3"},
        {"unknown build", gameForm("ann@example.org", "secret1", 100, 0x99u), "200 -1"},
        {"points without play time",
         [] {
             // Built by hand instead of by gameForm, so that the play time can stay unset while
             // the points are 100. The lambda is called on the spot to give the finished form.
             RegistrationRecord record;
             record.userName = "ann@example.org";
             record.password = "secret1";
             record.gameId = 33;
             record.submittedScore = 100;
             record.bestValueCell = 100;
             return buildScoreForm(record, {2000, "CPU", buildIntegrity, buildLength, "ID"},
                                   OnlineConfig{}.scrambleKey);
         }(),
         "200 0"},
        {"the most a 32-bit score holds after a minute of play", gameForm("ann@example.org", "secret1", 2147483647),
         "200 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reply(c.body), c.reply) << c.what;
    // Each string is the score and whether it counts for the ranking. Twelve forms were posted;
    // the four answered with 2, 3 or -1 stored nothing, which leaves eight rows.
    EXPECT_EQ(storedRegistrations(), (std::vector<std::string>{"500 1", "300 1", "400 1", "800 1", "800 1", "-9000 0",
                                                               "100 0", "2147483647 0"}))
        << "implausible scores are kept, never ranked";
    // Ann's 2147483647 is stored but does not count, so her best is 800, reached after Bob's.
    const std::vector<RankedPlayer> top = store->top(10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].displayName, "Bob") << "the first to reach a score ranks above a later equal one";
    EXPECT_EQ(top[0].bestScore, 800);
    EXPECT_EQ(top[1].displayName, "Ann");
}

TEST_F(RegistrationAnnouncingVersion3, EveryReplyCarriesTheVersionOnASecondLine)
{
    addUser("ann@example.org", "Ann", "secret1");
    EXPECT_EQ(reply(gameForm("ann@example.org", "secret1", 500)), "200 1\n3");
    EXPECT_EQ(reply(gameForm("zed@example.org", "secret1", 500)), "200 2\n3");
    // 7 takes the place of the build's integrity value and matches no known build. Refusals carry
    // the second line just as accepted scores do.
    EXPECT_EQ(reply(gameForm("ann@example.org", "secret1", 500, 7)), "200 -1\n3");
}

TEST_F(Registration, BadRequestsGetAnErrorStatusAndStoreNothing)
{
    addUser("ann@example.org", "Ann", "secret1");
    const std::string good = gameForm("ann@example.org", "secret1", 500);
    std::string otherGame = good;
    // Both strings are 7 characters long, so only the value of f2 changes and the rest of the form
    // stays where it was.
    otherGame.replace(otherGame.find("&f2=33&"), 7, "&f2=34&");
    // The inconsistent form keeps every field but replaces the value of fa with 00. The 17000
    // added bytes exceed 16384 on their own, so the 413 does not depend on the length of the form
    // before them.
    const struct
    {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"an empty body", "", 400},
        {"an inconsistent form", good.substr(0, good.find("&fa=")) + "&fa=00" + good.substr(good.find("&fb=")), 400},
        {"a form of another game", otherGame, 400},
        {"a body above 16 KiB", good + std::string(17000, 'A'), 413},
        {"a body of NUL bytes", std::string(100, '\0'), 400},
    };
    for (const auto& c : cases)
    {
        const httplib::Result result = post("/r0005.asp", c.body);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what;
    }
    // Checked once after all the cases, so a row left by any of them fails the test.
    EXPECT_TRUE(storedRegistrations().empty());
}

namespace
{
// Behind a trusted proxy (the test's own address), so that requests can come from any address.
class RegistrationBehindAProxy : public Registration
{
protected:
    void configure(ServerConfig& config) override { config.trustedProxy = "127.0.0.1"; }
    std::string replyFrom(const std::string& address, const std::string& body)
    {
        const httplib::Result result =
            client->Post("/r0005.asp", {{"X-Forwarded-For", address}}, body, "application/x-www-form-urlencoded");
        return result ? std::to_string(result->status) + " " + result->body : "no answer";
    }
};
}

TEST_F(RegistrationBehindAProxy, AStrangersGuessesDoNotLockThePlayerOut)
{
    addUser("ann@example.org", "Ann", "secret1");
    // Five wrong guesses use up what this address may try on this account. After them even the
    // right password gets 3 from there, the same code as a wrong one.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(replyFrom("198.51.100.7", gameForm("ann@example.org", "guess" + std::to_string(attempt), 100)),
                  "200 3");
    EXPECT_EQ(replyFrom("198.51.100.7", gameForm("ann@example.org", "secret1", 100)), "200 3")
        << "the guessing address waits, with a code the game acts on";
    EXPECT_EQ(replyFrom("::ffff:198.51.100.7", gameForm("ann@example.org", "secret1", 100)), "200 3")
        << "the same address written as IPv4-mapped IPv6";
    EXPECT_EQ(replyFrom("203.0.113.5", gameForm("ann@example.org", "secret1", 100)), "200 1")
        << "the player from his own address gets in";
    // Only the last form was stored; the right password sent from the guessing address left no
    // row.
    EXPECT_EQ(storedRegistrations(), std::vector<std::string>{"100 1"});
}

TEST_F(RegistrationBehindAProxy, AGuessingRunFromManyAddressesStillStops)
{
    addUser("ann@example.org", "Ann", "secret1");
    // Five guesses each from six addresses of one IPv6 /64 would count as one address; these are
    // six networks.
    for (int network = 0; network < 6; ++network)
        for (int attempt = 0; attempt < 5; ++attempt)
            EXPECT_EQ(replyFrom("2001:db8:" + std::to_string(network) + "::1",
                                gameForm("ann@example.org", "guess" + std::to_string(attempt), 100)),
                      "200 3");
    // This address has made no guess before, so the refusal can only come from the count kept for
    // the account.
    EXPECT_EQ(replyFrom("203.0.113.5", gameForm("ann@example.org", "secret1", 100)), "200 3")
        << "the account's own ceiling is reached";
    EXPECT_TRUE(storedRegistrations().empty());
}

// Six strangers guess from six networks on computers of their own; the owner, on the computer
// and at the address he has registered from, is judged by their own limits alone.
TEST_F(RegistrationBehindAProxy, StrangersFromSixAddressesDoNotLockTheOwnerOutOfHisDevices)
{
    addUser("ann@example.org", "Ann", "secret1");
    // This success has to come before the guesses: it makes both the address and the computer
    // known for the account.
    ASSERT_EQ(replyFrom("203.0.113.5", gameForm("ann@example.org", "secret1", 100)), "200 1");
    // The strangers send computer ids of their own, so their guesses count neither against the
    // owner's computer nor against his address.
    for (int network = 0; network < 6; ++network)
        for (int attempt = 0; attempt < 5; ++attempt)
            EXPECT_EQ(replyFrom("2001:db8:" + std::to_string(network) + "::1",
                                gameForm("ann@example.org", "guess" + std::to_string(attempt), 100, buildIntegrity,
                                         "STRANGER-" + std::to_string(network))),
                      "200 3");
    // The first three cases share the computer or the address with the earlier registration and
    // get in; the last shares neither and meets the account's ceiling. The accepted ones answer 0
    // because 100 only equals the best score.
    const struct
    {
        const char* what;
        const char* address;
        const char* computer;
        const char* reply;
    } cases[] = {
        {"his own computer at his own address", "203.0.113.5", gameComputer, "200 0"},
        {"his own computer elsewhere", "192.0.2.77", gameComputer, "200 0"},
        {"another computer at his own address", "203.0.113.5", "ANN-LAPTOP", "200 0"},
        {"a new computer at a new address meets the strangers' ceiling", "192.0.2.88", "ANN-NEW", "200 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyFrom(c.address, gameForm("ann@example.org", "secret1", 100, buildIntegrity, c.computer)),
                  c.reply)
            << c.what;

    // A reset link opened on the new computer makes its address known.
    const FormSession ask = openForm("/getpass.asp");
    ASSERT_EQ(postForm("/getpass.asp", ask, "mail=ann%40example.org", {{"X-Forwarded-For", "192.0.2.88"}})->status,
              200);
    const std::vector<OutboxMail> mails = store->outbox();
    ASSERT_EQ(mails.size(), 1u);
    // "token=" is 6 characters long and the token after it 64.
    const std::string token = mails[0].body.substr(mails[0].body.find("token=") + 6, 64);
    const FormSession reset = openForm("/resetpass?token=" + token);
    ASSERT_EQ(postForm("/resetpass", reset, "token=" + token + "&password=newpass1&password2=newpass1",
                       {{"X-Forwarded-For", "192.0.2.88"}})
                  ->status,
              200);
    // The same computer and address that got 3 above now get in with the new password.
    EXPECT_EQ(replyFrom("192.0.2.88", gameForm("ann@example.org", "newpass1", 100, buildIntegrity, "ANN-NEW")),
              "200 0");
    // One registration before the guesses, three from the cases and one after the reset make five.
    EXPECT_EQ(storedRegistrations(), std::vector<std::string>(5, "100 1"));
}

TEST_F(RegistrationBehindAProxy, AStrangerWithTheOwnersComputerIdDoesNotReachHisKnownAddress)
{
    addUser("ann@example.org", "Ann", "secret1");
    ASSERT_EQ(replyFrom("203.0.113.5", gameForm("ann@example.org", "secret1", 100)), "200 1");
    // No computer id is given, so gameForm puts in the same one as for the owner's registration.
    // Six guesses go one beyond the five that are checked for an account and address.
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_EQ(replyFrom("198.51.100.7", gameForm("ann@example.org", "guess" + std::to_string(attempt), 100)),
                  "200 3");
    EXPECT_EQ(replyFrom("203.0.113.5", gameForm("ann@example.org", "secret1", 100)), "200 0")
        << "the owner's known address is judged by its own limit";
}

TEST_F(RegistrationBehindAProxy, GuessesForMadeUpNamesAddOnlyTheAddressesOwnRow)
{
    // Each guess names another unknown user. All twelve still answer 2, so the address has not
    // reached its own limit yet.
    for (int attempt = 0; attempt < 12; ++attempt)
        EXPECT_EQ(
            replyFrom("198.51.100.7", gameForm("nobody" + std::to_string(attempt) + "@example.org", "secret1", 100)),
            "200 2");
    const auto rows = testDatabase.connect()->run("SELECT limit_key, used FROM attempt_limits", {});
    // A row for each invented name would let a guesser grow the table at will; one row with the
    // count 12 shows that only the address is recorded.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "login address 198.51.100.7");
    EXPECT_EQ(rows[0][1], "12");
}

// All threads share one account and one address, so their attempts compete for the same counter. A
// count that was read and written back in separate steps could lose some of them and let more than
// five passwords be checked.
TEST_F(RegistrationBehindAProxy, ConcurrentGuessesAreCountedExactly)
{
    addUser("ann@example.org", "Ann", "secret1");
    std::vector<std::thread> guessing;
    std::atomic<int> answered{0};
    for (int i = 0; i < 24; ++i)
        guessing.emplace_back([&, i] {
            // Each thread has a client of its own, so that the requests can really overlap. The
            // long read timeout leaves room for requests that wait for one another in the server.
            httplib::Client own("127.0.0.1", server->port());
            own.set_read_timeout(std::chrono::seconds(60));
            const httplib::Result result = own.Post("/r0005.asp", {{"X-Forwarded-For", "198.51.100.9"}},
                                                    gameForm("ann@example.org", "guess" + std::to_string(i), 100),
                                                    "application/x-www-form-urlencoded");
            if (result && result->body == "3")
                ++answered;
        });
    // The lambdas hold references to answered and server, so the threads must end before the count
    // is read and before the test returns.
    for (std::thread& thread : guessing)
        thread.join();
    // Refused attempts get the same 3 as wrong passwords, so all 24 count here although only five
    // were checked.
    EXPECT_EQ(answered, 24);
    const auto used = testDatabase.connect()->run(
        "SELECT used FROM attempt_limits WHERE limit_key = 'login pair ann@example.org 198.51.100.9'", {});
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0][0], "5") << "only five of the concurrent guesses were checked";
}

TEST_F(Registration, TheLimitsAreSharedByInstancesOnOneDatabase)
{
    addUser("ann@example.org", "Ann", "secret1");
    ServerConfig config;
    // Port 0 lets the system choose a free port; port() gives the chosen one once bind has
    // succeeded.
    config.listenPort = 0;
    config.knownBuilds.add({buildIntegrity, buildLength});
    ScoreDatabase sameDatabase(testDatabase.url());
    ScoreServer second(config, sameDatabase, log);
    ASSERT_TRUE(second.bind());
    std::thread serving([&] { second.run(); });
    httplib::Client secondClient("127.0.0.1", second.port());
    std::vector<std::string> replies;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const std::string form = gameForm("ann@example.org", "guess" + std::to_string(attempt), 100);
        // Attempts 0, 2 and 4 go to the first server, 1 and 3 to the second. Neither sees five
        // guesses itself, so only a count shared through the database can refuse the next one.
        const httplib::Result result = attempt % 2
                                           ? secondClient.Post("/r0005.asp", form, "application/x-www-form-urlencoded")
                                           : post("/r0005.asp", form);
        replies.push_back(result ? result->body : "no answer");
    }
    const httplib::Result limited = secondClient.Post("/r0005.asp", gameForm("ann@example.org", "secret1", 100),
                                                      "application/x-www-form-urlencoded");
    // Stopped and joined before the assertions: ASSERT_TRUE returns from the test on failure, and
    // destroying a std::thread that was not joined ends the whole program.
    second.stop();
    serving.join();
    EXPECT_EQ(replies, std::vector<std::string>(5, "3"));
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->body, "3") << "five guesses split over two instances";
}

TEST_F(Registration, TheLimitsSurviveARestart)
{
    addUser("ann@example.org", "Ann", "secret1");
    // These five use up the limit for this account and address while the first server still runs.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(reply(gameForm("ann@example.org", "guess" + std::to_string(attempt), 100)), "200 3");
    stopServer();
    ServerConfig config;
    config.listenPort = 0;
    config.knownBuilds.add({buildIntegrity, buildLength});
    // A new database object and a new server share nothing with the stopped one but the stored
    // data, so the 3 below must come from there.
    ScoreDatabase again(testDatabase.url());
    ScoreServer restarted(config, again, log);
    ASSERT_TRUE(restarted.bind());
    std::thread serving([&] { restarted.run(); });
    httplib::Client other("127.0.0.1", restarted.port());
    const httplib::Result result =
        other.Post("/r0005.asp", gameForm("ann@example.org", "secret1", 100), "application/x-www-form-urlencoded");
    restarted.stop();
    serving.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "3");
}

TEST_F(Registration, ALockedDatabaseAnswersUnavailableAndAcknowledgesNothing)
{
    addUser("ann@example.org", "Ann", "secret1");
    std::unique_ptr<SqlConnection> holder = testDatabase.connect();
    // On PostgreSQL the lock covers only the registrations table, but conflicts with every other
    // use of it, plain reads too. In SQLite the transaction takes the write lock of the whole
    // database. Either way the server cannot store the score.
    if (testDatabase.onPostgres())
        holder->run("BEGIN"), holder->run("LOCK TABLE registrations IN ACCESS EXCLUSIVE MODE");
    else
        holder->run("BEGIN EXCLUSIVE");
    const httplib::Result result = post("/r0005.asp", gameForm("ann@example.org", "secret1", 500));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    // Released before the rows are read, because on PostgreSQL that query would wait for the same
    // lock.
    holder->rollback();
    EXPECT_TRUE(storedRegistrations().empty());
    EXPECT_EQ(reply(gameForm("ann@example.org", "secret1", 500)), "200 1") << "served again once the lock is gone";
}

TEST_F(Registration, ARemovedWriteAheadLogAnswersUnavailable)
{
    if (testDatabase.onPostgres())
        GTEST_SKIP() << "a file of SQLite's";
    addUser("ann@example.org", "Ann", "secret1");
    // This registration goes through first, so the server already has the database and its log
    // open when the log disappears.
    ASSERT_EQ(reply(gameForm("ann@example.org", "secret1", 100)), "200 1");
    // SQLite names the log after the database file with "-wal" added. An open file can still be
    // written to after its removal, so the server has to notice this itself.
    std::filesystem::remove(testDatabase.url() + "-wal");
    EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 500))->status, 503)
        << "what went into the removed log would be lost at the next start";
    // The server is stopped before its log is read, so that no thread of it is still writing
    // there.
    stopServer();
    std::string logged = log.str();
    EXPECT_NE(logged.find("write-ahead log"), std::string::npos) << "the log says why:\n" << logged;
    // Searching for "secret" also finds "secret1", the password in the forms.
    EXPECT_EQ(logged.find("secret"), std::string::npos);
}

TEST_F(Registration, ARemovedDatabaseFileAnswersUnavailable)
{
    if (testDatabase.onPostgres())
        GTEST_SKIP() << "a file of SQLite's";
    addUser("ann@example.org", "Ann", "secret1");
    // An open handle follows the renamed file, so a write could still succeed there. The 503 shows
    // that the server checks the path as well.
    std::filesystem::rename(testDatabase.url(), testDatabase.url() + ".moved");
    const httplib::Result result = post("/r0005.asp", gameForm("ann@example.org", "secret1", 500));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    EXPECT_FALSE(std::filesystem::exists(testDatabase.url())) << "no empty database in its place";
}
