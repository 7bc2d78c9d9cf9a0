/*
 * Tests the competition ranking at three levels: through the store, through the page functions and
 * over HTTP against the fixture's server. The helpers put scores straight into the store and land
 * verdicts by hand, so a test can choose the order of events that the server would otherwise
 * decide. Where a state is slow or awkward to reach, such as a spent hourly allowance, a badly
 * folded name key or a locked database, the test makes it with SQL on a connection of its own and
 * then watches how the server or the store responds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Migrations.h"
#include "Pages.h"
#include "ServerFixture.h"

namespace
{
class Competition : public ServerFixture
{
protected:
    // Players "Player 0" .. with falling scores, each registered straight through the store.
    std::vector<std::int64_t> addRankedPlayers(int count)
    {
        // Player i gets 10000 - i and so takes place i + 1: Player 100 has 9900 and stands 101st.
        // The ids come back in the same order.
        std::vector<std::int64_t> users;
        for (int i = 0; i < count; ++i)
        {
            const std::string n = std::to_string(i);
            users.push_back(store->createAccount("player" + n + "@example.org", "Player " + n, "no hash", i));
            SubmittedScore form;
            form.score = 10000 - i;
            store->recordRegistration(users.back(), form, true, 1000 + i);
        }
        return users;
    }
    // A registration of the user's, proven by its replay when verified.
    std::int64_t registered(std::int64_t user, std::int32_t score, std::int64_t at, bool verified)
    {
        SubmittedScore form;
        form.score = score;
        store->recordRegistration(user, form, true, at);
        // The new row is found as the user's highest id and set to pending, whatever state the
        // store gave it, so that a verdict can land on it later. RETURNING hands back the id that
        // verdict() needs.
        const auto rows = testDatabase.connect()->run(
            "UPDATE registrations SET verification = 'pending' WHERE id = (SELECT MAX(id) FROM registrations "
            "WHERE user_id = $1) RETURNING id",
            {user});
        const std::int64_t id = std::stoll(rows.at(0).at(0));
        if (verified)
            verdict(id, Verification::verified);
        return id;
    }
    // A verdict landing as the verification queue lands it, in a transaction of its own.
    void verdict(std::int64_t registration, Verification verification)
    {
        withConnection(*database, [&](SqlConnection& sql) {
            SqlTransaction transaction(sql);
            store->markVerification(sql, registration, verification);
            transaction.commit();
        });
    }
    httplib::Result get(const std::string& target, httplib::Headers headers = {})
    {
        return client->Get(target.c_str(), headers);
    }
};

// Counts the rows by the id each ranked row carries. Searching on from at + 1 keeps the loop from
// finding the same row for ever.
std::size_t rowsOf(const std::string& page)
{
    std::size_t rows = 0;
    for (std::size_t at = page.find("<tr id=\"place-"); at != std::string::npos;
         at = page.find("<tr id=\"place-", at + 1))
        ++rows;
    return rows;
}
}

TEST_F(Competition, EveryPlayerIsOnAPageOfAHundredWithLinksOnward)
{
    addRankedPlayers(250);
    // With 250 players the pages hold 100, 100 and 50 rows. Page 4 is a proper number with nothing
    // on it, so it is 404, while 0, a word and a number too large for 32 bits are 400.
    const struct
    {
        const char* target;
        int status;
        std::size_t rows;
        const char* firstRow; // the first place the page shows
        bool previous;
        bool next;
    } cases[] = {
        {"/competition", 200, 100, "<td>1</td><td>Player 0</td><td>10000</td>", false, true},
        {"/competition?page=2", 200, 100, "<td>101</td><td>Player 100</td><td>9900</td>", true, true},
        {"/competition?page=3", 200, 50, "<td>201</td><td>Player 200</td><td>9800</td>", true, false},
        {"/competition?page=4", 404, 0, nullptr, false, false},
        {"/competition?page=0", 400, 0, nullptr, false, false},
        {"/competition?page=two", 400, 0, nullptr, false, false},
        {"/competition?page=99999999999", 400, 0, nullptr, false, false},
    };
    for (const auto& c : cases)
    {
        const httplib::Result page = get(c.target);
        ASSERT_TRUE(page) << c.target;
        EXPECT_EQ(page->status, c.status) << c.target;
        // The refused cases have no first row, and searching for their null pointer would be
        // undefined behaviour.
        if (c.status != 200)
            continue;
        EXPECT_EQ(rowsOf(page->body), c.rows) << c.target;
        EXPECT_NE(page->body.find(c.firstRow), std::string::npos) << c.target;
        EXPECT_EQ(page->body.find("rel=\"prev\"") != std::string::npos, c.previous) << c.target;
        EXPECT_EQ(page->body.find("rel=\"next\"") != std::string::npos, c.next) << c.target;
    }
    EXPECT_NE(get("/competition?page=2")->body.find("href=\"/competition?page=3\""), std::string::npos);
    EXPECT_NE(get("/competition?page=2")->body.find("href=\"/competition\""), std::string::npos)
        << "the first page has one address";
}

TEST_F(Competition, TheAccountPageSaysThePlayersPlaceInEachLanguageAndLinksToItsPage)
{
    // The lowest of these scores is 10000 - 1232 = 8768, so Ann's single point puts her last, at
    // 1234 of 1234. A place in four figures brings out each language's thousands separator.
    addRankedPlayers(1233);
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    SubmittedScore form;
    form.score = 1;
    store->recordRegistration(ann, form, true, 5000);
    const std::optional<AccountSummary> summary = store->summary(ann, 50);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rank, 1234);
    EXPECT_EQ(summary->rankedPlayers, 1234);
    const struct
    {
        PageLanguage language;
        const char* place;
    } cases[] = {
        {PageLanguage::English, "You are 1,234th of 1,234."},
        {PageLanguage::French, "Vous êtes 1\u202F234e sur 1\u202F234."},
        {PageLanguage::German, "Sie sind 1.234. von 1.234."},
    };
    for (const auto& c : cases)
    {
        const std::string page = Pages::account(c.language, *summary, "token");
        EXPECT_NE(page.find(c.place), std::string::npos) << page;
        // Place 1234 is on page 13, as pages of a hundred put places 1201 to 1300 there.
        EXPECT_NE(page.find("href=\"/competition?page=13#place-1234\""), std::string::npos);
    }
    // English endings follow the last digit, except that 11, 12 and 13 take "th", also at the end
    // of a larger number: 21st but 112th.
    const struct
    {
        std::int64_t place;
        const char* english;
    } places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},
                  {12, "12th"}, {13, "13th"}, {21, "21st"}, {112, "112th"}, {1001, "1,001st"}};
    for (const auto& p : places)
        EXPECT_EQ(Pages::placeName(PageLanguage::English, p.place), p.english);
    EXPECT_EQ(Pages::placeName(PageLanguage::French, 1), "1er");
    EXPECT_EQ(Pages::placeName(PageLanguage::German, 2), "2.");
}

TEST_F(Competition, EachPlayersBestProvenScoreIsKeptAsVerdictsLand)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    const std::int64_t bob = addUser("bob@example.org", "Bob", "secret2");
    // Ann has 300 proven and 500 waiting. Bob has 400 twice, and only the later one is proven so
    // far.
    const std::int64_t annLow = registered(ann, 300, 10, true);
    const std::int64_t annHigh = registered(ann, 500, 20, false);
    const std::int64_t bobFirst = registered(bob, 400, 30, false);
    const std::int64_t bobEqual = registered(bob, 400, 40, true);
    // Verdicts land out of order: the earlier of two equal scores still proves the place.
    verdict(bobFirst, Verification::verified);
    // The rejected 500 drops out of the proven ranking but stays Ann's best in the plain one.
    verdict(annHigh, Verification::rejected);
    // Proven scores only: Bob leads with 400 and Ann follows with 300.
    const std::vector<RankedPlayer> proven = store->top(10, true);
    ASSERT_EQ(proven.size(), 2u);
    EXPECT_EQ(proven[0].displayName, "Bob");
    EXPECT_EQ(proven[0].bestScore, 400);
    EXPECT_EQ(proven[0].verifiedRegistration, bobFirst);
    EXPECT_EQ(proven[1].displayName, "Ann");
    EXPECT_EQ(proven[1].bestScore, 300);
    EXPECT_EQ(proven[1].verifiedRegistration, annLow);
    // The plain ranking links a proof only where the proven score is the best.
    const std::vector<RankedPlayer> best = store->top(10);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].displayName, "Ann");
    // Ann leads here with the rejected 500, so her proven 300 must not be linked as its proof, and
    // 0 stands for none.
    EXPECT_EQ(best[0].verifiedRegistration, 0);
    EXPECT_EQ(best[1].verifiedRegistration, bobFirst);
    // Without two different ids, the checks for bobFirst could not tell which of the equal scores
    // was chosen.
    EXPECT_NE(bobEqual, bobFirst);
    const std::optional<AccountSummary> annProven = store->summary(ann, 50, Ranking::verified);
    ASSERT_TRUE(annProven);
    EXPECT_EQ(annProven->bestScore, 300);
    EXPECT_EQ(annProven->rank, 2);
    // Three registrations were verified in all, two of them Bob's, so counting verdicts instead of
    // players would give 3.
    EXPECT_EQ(annProven->rankedPlayers, 2) << "each player counted once, however many verdicts";
}

TEST_F(Competition, AnUnchangedRankingIsValidatedWithoutBeingSentAgain)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 300))->body, "1");
    const httplib::Result first = get("/competition");
    ASSERT_TRUE(first);
    // The tag of the first answer is kept and sent again after each change below, so every 304 or
    // 200 is judged against the same starting page.
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");
    const httplib::Result again = get("/competition", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(get("/competition", {{"If-None-Match", tag}, {"Accept-Language", "de"}})->status, 200)
        << "another language is another page";
    // A lower score changes no place; a higher one does.
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 200))->body, "0");
    EXPECT_EQ(get("/competition", {{"If-None-Match", tag}})->status, 304);
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 400))->body, "1");
    const httplib::Result changed = get("/competition", {{"If-None-Match", tag}});
    // The old tag no longer matches, so the whole page comes again with the new score and a new
    // tag.
    EXPECT_EQ(changed->status, 200);
    EXPECT_NE(changed->body.find("<td>400</td>"), std::string::npos);
    EXPECT_NE(changed->get_header_value("ETag"), tag);
    EXPECT_GT(ann, 0);
}

TEST_F(Competition, AnAccountPastItsHourlyCeilingIsRefusedAndToldWhenItGoesOn)
{
    addUser("ann@example.org", "Ann", "secret1");
    // Writes a used-up allowance of 60 straight into the table instead of posting sixty scores.
    // The window starts now, so it is still open when the next post arrives.
    testDatabase.connect()->run("INSERT INTO attempt_limits (limit_key, window_start, used) VALUES "
                                "('registration account ann@example.org', $1, 60)",
                                {wallClockMs()});
    EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 300))->body, "3")
        << "a code the game acts on: it opens the password page";
    // The refusal comes before anything is stored.
    EXPECT_TRUE(storedRegistrations().empty());
    const httplib::Result page = get("/getpass.asp?mail=ann@example.org");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("as many scores as an hour allows"), std::string::npos) << page->body;
    // The login was right: it costs the owner's own limits nothing.
    const auto used =
        testDatabase.connect()->run("SELECT used FROM attempt_limits WHERE limit_key LIKE 'login%' AND used > 0", {});
    EXPECT_TRUE(used.empty());
}

TEST_F(Competition, InstancesStartingTogetherOnAnEmptyDatabaseMigrateItOnce)
{
    // A second database, apart from the fixture's, so that the threads below are the first to open
    // it.
    TestDatabase empty;
    std::vector<std::thread> starting;
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i)
        starting.emplace_back([&] {
            // An exception that left the thread's function would end the whole test program, so it
            // is caught here and reported as a failure.
            try
            {
                ScoreDatabase database(empty.url());
                ++started;
            }
            catch (const std::exception& failure)
            {
                ADD_FAILURE() << failure.what();
            }
        });
    for (std::thread& thread : starting)
        thread.join();
    EXPECT_EQ(started, 4);
    const auto versions = empty.connect()->run("SELECT COUNT(*), COUNT(DISTINCT version) FROM schema_migrations", {});
    // The counts are equal only if no version was recorded twice, as would happen if two instances
    // both ran the same migration.
    EXPECT_EQ(versions.at(0).at(0), versions.at(0).at(1));
}

TEST_F(Competition, DisplayKeysAreFoldedAgainByTheProgram)
{
    const std::int64_t first = addUser("emile@example.org", "\xC3\x89mile", "secret1");
    const std::int64_t second = addUser("emile2@example.org", "Zed", "secret1");
    std::unique_ptr<SqlConnection> sql = testDatabase.connect();
    // As the database's own lower() left them: the accented capital unfolded.
    sql->run("UPDATE users SET display_key = '\xC3\x89mile' WHERE id = $1", {first});
    sql->run("UPDATE users SET display_name = '\xC3\xA9mile', display_key = '\xC3\xA9mile' WHERE id = $1", {second});
    // The refolding runs inside a write transaction that the caller opens and commits.
    sql->beginWrite();
    refoldDisplayKeys(*sql);
    sql->commit();
    const auto keys = sql->run("SELECT display_key FROM users ORDER BY id", {});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0][0], "\xC3\xA9mile");
    // Keys must stay distinct, so the second user's key gets "#" and the user's id added, while
    // the first gets the plain folded form.
    EXPECT_EQ(keys[1][0], "\xC3\xA9mile#" + std::to_string(second)) << "the later one keeps its name";
    // A third spelling, all in capitals, folds to the first user's new key and is therefore taken.
    EXPECT_EQ(store->signUpClash("new@example.org", "\xC3\x89MILE"), SignUpClash::DisplayName);
}

TEST_F(Competition, HealthSaysWhenTheDatabaseCannotStore)
{
    EXPECT_EQ(get("/healthz")->status, 200);
    // A second connection takes a lock that keeps the health check from writing. PostgreSQL can
    // lock the one table it uses, whereas SQLite locks the whole database.
    std::unique_ptr<SqlConnection> holder = testDatabase.connect();
    if (testDatabase.onPostgres())
        holder->run("BEGIN"), holder->run("LOCK TABLE health_checks IN ACCESS EXCLUSIVE MODE");
    else
        holder->run("BEGIN EXCLUSIVE");
    const httplib::Result held = get("/healthz");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, 503);
    // Ends the transaction and with it the lock, so the next check must succeed again without a
    // restart.
    holder->rollback();
    EXPECT_EQ(get("/healthz")->status, 200);
}

TEST_F(Competition, ANameThatLooksLikeOneTakenIsRefused)
{
    addUser("ann@example.org", "paya", "secret1");
    // The escapes are the UTF-8 of four Cyrillic letters drawn like p, a, y and a. Folding case
    // does not make them equal to "paya", so this is a clash of its own kind, unlike "Paya" below,
    // which differs only in case.
    EXPECT_EQ(store->signUpClash("bob@example.org", "\xD1\x80\xD0\xB0\xD1\x83\xD0\xB0"), SignUpClash::LookAlikeName);
    EXPECT_EQ(store->signUpClash("bob@example.org", "Paya"), SignUpClash::DisplayName);
    EXPECT_EQ(store->signUpClash("bob@example.org", "Maya"), SignUpClash::None);
    const FormSession form = openForm("/newuser");
    // The same four letters, percent-encoded, go through the sign-up form to show that the page
    // refuses them too and gives the reason.
    const httplib::Result refused = postForm(
        "/newuser", form, "email=bob%40example.org&name=%D1%80%D0%B0%D1%83%D0%B0&password=secret2&password2=secret2");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("looks too much like one taken"), std::string::npos) << refused->body;
}
