/*
 * Checks how declared competition rounds divide time, rank players and appear on the competition
 * page. The first test calls the schedule directly; the others run on a server fixture whose
 * schedule comes from overridable declarations. That schedule is built once for the server's
 * configuration and once for the test's own store, so scores written through the store land in
 * rounds the server knows. Tests register scores at chosen moments, then read the result back as a
 * ranking string or as a fetched page. Times are in milliseconds, and named rounds are placed
 * around the current clock.
 */
#include <gtest/gtest.h>

#include "Moderation.h"
#include "RoundSchedule.h"
#include "ServerFixture.h"

namespace
{
std::int64_t utc(const char* text)
{
    return parseUtcTime(text).value();
}

// A refused declaration is reported with its error text but does not stop the loop, because the
// ASSERT macros cannot be used in a function that returns a value.
RoundSchedule scheduleOf(const std::vector<std::string>& declarations)
{
    RoundSchedule schedule;
    std::string error;
    for (const std::string& declaration : declarations)
        EXPECT_TRUE(schedule.add(declaration, error)) << error;
    return schedule;
}

// A server whose competition has weekly rounds, or the rounds a test names.
class Rounds : public ServerFixture
{
protected:
    // The schedule and the verified-only rule come from the virtual methods below, so a derived
    // fixture changes the server by overriding those alone.
    void configure(ServerConfig& config) override
    {
        config.rounds = scheduleOf(declarations());
        config.rankVerifiedOnly = verifiedOnly();
    }
    // The test's own registrations count in the server's rounds too.
    void SetUp() override
    {
        ServerFixture::SetUp();
        // This must follow the base SetUp, which prepares what the fixture provides. The store
        // takes the same declarations as the server; if the two differed, a score could be filed
        // under a round the page does not know.
        store = std::make_unique<ScoreStore>(*database, scheduleOf(declarations()));
    }
    virtual std::vector<std::string> declarations() { return {"weekly"}; }
    virtual bool verifiedOnly() { return false; }

    // Records a score at the given moment and returns the id of its row. With "none" the row stays
    // as recorded, "pending" stops at that state, and "verified" goes through pending and then
    // verify().
    std::int64_t registered(std::int64_t user, std::int32_t score, std::int64_t at, const char* verification = "none")
    {
        SubmittedScore form;
        form.score = score;
        store->recordRegistration(user, form, true, at);
        // The user's highest id is taken as the row just written, so this lookup has to come
        // directly after the recording.
        const std::int64_t id = std::stoll(
            testDatabase.connect()->run("SELECT MAX(id) FROM registrations WHERE user_id = $1", {user}).at(0).at(0));
        if (std::string(verification) != "none")
        {
            testDatabase.connect()->run("UPDATE registrations SET verification = 'pending' WHERE id = $1", {id});
            if (std::string(verification) == "verified")
                verify(id);
        }
        return id;
    }
    // The verdict is written inside a transaction and has to be committed before a page request on
    // another connection can see it.
    void verify(std::int64_t registration)
    {
        withConnection(*database, [&](SqlConnection& sql) {
            SqlTransaction transaction(sql);
            store->markVerification(sql, registration, Verification::verified);
            transaction.commit();
        });
    }
    // Joins the players in ranked order, as in "Ann 500;Bob 300;", so one comparison covers order,
    // names and scores. An empty round key asks for the all-time ranking, and a ranking without
    // players gives an empty string.
    std::string ranking(const std::string& round, Ranking which = Ranking::best)
    {
        std::string text;
        for (const RankedPlayer& player : store->ranking(which, 0, 10, round))
            text += player.displayName + " " + std::to_string(player.bestScore) + ";";
        return text;
    }
    // The status goes on a line before the body, so one string serves both checks: a result that
    // starts with "404\n" was a 404.
    std::string page(const std::string& target)
    {
        const httplib::Result result = client->Get(target.c_str());
        return result ? std::to_string(result->status) + "\n" + result->body : "no answer";
    }
};

// A round running now, one closed before it, and one that has not begun.
std::int64_t startOfNow()
{
    // Integer division drops the minutes, then one more hour is taken off: at 14:25 this gives
    // 13:00. The start is thus at least an hour past, and calls within the same clock hour agree.
    return wallClockMs() / 3600000 * 3600000 - 3600000;
}
std::string isoOf(std::int64_t ms)
{
    const std::string minute = utcMinute(ms); // "2026-12-19 06:00 UTC"
    // Characters 0 to 9 are the date and 11 to 15 the time, so the example becomes
    // "2026-12-19T06:00Z". Seconds are lost, which is harmless for the whole hours passed here.
    return minute.substr(0, 10) + "T" + minute.substr(11, 5) + "Z";
}

class NamedRounds : public Rounds
{
protected:
    std::vector<std::string> declarations() override
    {
        // One reading of the clock serves all three rounds, so winter ends exactly where spring
        // starts, with neither gap nor overlap.
        const std::int64_t start = startOfNow();
        return {"winter=" + isoOf(start - 7 * 86400000LL) + "/" + isoOf(start),
                "spring=" + isoOf(start) + "/" + isoOf(start + 3 * 86400000LL),
                "summer=" + isoOf(start + 30 * 86400000LL) + "/" + isoOf(start + 60 * 86400000LL)};
    }
};

class VerifiedRounds : public NamedRounds
{
protected:
    // This reaches only the server's configuration, not the fixture's own store, so its effect has
    // to be observed through the page.
    bool verifiedOnly() override { return true; }
};
}

