/*
 * Drives bans, unbans and hidden scores through the command-line code and checks their effect on
 * the rankings, the competition row, the web pages and the audit. Scores arrive either as game
 * requests or straight through the store with a chosen time and verdict. Commands are parsed from
 * real argument lists and run against the same database as the server, so each check sees what an
 * administrator's change does to a running site. The last test covers the listings and the
 * arguments the parser turns down.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.h"
#include "Moderation.h"
#include "ModerationCommands.h"
#include "ServerFixture.h"

namespace
{
class ModerationTest : public ServerFixture
{
protected:
    // Joins status and body, so "200 1" checks both at once; a failed connection gives a text that
    // matches no expected reply instead of a null dereference.
    std::string reply(const std::string& body)
    {
        const httplib::Result result = post("/r0005.asp", body);
        return result ? std::to_string(result->status) + " " + result->body : "no answer";
    }
    // A registration straight through the store, then (when given) its verdict as the queue lands it.
    std::int64_t registered(std::int64_t user, std::int32_t score, std::int64_t at, bool verified = false)
    {
        SubmittedScore form;
        form.score = score;
        store->recordRegistration(user, form, true, at);
        // The id is read back as this user's highest one, which holds because nothing else
        // registers for the user in between.
        const std::int64_t id = std::stoll(
            testDatabase.connect()->run("SELECT MAX(id) FROM registrations WHERE user_id = $1", {user}).at(0).at(0));
        if (verified)
        {
            // The row is set to pending first, so that the verdict meets a registration that is
            // waiting for one.
            testDatabase.connect()->run("UPDATE registrations SET verification = 'pending' WHERE id = $1", {id});
            // markVerification works on the caller's connection and leaves the commit to the
            // caller, so the transaction has to be committed before the lambda ends.
            withConnection(*database, [&](SqlConnection& sql) {
                SqlTransaction transaction(sql);
                store->markVerification(sql, id, Verification::verified);
                transaction.commit();
            });
        }
        return id;
    }
    // "ranked_players verified_players best_score" as the competition row keeps them.
    std::string kept()
    {
        const SqlRow row = testDatabase.connect()
                               ->run("SELECT ranked_players, verified_players, best_score FROM competition", {})
                               .at(0);
        return row[0] + " " + row[1] + " " + row[2];
    }
    std::string ranking(Ranking which)
    {
        std::string text;
        for (const RankedPlayer& player : store->ranking(which, 0, 10))
            text += player.displayName + " " + std::to_string(player.bestScore) + ";";
        return text;
    }
    // Parses and runs one command as the program would. The arguments must begin with the
    // command's name, because the database option is inserted right after it. Normal and error
    // output come back joined, so a refusal is compared in the same way as a success; expectedExit
    // tells the two apart.
    std::string command(const std::vector<std::string>& arguments, int expectedExit = 0)
    {
        std::string error;
        std::vector<std::string> line = arguments;
        line.insert(line.begin() + 1, {"--database", testDatabase.url()});
        const std::optional<Command> parsed = parseCommandLine(line, error);
        EXPECT_TRUE(parsed) << error;
        // EXPECT_TRUE does not stop the function, so this return keeps an empty optional from
        // being dereferenced.
        if (!parsed)
            return {};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runModerationCommand(*parsed, *database, out, err), expectedExit) << err.str();
        return out.str() + err.str();
    }
    Moderation moderation() { return Moderation(*database); }
};
}

TEST_F(ModerationTest, ABannedPlayersRegistrationsAreAcceptedStoredAndNeverRanked)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    addUser("bob@example.org", "Bob", "secret2");
    // Ann's 500 is the competition's best and is answered 1; Bob's 300 is accepted but lower and
    // is answered 0.
    ASSERT_EQ(reply(gameForm("ann@example.org", "secret1", 500)), "200 1");
    ASSERT_EQ(reply(gameForm("bob@example.org", "secret2", 300)), "200 0");
    EXPECT_NE(command({"ban-user", "--user", "Ann", "--reason", "replays made by a bot"}).find("banned Ann"),
              std::string::npos);
    EXPECT_EQ(ranking(Ranking::best), "Bob 300;") << "his scores leave the ranking at once";
    // One ranked player, none verified, best 300: the kept row is recomputed by the ban and not
    // only filtered on reading.
    EXPECT_EQ(kept(), "1 0 300");

    // Taken after the ban, so that the comparison below covers just the banned player's new
    // registration.
    const std::int64_t version = store->rankingVersion();
    EXPECT_EQ(reply(gameForm("ann@example.org", "secret1", 900)), "200 0")
        << "answered as any accepted score, not as the competition's best";
    EXPECT_EQ(storedRegistrations().back(), "900 1") << "stored as judged";
    EXPECT_EQ(ranking(Ranking::best), "Bob 300;");
    EXPECT_EQ(kept(), "1 0 300");
    EXPECT_EQ(store->rankingVersion(), version) << "nothing ranked changed";
    const httplib::Result page = client->Get("/competition");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("Ann"), std::string::npos);
    // Rank 0 stands for a player who is not ranked.
    EXPECT_EQ(store->summary(ann, 10)->rank, 0);

    // Repeating a ban is reported but still exits with 0, and its reason "again" must not turn up
    // in the audit checked at the end.
    EXPECT_EQ(command({"ban-user", "--user", "ann@example.org", "--reason", "again"}), "was banned already: "
                                                                                       "ann@example.org\n");
    command({"unban-user", "--user", "ann@example.org", "--reason", "the bot was his brother's"});
    // The 900 was registered during the ban, so lifting the ban has to work from the stored
    // registrations; restoring the best from before it would give 500.
    EXPECT_EQ(ranking(Ranking::best), "Ann 900;Bob 300;") << "unbanned, his best ranks again";
    EXPECT_EQ(kept(), "2 0 900");

    const std::string shown = command({"show-user", "--user", "ann@example.org"});
    for (const char* expected :
         {"account 1: Ann <ann@example.org>", "best ranked 900", "2 registrations",
          "computer 01234567-89AB-CDEF-0123-456789ABCDEF", "registration account ann@example.org",
          "ban\treplays made by a bot", "unban\tthe bot was his brother's"})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in:\n" << shown;
    // The tabs matter: "ban" alone would also be found inside "unban", whereas "\tban\t" matches
    // the ban's own entry.
    EXPECT_LT(shown.find("\tban\t"), shown.find("\tunban\t")) << "the audit in the order of the changes";
    EXPECT_EQ(shown.find("again"), std::string::npos) << "a change that changed nothing is not audited";
}

TEST_F(ModerationTest, AHiddenBestIsReplacedByThePlayersNextBestInBothRankings)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    const std::int64_t bob = addUser("bob@example.org", "Bob", "secret2");
    // Ann has 400, 600 and 900, all verified. Bob has a verified 700 and an unverified 800, so his
    // place differs between the two rankings: 800 counts in the first, 700 in the second.
    registered(ann, 400, 1000, true);
    registered(ann, 600, 2000, true);
    const std::int64_t annBest = registered(ann, 900, 3000, true);
    registered(bob, 700, 1500, true);
    const std::int64_t bobOnly = registered(bob, 800, 2500);
    ASSERT_EQ(ranking(Ranking::best), "Ann 900;Bob 800;");
    ASSERT_EQ(ranking(Ranking::verified), "Ann 900;Bob 700;");

    const std::int64_t version = store->rankingVersion();
    EXPECT_EQ(command({"hide-score", "--registration", std::to_string(annBest), "--reason", "edited memory"}),
              "hid registration " + std::to_string(annBest) + "\n");
    EXPECT_GT(store->rankingVersion(), version) << "its pages' validators change";
    // Without the 900, Ann's next best is 600, which puts her behind Bob in both rankings.
    EXPECT_EQ(ranking(Ranking::best), "Bob 800;Ann 600;");
    EXPECT_EQ(ranking(Ranking::verified), "Bob 700;Ann 600;");
    // Both players still rank and both still have a verified score; the best drops from 900 to
    // Bob's 800.
    EXPECT_EQ(kept(), "2 2 800") << "the competition's best falls with it";
    EXPECT_EQ(store->summary(ann, 10)->rank, 2);
    const httplib::Result page = client->Get("/competition");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>2</td><td>Ann</td><td>600</td>"), std::string::npos) << page->body;

    EXPECT_EQ(command({"hide-score", "--registration", std::to_string(bobOnly), "--reason", "x"}),
              "hid registration " + std::to_string(bobOnly) + "\n");
    // Hiding the 800 leaves Bob his verified 700, so the two rankings now agree.
    EXPECT_EQ(ranking(Ranking::best), "Bob 700;Ann 600;");
    EXPECT_EQ(command({"hide-score", "--registration", std::to_string(bobOnly), "--reason", "x"}),
              "registration was hidden already: " + std::to_string(bobOnly) + "\n");
    EXPECT_EQ(command({"hide-score", "--registration", "999", "--reason", "x"}, 1), "sandolin-scores: there is no "
                                                                                    "registration 999\n");

    // A hidden registration whose verdict lands later stays out, and so does a lower new one.
    const std::int64_t pending = registered(bob, 5000, 4000);
    // The order is the point here: the registration waits for its verdict, is hidden while
    // waiting, and is verified afterwards. The 5000 would lead both rankings if the verdict
    // brought it back.
    testDatabase.connect()->run("UPDATE registrations SET verification = 'pending' WHERE id = $1", {pending});
    ASSERT_EQ(moderation().hideScore(pending, "too good", 5000), Moderation::Change::done);
    withConnection(*database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        store->markVerification(sql, pending, Verification::verified);
        transaction.commit();
    });
    EXPECT_EQ(ranking(Ranking::verified), "Bob 700;Ann 600;");
    EXPECT_EQ(ranking(Ranking::best), "Bob 700;Ann 600;");
    EXPECT_EQ(kept(), "2 2 700");
    // 650 beats Ann's kept 600 but not Bob's 700, so her score changes and the order stays.
    registered(ann, 650, 6000);
    EXPECT_EQ(ranking(Ranking::best), "Bob 700;Ann 650;") << "later scores still raise the kept best";
}

TEST_F(ModerationTest, HidingAPlayersOnlyScoreTakesHimOutOfTheCount)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    const std::int64_t only = registered(ann, 400, 1000, true);
    // There is no next best to fall back on, so the player leaves both counts and the best returns
    // to 0.
    ASSERT_EQ(moderation().hideScore(only, "test", 2000), Moderation::Change::done);
    EXPECT_EQ(ranking(Ranking::best), "");
    EXPECT_EQ(kept(), "0 0 0");
    EXPECT_EQ(store->summary(ann, 10)->rankedPlayers, 0);
}

TEST_F(ModerationTest, ListsAccountsAndRefusesChangesWithoutAReason)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    addUser("bob@example.org", "Bob", "secret2");
    registered(ann, 400, 1000);
    EXPECT_EQ(command({"list-users"}), "1\tann@example.org\tAnn\tbest 400\tverified 0\t1 registrations\n"
                                       "2\tbob@example.org\tBob\tbest 0\tverified 0\t0 registrations\n");
    // The value after --after is excluded: account 1 is skipped and the list starts with account
    // 2.
    EXPECT_EQ(command({"list-users", "--after", "1", "--count", "1"}),
              "2\tbob@example.org\tBob\tbest 0\tverified 0\t0 registrations\n");
    EXPECT_EQ(command({"show-user", "--user", "nobody@example.org"}, 1),
              "sandolin-scores: no account has the e-mail address or display name nobody@example.org\n");

    // These lines only go through the parser, so the database name "x" is never opened. Each one
    // breaks a single rule, such as a missing option, a reason with a line break, the id 0, or an
    // option that belongs to another command.
    const struct
    {
        std::vector<std::string> line;
        const char* error;
    } refused[] = {
        {{"ban-user", "--database", "x", "--user", "Ann"}, "ban-user needs --reason with a one-line text"},
        {{"ban-user", "--database", "x", "--reason", "r"}, "ban-user needs --user"},
        {{"unban-user", "--database", "x", "--user", "Ann", "--reason", "two\nlines"}, "unban-user needs --reason"},
        {{"hide-score", "--database", "x", "--reason", "r"}, "hide-score needs --registration"},
        {{"hide-score", "--database", "x", "--registration", "0", "--reason", "r"}, "--registration takes"},
        {{"show-user", "--database", "x"}, "show-user needs --user"},
        {{"list-users", "--database", "x", "--reason", "r"}, "unknown option \"--reason\" for list-users"},
    };
    for (const auto& c : refused)
    {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.line, error));
        // rfind with position 0 can match only at the start, so c.error needs to hold just the
        // beginning of the message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}
