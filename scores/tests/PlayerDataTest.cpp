/*
 * Checks the two things a player can do with the data held about them: download it and have it
 * erased. The set-up gives Ann rows in many tables, and gives Bob similar ones, so that each test
 * can show both that hers are covered and that his are left alone. The erasure is judged by
 * dumping the database's tables before and after, and then by the rankings, where a score from a
 * closed round keeps its place without her name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoundSchedule.h"
#include "ServerFixture.h"

namespace
{
// A server whose competition has weekly rounds: a player's score of a closed week stays after
// his erasure, the others go.
class PlayerDataTest : public ServerFixture
{
protected:
    void configure(ServerConfig& config) override
    {
        std::string error;
        ASSERT_TRUE(config.rounds.add("weekly", error)) << error;
    }
    // Ann: signed up, logged in, two registrations through the game (this week), one of a week
    // long closed with its replay, an invitation sent and a mail waiting for her.
    std::int64_t ann = 0;
    std::int64_t oldRegistration = 0;
    std::string annSession;
    // Runs the base set-up first, since the database, the server and the store used here come from
    // it. The steps after it build on each other: accounts, then registrations, then the replay
    // that refers to one of them, and last the login.
    void SetUp() override
    {
        ServerFixture::SetUp();
        RoundSchedule weekly;
        std::string error;
        weekly.add("weekly", error);
        // The store is replaced by one that knows the weekly rounds, so that scores recorded
        // directly through it are filed under their week like those sent to the server.
        store = std::make_unique<ScoreStore>(*database, weekly);
        ann = addUser("ann@example.org", "Annabel", "secret1");
        addUser("bob@example.org", "Bob", "secret2");
        ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 500))->body, "1");
        ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 400))->body, "0");
        ASSERT_EQ(post("/r0005.asp", gameForm("bob@example.org", "secret2", 300, buildIntegrity, "BOBS-PC"))->body,
                  "0");
        SubmittedScore form;
        form.score = 700;
        form.computerId = "ANNS-OLD-PC";
        // 7 January 2026 is a Wednesday in the ISO week from 5 to 11 January, so this score
        // belongs to round 2026-W02.
        store->recordRegistration(ann, form, true, parseUtcTime("2026-01-07T12:00Z").value());
        oldRegistration = std::stoll(
            testDatabase.connect()->run("SELECT MAX(id) FROM registrations WHERE user_id = $1", {ann}).at(0).at(0));
        // The replay is written by SQL and tied to the registration just read back. Its seven
        // bytes include some that are not printable, which is why the download has to give them in
        // hex.
        testDatabase.connect()->run(
            "INSERT INTO replays (registration_id, user_id, bytes, stored_at) VALUES ($1, $2, $3, 5)",
            {oldRegistration, ann, SqlBlob{std::string("SNDR\x01\x02\xff", 7)}});
        store->recordInvitation({}, gameComputer, "ann@example.org", "carl@example.org", "Play", "Come", 10);
        store->recordInvitation({}, "BOBS-PC", "bob@example.org", "dora@example.org", "Play", "Come", 11);
        const httplib::Result login =
            client->Get("/user/default.asp?loginname=ann%40example.org&loginpassword=secret1&gameid=33");
        ASSERT_TRUE(login);
        const std::string cookie = login->get_header_value("Set-Cookie");
        // Cuts off the attributes after the first semicolon, leaving the name=value pair that a
        // Cookie header takes.
        annSession = cookie.substr(0, cookie.find(';'));
        ASSERT_EQ(annSession.rfind("sandolin_session=", 0), 0u) << cookie;
    }
    // Every text the database holds, one table's rows after another.
    std::string everything()
    {
        std::string text;
        for (const char* table : {"users", "registrations", "replays", "sessions", "password_resets", "known_devices",
                                  "attempt_limits", "invitations", "outbox", "moderation_log", "round_bests"})
            for (const SqlRow& row : testDatabase.connect()->run(std::string("SELECT * FROM ") + table, {}))
                for (const std::string& value : row)
                    text += std::string(table) + ": " + value + "\n";
        return text;
    }
};
}

TEST_F(PlayerDataTest, TheDownloadHoldsEverythingHeldAboutThePlayer)
{
    const httplib::Result download = client->Get("/user/data", {{"Cookie", annSession}});
    ASSERT_TRUE(download);
    ASSERT_EQ(download->status, 200);
    EXPECT_EQ(download->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(download->get_header_value("Content-Disposition").find("attachment"), std::string::npos);
    const nlohmann::json data = nlohmann::json::parse(download->body);
    EXPECT_EQ(data.at("account").at("email"), "ann@example.org");
    EXPECT_EQ(data.at("account").at("display_name"), "Annabel");
    // Two registrations from this week and the one from January, which comes last.
    ASSERT_EQ(data.at("registrations").size(), 3u);
    EXPECT_EQ(data.at("registrations").at(0).at("computer_id"), gameComputer);
    EXPECT_EQ(data.at("registrations").at(2).at("round"), "2026-W02");
    ASSERT_EQ(data.at("replays").size(), 1u);
    // The bytes of the stored replay: 53 4e 44 52 for "SNDR", then 01, 02 and ff.
    EXPECT_EQ(data.at("replays").at(0).at("bytes_hex"), "534e44520102ff");
    ASSERT_EQ(data.at("invitations_sent").size(), 1u) << "Bob's invitation is his own";
    EXPECT_EQ(data.at("invitations_sent").at(0).at("recipient"), "carl@example.org");
    EXPECT_FALSE(data.at("known_devices").empty());
    EXPECT_EQ(data.at("sessions").size(), 1u);
    EXPECT_FALSE(data.at("limits").empty());
    EXPECT_EQ(download->body.find("bob@example.org"), std::string::npos) << "nothing of another player's";
    // The same address without the session cookie is redirected.
    EXPECT_EQ(client->Get("/user/data")->status, 303) << "only for the session's player";
}

TEST_F(PlayerDataTest, AnErasedAccountLeavesNoneOfItsDataAndOnlyItsClosedRoundsPlace)
{
    const std::string before = everything();
    // Shows that the dump does contain her name beforehand; otherwise the searches after the
    // erasure could pass on an empty text.
    ASSERT_NE(before.find("Annabel"), std::string::npos);
    // Has to be fetched now, because the account can no longer be looked up after the erasure.
    const std::string hash = store->findAccount("ann@example.org")->passwordHash;

    // From the account page: a confirmation form, posted with its token.
    const FormSession confirm = openForm("/user/erase", annSession);
    ASSERT_FALSE(confirm.token.empty());
    FormSession withSession = confirm;
    // The post needs both cookies: the form's, which belongs to the token, and the session's,
    // which says whose account is to go.
    withSession.cookies += "; " + annSession;
    const httplib::Result erased = postForm("/user/erase", withSession, "");
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased->status, 200);
    EXPECT_NE(erased->body.find("Your account has been erased."), std::string::npos);

    const std::string after = everything();
    for (const std::string& personal :
         {std::string("ann@example.org"), std::string("Annabel"), hash, std::string(gameComputer),
          std::string("ANNS-OLD-PC"), std::string("carl@example.org")})
        EXPECT_EQ(after.find(personal), std::string::npos) << personal << " left in\n" << after;
    EXPECT_NE(after.find("BOBS-PC"), std::string::npos) << "nothing of Bob's goes";
    // The only replay stored was hers, so the whole table must be empty.
    EXPECT_EQ(testDatabase.connect()->run("SELECT COUNT(*) FROM replays", {}).at(0).at(0), "0");
    // What Bob shares with her (the address, the system's description) stays his; hers goes.
    for (const char* table : {"sessions", "known_devices", "password_resets"})
        EXPECT_EQ(testDatabase.connect()
                      ->run(std::string("SELECT COUNT(*) FROM ") + table + " WHERE user_id = $1", {ann})
                      .at(0)
                      .at(0),
                  "0")
            << table;
    // Her registrations may remain as rows, because the closed round needs its score, but the
    // computer and system fields in them must be blank.
    EXPECT_EQ(testDatabase.connect()
                  ->run("SELECT COUNT(*) FROM registrations WHERE user_id = $1 AND (computer_id <> '' OR "
                        "system_description <> '')",
                        {ann})
                  .at(0)
                  .at(0),
              "0");

    std::string ranked;
    for (const RankedPlayer& player : store->ranking(Ranking::best, 0, 10))
        ranked += player.displayName + ";";
    EXPECT_EQ(ranked, "Bob;") << "no longer in the all-time ranking or the running week";
    // The January score of 700 keeps its place in the closed week, under a neutral name instead of
    // hers.
    const std::vector<RankedPlayer> closed = store->ranking(Ranking::best, 0, 10, "2026-W02");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].displayName, "erased player");
    EXPECT_EQ(closed[0].bestScore, 700);
    EXPECT_NE(after.find("moderation_log: erase"), std::string::npos) << "the audit keeps the erasure";

    EXPECT_EQ(client->Get("/user/data", {{"Cookie", annSession}})->status, 303) << "the session ended";
    // The game now hears 2, the answer for an unknown account, and not the 3 it gets for a wrong
    // password.
    EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 500))->body, "2") << "no account any more";
    // Erasing a second time finds nothing to erase and says so with false.
    EXPECT_FALSE(store->erasePlayer(ann, "again", 1));
}