TEST(RoundSchedule, EachMomentFallsInItsWeekMonthOrNamedRound)
{
    const RoundSchedule weekly = scheduleOf({"weekly"});
    const RoundSchedule monthly = scheduleOf({"monthly"});
    const RoundSchedule named =
        scheduleOf({"cup=2027-03-01T00:00Z/2027-03-15T12:30:00Z", "final=2027-04-01T00:00Z/2027-04-02T00:00Z"});
    // The moments sit on the edges: a start belongs to its round, an end already does not, and
    // adding 999 gives the last millisecond of a second. Weeks follow ISO numbering, where the
    // week's Thursday decides the year: Sunday 2027-01-03 is still in 2026-W53, while Monday
    // 2025-12-29 already opens 2026-W01.
    const struct
    {
        const RoundSchedule& schedule;
        std::int64_t at;
        const char* key; // "" for no round
        const char* start;
        const char* end;
    } cases[] = {
        {weekly, utc("2026-12-20T23:59:59Z") + 999, "2026-W51", "2026-12-14T00:00Z", "2026-12-21T00:00Z"},
        {weekly, utc("2026-12-21T00:00Z"), "2026-W52", "2026-12-21T00:00Z", "2026-12-28T00:00Z"},
        {weekly, utc("2027-01-03T12:00Z"), "2026-W53", "2026-12-28T00:00Z", "2027-01-04T00:00Z"},
        {weekly, utc("2027-01-04T00:00Z"), "2027-W01", "2027-01-04T00:00Z", "2027-01-11T00:00Z"},
        {weekly, utc("2025-12-29T00:00Z"), "2026-W01", "2025-12-29T00:00Z", "2026-01-05T00:00Z"},
        {monthly, utc("2026-12-31T23:59:59Z") + 999, "2026-12", "2026-12-01T00:00Z", "2027-01-01T00:00Z"},
        {monthly, utc("2027-01-01T00:00Z"), "2027-01", "2027-01-01T00:00Z", "2027-02-01T00:00Z"},
        {monthly, utc("2028-02-29T10:00Z"), "2028-02", "2028-02-01T00:00Z", "2028-03-01T00:00Z"},
        {named, utc("2027-03-15T12:29:59Z") + 999, "cup", "2027-03-01T00:00Z", "2027-03-15T12:30Z"},
        {named, utc("2027-03-15T12:30Z"), "", "", ""},
        {named, utc("2027-04-01T00:00Z"), "final", "2027-04-01T00:00Z", "2027-04-02T00:00Z"},
    };
    for (const auto& c : cases)
    {
        const std::optional<Round> round = c.schedule.at(c.at);
        if (*c.key == '\0')
        {
            EXPECT_FALSE(round) << c.at;
            continue;
        }
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(round) << c.key;
        EXPECT_EQ(round->key, c.key);
        EXPECT_EQ(round->start, utc(c.start)) << c.key;
        EXPECT_EQ(round->end, utc(c.end)) << c.key;
    }
    EXPECT_FALSE(RoundSchedule().at(utc("2027-01-01T00:00Z"))) << "no rounds unless declared";

    for (const char* refused : {"daily", "cup=2027-03-01/2027-03-02", "cup=2027-03-01T00:00/2027-03-02T00:00Z",
                                "cup=2027-02-30T00:00Z/2027-03-02T00:00Z", "cup=2027-03-02T00:00Z/2027-03-01T00:00Z",
                                "all=2027-03-01T00:00Z/2027-03-02T00:00Z", "c p=2027-03-01T00:00Z/2027-03-02T00:00Z",
                                "late=2027-03-10T00:00Z/2027-03-20T00:00Z", "weekly"})
    {
        // A fresh schedule holding only cup meets each declaration, so no earlier attempt can
        // influence a later one. The last two depend on cup being there: late starts on 10 March,
        // before cup ends on the 15th, and weekly is accepted when it stands alone.
        RoundSchedule schedule = scheduleOf({"cup=2027-03-01T00:00Z/2027-03-15T00:00Z"});
        std::string error;
        EXPECT_FALSE(schedule.add(refused, error)) << refused;
        EXPECT_FALSE(error.empty()) << refused;
    }
}

TEST_F(Rounds, ARegistrationInARoundsLastSecondCountsInItAndTheNextInTheNextRound)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    const std::int64_t bob = addUser("bob@example.org", "Bob", "secret2");
    // Midnight on this Monday ends 2026-W51 and begins 2026-W52, so end - 1 falls in the first and
    // end itself in the second.
    const std::int64_t end = utc("2026-12-21T00:00Z");
    registered(ann, 500, end - 1);
    registered(bob, 300, end - 1000);
    const std::int64_t bobsNext = registered(bob, 400, end);
    registered(ann, 100, end + 1);
    EXPECT_EQ(ranking("2026-W51"), "Ann 500;Bob 300;");
    EXPECT_EQ(ranking("2026-W52"), "Bob 400;Ann 100;");
    EXPECT_EQ(ranking(""), "Ann 500;Bob 400;") << "and each counts for all time";
    EXPECT_EQ(
        testDatabase.connect()->run("SELECT ranked_players FROM rounds WHERE round_key = '2026-W52'", {}).at(0).at(0),
        "2");

    // Only the operator's explicit change moves a round's ranking: each round's best is found
    // again.
    ASSERT_EQ(Moderation(*database).hideScore(bobsNext, "test", end + 10), Moderation::Change::done);
    // Bob's 400 was his only score in this round, so he leaves it, while all time falls back to
    // his 300 from the week before.
    EXPECT_EQ(ranking("2026-W52"), "Ann 100;");
    EXPECT_EQ(ranking("2026-W51"), "Ann 500;Bob 300;");
    EXPECT_EQ(ranking(""), "Ann 500;Bob 300;");
    ASSERT_EQ(Moderation(*database).setBanned(ann, true, "test", end + 20), Moderation::Change::done);
    EXPECT_EQ(ranking("2026-W51"), "Bob 300;");
    // Empty because Ann is banned and Bob's score here is still hidden.
    EXPECT_EQ(ranking("2026-W52"), "");
    ASSERT_EQ(Moderation(*database).setBanned(ann, false, "test", end + 30), Moderation::Change::done);
    // Lifting the ban brings back Ann's scores in both rounds, but Bob's hidden 400 stays out.
    EXPECT_EQ(ranking("2026-W51"), "Ann 500;Bob 300;");
    EXPECT_EQ(ranking("2026-W52"), "Ann 100;");
}

TEST_F(NamedRounds, ThePageShowsTheCurrentRoundWithItsTimeLeftAndLinksToAllTimeAndPastRounds)
{
    const std::int64_t ann = addUser("ann@example.org", "Ann", "secret1");
    const std::int64_t bob = addUser("bob@example.org", "Bob", "secret2");
    const std::int64_t start = startOfNow();
    registered(ann, 900, start - 86400000LL);
    registered(bob, 200, start - 86400000LL);
    // One second into spring is already in the past, because startOfNow() lies at least an hour
    // back.
    registered(bob, 300, start + 1000);

    const std::string current = page("/competition");
    for (const char* expected :
         {"<strong>Round spring</strong>", " left)", "<td>1</td><td>Bob</td><td>300</td>",
          "href=\"/competition?round=all\">All time</a>", "href=\"/competition?round=winter\">Round winter</a>"})
        EXPECT_NE(current.find(expected), std::string::npos) << expected << " in\n" << current;
    EXPECT_EQ(current.find("Ann"), std::string::npos) << "Ann has not played this round";
    // Searching backwards from position 0 can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(current.rfind("200\n", 0), 0u);

    const std::string past = page("/competition?round=winter");
    for (const char* expected :
         {"<strong>Round winter</strong>", "these are its final winners", "<td>1</td><td>Ann</td><td>900</td>",
          "<td>2</td><td>Bob</td><td>200</td>", "href=\"/competition?round=spring\">Round spring</a>"})
        EXPECT_NE(past.find(expected), std::string::npos) << expected << " in\n" << past;
    const std::string allTime = page("/competition?round=all");
    // Bob's 300 from spring replaces his 200 from winter. The expected text spans two table rows,
    // so it also fixes that Bob comes directly after Ann.
    EXPECT_NE(
        allTime.find(
            "<td>1</td><td>Ann</td><td>900</td><td></td></tr>\n<tr id=\"place-2\"><td>2</td><td>Bob</td><td>300</td>"),
        std::string::npos)
        << allTime;
    EXPECT_NE(page("/competition?round=winter&page=1").find("Round winter"), std::string::npos);
    EXPECT_EQ(page("/competition?round=summer").rfind("404\n", 0), 0u) << "no registration has arrived in it";
    // The target decodes to a quoted text that is no round's key, so it gets the same 404 as a
    // round without registrations.
    EXPECT_EQ(page("/competition?round=%27%20OR%201%3D1").rfind("404\n", 0), 0u);

    const httplib::Result german = client->Get("/competition", {{"Accept-Language", "de"}});
    ASSERT_TRUE(german);
    // The surrounding words are translated, but the declared name "spring" stays as it is.
    EXPECT_NE(german->body.find("Runde spring"), std::string::npos);
    EXPECT_NE(german->body.find("Gesamtwertung"), std::string::npos);
}

TEST_F(VerifiedRounds, AClosedRoundsWinnersAreProvisionalUntilEveryScoreThatCouldEnterTheTopHasItsVerdict)
{
    const std::int64_t start = startOfNow();
    // One day before spring starts, and so inside winter's seven days.
    const std::int64_t closed = start - 86400000LL;
    std::vector<std::int64_t> users;
    for (int i = 0; i < 4; ++i)
        users.push_back(addUser("p" + std::to_string(i) + "@example.org", "Player " + std::to_string(i), "secret1"));
    registered(users[0], 900, closed, "verified");
    registered(users[1], 800, closed, "verified");
    registered(users[2], 700, closed, "verified");
    registered(users[3], 100, closed, "pending");
    EXPECT_NE(page("/competition?round=winter").find("these are its final winners"), std::string::npos)
        << "a pending score below the third place cannot change the winners";

    // 750 would beat the verified 700 in third place, so the winners stay open until this score
    // has its verdict.
    const std::int64_t high = registered(users[3], 750, closed + 1, "pending");
    const std::string waiting = page("/competition?round=winter");
    EXPECT_NE(waiting.find("provisional"), std::string::npos) << waiting;
    EXPECT_EQ(waiting.find("Player 3"), std::string::npos) << "only verified scores rank";
    verify(high);
    const std::string decided = page("/competition?round=winter");
    EXPECT_NE(decided.find("these are its final winners"), std::string::npos) << decided;
    // The verified 750 takes third place from 700. Player 3's older score of 100 is still pending,
    // yet the result is final because it cannot reach the top three.
    EXPECT_NE(decided.find("<td>3</td><td>Player 3</td><td>750</td>"), std::string::npos) << decided;
}
