/*
 * Keeps accounts, sessions, attempt limits, registrations and rankings in the SQL database.
 * Registrations are the record; the bests in users and round_bests and the counts in rounds and
 * competition are derived from them, so a change to one has to carry the others along in the same
 * transaction and raise the ranking version. Public operations borrow a connection through
 * withConnection, and those that write here commit a SqlTransaction explicitly. Functions that
 * take a SqlConnection open no transaction: they join the caller's. Counting is left to single
 * conditional statements whose RETURNING rows tell whether they took effect, so that several
 * server instances can share the database.
 */
#include "ScoreStore.h"

#include <algorithm>
#include <chrono>

#include "AccountRules.h"
#include "PlayerData.h"
#include "TextChecks.h"

namespace
{
// Result columns arrive as text. An empty one reads as 0, while text that does not begin with a
// number makes std::stoll throw.
std::int64_t number(const std::string& text)
{
    return text.empty() ? 0 : std::stoll(text);
}

// Relies on the column order id, email, display_name, password_hash; a query whose row comes here
// must select these four first, as findAccount and summary do.
Account accountOf(const SqlRow& row)
{
    return Account{number(row[0]), row[1], row[2], row[3]};
}

// Takes one attempt under each rule inside the caller's transaction; false (with every attempt
// given back) when a rule has none left. One statement per rule, so that concurrent requests
// on any instance count exactly.
bool takeWithin(SqlConnection& sql, const std::vector<AttemptRule>& rules, std::int64_t now, std::int64_t& pausedUntil)
{
    std::vector<const AttemptRule*> taken;
    bool granted = true;
    for (const AttemptRule& rule : rules)
    {
        // $3 is the latest start of a window that is over. With now 100000 and a window of 60000
        // it is 40000: a row begun at 40000 or before starts again at 100000 with one use, while
        // one begun at 40001 keeps its start and counts one more. The first attempt under a key
        // inserts its row.
        const auto rows = sql.run(
            "INSERT INTO attempt_limits (limit_key, window_start, used) VALUES ($1, $2, 1) "
            "ON CONFLICT (limit_key) DO UPDATE SET "
            "used = CASE WHEN attempt_limits.window_start <= $3 THEN 1 ELSE attempt_limits.used + 1 END, "
            "window_start = CASE WHEN attempt_limits.window_start <= $3 THEN $2 ELSE attempt_limits.window_start END "
            "RETURNING used, window_start",
            {rule.key, now, now - rule.windowMs});
        // Noted before the check, because the statement has counted this attempt even when the
        // rule then refuses it, and the refused one has to be given back as well.
        taken.push_back(&rule);
        // The count includes this attempt, hence "greater than": with 5 allowed, the fifth returns
        // 5 and passes, the sixth returns 6 and is refused, then put back to 5.
        if (number(rows.at(0).at(0)) > rule.allowed)
        {
            granted = false;
            // The loop goes on after a refusal, so that the pause named is the latest end among
            // the exhausted rules and not merely the first one found.
            pausedUntil = std::max(pausedUntil, number(rows.at(0).at(1)) + rule.windowMs);
        }
    }
    // A refusal by one rule must not use up the others: an attempt refused for its account leaves
    // the address's count as it was.
    if (!granted)
        for (const AttemptRule* rule : taken)
            sql.run("UPDATE attempt_limits SET used = used - 1 WHERE limit_key = $1 AND used > 0", {rule->key});
    return granted;
}

// Undoes attempts that takeWithin granted earlier, perhaps in another transaction. The guard on
// used keeps a count from falling below zero when its window has started again meanwhile, and a
// key whose row is gone changes nothing.
void giveBackWithin(SqlConnection& sql, const std::vector<AttemptRule>& rules)
{
    for (const AttemptRule& rule : rules)
        sql.run("UPDATE attempt_limits SET used = used - 1 WHERE limit_key = $1 AND used > 0", {rule.key});
}

// A device already known to the player only has its seen_at moved on, so repeated logins add no
// rows.
void markKnownWithin(SqlConnection& sql, std::int64_t userId, const std::vector<std::string>& devices, std::int64_t now)
{
    for (const std::string& device : devices)
        sql.run("INSERT INTO known_devices (user_id, device, seen_at) VALUES ($1, $2, $3) "
                "ON CONFLICT (user_id, device) DO UPDATE SET seen_at = $3",
                {userId, device, now});
}

// Must run in the transaction that changes the ranking, so that a reader who sees the new version
// also sees the new order. The competition's totals live in the one row with id 1.
void raiseRankingVersion(SqlConnection& sql)
{
    sql.run("UPDATE competition SET ranking_version = ranking_version + 1 WHERE id = 1");
}

// A ranked registration of the round raises the player's best of it; true when it did.
bool keepRoundBest(SqlConnection& sql, const std::string& round, std::int64_t user, std::int64_t score, std::int64_t at)
{
    // The insert returns a row only when the player had none in this round, so ranked_players goes
    // up once per player even if two registrations arrive together. A player already present falls
    // through to the update below.
    if (!sql.run("INSERT INTO round_bests (round_key, user_id, best_score, best_at) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (round_key, user_id) DO NOTHING RETURNING user_id",
                 {round, user, score, at})
             .empty())
    {
        sql.run("UPDATE rounds SET ranked_players = ranked_players + 1 WHERE round_key = $1", {round});
        return true;
    }
    // Strictly lower, so that an equal score sent later leaves best_at alone and the player keeps
    // the place the earlier one earned.
    return !sql.run("UPDATE round_bests SET best_score = $3, best_at = $4 WHERE round_key = $1 AND user_id = $2 AND "
                    "best_score < $3 RETURNING user_id",
                    {round, user, score, at})
                .empty();
}

// The player's best and best proven score of one round found again (see keepBestsAgain).
void keepRoundBestsAgain(SqlConnection& sql, std::int64_t user, const std::string& round, bool banned)
{
    // The conditions that let a registration count in a ranking; keepBestsAgain and
    // keepVerifiedBest use the same ones, and the three must stay alike or bests would depend on
    // which of them ran last.
    const std::string eligible = "FROM registrations WHERE round_key = $1 AND user_id = $2 AND ranked = 1 AND "
                                 "hidden = 0 AND score > 0";
    // A banned player has no bests: the empty results leave his round row deleted below and take
    // him out of the round's counts.
    const auto best =
        banned ? std::vector<SqlRow>{}
               : sql.run("SELECT score, received_at " + eligible + " ORDER BY score DESC, received_at, id LIMIT 1",
                         {round, user});
    const auto verified = banned ? std::vector<SqlRow>{}
                                 : sql.run("SELECT score, received_at, id " + eligible +
                                               " AND verification = 'verified' ORDER BY score DESC, received_at, id "
                                               "LIMIT 1",
                                           {round, user});
    // Read before the row is deleted, since the counts below are corrected by the difference
    // between the old state and the new.
    const auto before = sql.run(
        "SELECT best_score, verified_score FROM round_bests WHERE round_key = $1 AND user_id = $2", {round, user});
    sql.run("DELETE FROM round_bests WHERE round_key = $1 AND user_id = $2", {round, user});
    // Without an eligible score the player simply has no row in the round. The verified scores are
    // a subset of the eligible ones, so a proven best cannot exist without a best; when there is
    // none its three columns are 0.
    if (!best.empty())
        sql.run("INSERT INTO round_bests (round_key, user_id, best_score, best_at, verified_score, verified_at, "
                "verified_registration) VALUES ($1, $2, $3, $4, $5, $6, $7)",
                {round, user, number(best[0][0]), number(best[0][1]), verified.empty() ? 0 : number(verified[0][0]),
                 verified.empty() ? 0 : number(verified[0][1]), verified.empty() ? 0 : number(verified[0][2])});
    const bool wasRanked = !before.empty() && number(before[0][0]) > 0;
    const bool wasProven = !before.empty() && number(before[0][1]) > 0;
    // Each count moves by new presence minus old presence. A player who was ranked and proven and
    // now has only unproven scores gives 1 - 1 = 0 ranked and 0 - 1 = -1 verified; one who had no
    // row and gains a best adds 1.
    sql.run("UPDATE rounds SET ranked_players = ranked_players + $1, verified_players = verified_players + $2 "
            "WHERE round_key = $3",
            {std::int64_t{(best.empty() ? 0 : 1) - (wasRanked ? 1 : 0)},
             std::int64_t{(verified.empty() ? 0 : 1) - (wasProven ? 1 : 0)}, round});
}

// The ranking's column names; never text from outside.
struct RankingColumns
{
    const char* score;
    const char* at;
};

// Column names cannot be bound as SQL parameters, so they are joined into the query text. Choosing
// them from literals here keeps request text out of the statement.
RankingColumns columnsOf(Ranking ranking)
{
    return ranking == Ranking::verified ? RankingColumns{"verified_score", "verified_at"}
                                        : RankingColumns{"best_score", "best_at"};
}
}

// Lets one newly verified registration raise its player's proven bests, for its round and for all
// time. Verdicts may land in another order than the scores arrived, so ties are settled too: the
// higher score wins, then the earlier arrival, then the lower registration id. With 900 received
// at time 50 already proven, a 900 received at time 40 replaces it, while one received at time 60
// does not.
void keepVerifiedBest(SqlConnection& sql, std::int64_t registration)
{
    // Looks at the eligibility anew, as the registration may have been hidden or its player banned
    // while the verdict was pending; then no row comes back and nothing changes.
    const auto rows = sql.run("SELECT r.user_id, r.score, r.received_at, r.round_key FROM registrations r JOIN users u "
                              "ON u.id = r.user_id WHERE r.id = $1 AND r.verification = 'verified' AND r.ranked = 1 "
                              "AND r.hidden = 0 AND r.score > 0 AND u.banned = 0",
                              {registration});
    if (rows.empty())
        return;
    const std::int64_t score = number(rows[0][1]);
    const std::int64_t at = number(rows[0][2]);
    const std::int64_t user = number(rows[0][0]);
    const std::string& round = rows[0][3];
    // The round's best proven score, as the all-time one below.
    if (!round.empty())
    {
        // verified_score = 0 marks a player without a proven score in this round, so this update
        // succeeds for the first one and he is counted once. It needs the row that keepRoundBest
        // made when the registration was stored.
        if (!sql.run("UPDATE round_bests SET verified_score = $1, verified_at = $2, verified_registration = $3 "
                     "WHERE round_key = $4 AND user_id = $5 AND verified_score = 0 RETURNING user_id",
                     {score, at, registration, round, user})
                 .empty())
        {
            sql.run("UPDATE rounds SET verified_players = verified_players + 1 WHERE round_key = $1", {round});
            raiseRankingVersion(sql);
        }
        else if (!sql.run("UPDATE round_bests SET verified_score = $1, verified_at = $2, verified_registration = $3 "
                          "WHERE round_key = $4 AND user_id = $5 AND (verified_score < $1 OR (verified_score = $1 "
                          "AND (verified_at > $2 OR (verified_at = $2 AND verified_registration > $3)))) "
                          "RETURNING user_id",
                          {score, at, registration, round, user})
                      .empty())
            raiseRankingVersion(sql);
    }
    // The first proven score enters the player in the proven ranking. Under a row lock, so that
    // of two verdicts landing at once only one counts him.
    if (!sql.run("UPDATE users SET verified_score = $1, verified_at = $2, verified_registration = $3 "
                 "WHERE id = $4 AND verified_score = 0 AND banned = 0 RETURNING id",
                 {score, at, registration, user})
             .empty())
    {
        // Reached only when the update above turned a zero into a score, which is what makes the
        // count one per player.
        sql.run("UPDATE competition SET verified_players = verified_players + 1 WHERE id = 1");
        raiseRankingVersion(sql);
    }
    else if (
        !sql.run(
                "UPDATE users SET verified_score = $1, verified_at = $2, verified_registration = $3 "
                "WHERE id = $4 AND banned = 0 AND (verified_score < $1 OR (verified_score = $1 AND (verified_at > $2 OR "
                "(verified_at = $2 AND verified_registration > $3)))) RETURNING id",
                {score, at, registration, user})
             .empty())
        raiseRankingVersion(sql);
}

// Works out a player's bests from his registrations instead of raising them, so that they can also
// fall, for instance when his best registration is hidden or he is banned. The caller makes that
// change first, in the same transaction, and names the rounds it touched.
void keepBestsAgain(SqlConnection& sql, std::int64_t user, const std::vector<std::string>& rounds)
{
    // The old bests tell whether the player was counted until now; they have to be read before the
    // update overwrites them. An unknown player changes nothing.
    const auto before = sql.run("SELECT best_score, verified_score, banned FROM users WHERE id = $1", {user});
    if (before.empty())
        return;
    const bool banned = before[0][2] == "1";
    // The highest ranked score, the earliest of equals (as registrations raise it), and the same
    // among the verified ones: one range of the player's scores index each.
    const std::string eligible = "FROM registrations WHERE user_id = $1 AND ranked = 1 AND hidden = 0 AND score > 0";
    // For a banned player both results stay empty, so his bests become 0 below and he leaves the
    // counts; his registrations are untouched and bring the bests back once the ban is lifted and
    // this runs again.
    const auto best =
        banned ? std::vector<SqlRow>{}
               : sql.run("SELECT score, received_at " + eligible + " ORDER BY score DESC, received_at, id LIMIT 1",
                         {user});
    const auto verified = banned ? std::vector<SqlRow>{}
                                 : sql.run("SELECT score, received_at, id " + eligible +
                                               " AND verification = 'verified' ORDER BY score DESC, received_at, id "
                                               "LIMIT 1",
                                           {user});
    // A 0 stands for "no such score", the value that the first-score updates in recordRegistration
    // and keepVerifiedBest look for. Leaving an old time or registration beside it would be
    // misleading, so all five are written together.
    sql.run("UPDATE users SET best_score = $1, best_at = $2, verified_score = $3, verified_at = $4, "
            "verified_registration = $5 WHERE id = $6",
            {best.empty() ? 0 : number(best[0][0]), best.empty() ? 0 : number(best[0][1]),
             verified.empty() ? 0 : number(verified[0][0]), verified.empty() ? 0 : number(verified[0][1]),
             verified.empty() ? 0 : number(verified[0][2]), user});
    // The change in presence, from -1 to 1: a player whose best was 500 and who now has none gives
    // 0 - 1 = -1, and one whose best only fell from 500 to 300 gives 1 - 1 = 0.
    const std::int64_t ranked = (best.empty() ? 0 : 1) - (number(before[0][0]) > 0 ? 1 : 0);
    const std::int64_t proven = (verified.empty() ? 0 : 1) - (number(before[0][1]) > 0 ? 1 : 0);
    // Has to follow the update of users, because the competition's best is read from there and
    // would otherwise still include the old score. COALESCE gives 0 when there are no players.
    sql.run("UPDATE competition SET ranked_players = ranked_players + $1, verified_players = verified_players + $2, "
            "best_score = COALESCE((SELECT best_score FROM users ORDER BY best_score DESC LIMIT 1), 0) WHERE id = 1",
            {ranked, proven});
    // Only the rounds named are worked out again; a round the caller leaves out keeps its old
    // bests and counts.
    for (const std::string& round : rounds)
        keepRoundBestsAgain(sql, user, round, banned);
    // Raised even when nothing moved: one needless reload costs less than a ranking that is served
    // stale.
    raiseRankingVersion(sql);
}

// Milliseconds since the Unix epoch. It is the system clock and not a steady one, because the
// times are stored and compared by other processes; it may jump when the machine's clock is set.
std::int64_t wallClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ScoreStore::writes()
{
    try
    {
        // Commits a real write, since a database with a full disk may still answer reads. The one
        // row with id 1 is overwritten each time, so frequent checks do not make the table grow.
        return withConnection(database, [](SqlConnection& sql) {
            SqlTransaction transaction(sql);
            sql.run("INSERT INTO health_checks (id, checked_at) VALUES (1, $1) "
                    "ON CONFLICT (id) DO UPDATE SET checked_at = $1",
                    {wallClockMs()});
            transaction.commit();
            return true;
        });
    }
    catch (const SqlUnavailable&)
    {
        return false;
    }
}

std::optional<std::int64_t> ScoreStore::findDisplayName(const std::string& name)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::int64_t> {
        // Compares keys, not the names as typed: createAccount stores displayNameKey of the name,
        // so the same function has to be applied to the name sought.
        const auto rows = sql.run("SELECT id FROM users WHERE display_key = $1", {AccountRules::displayNameKey(name)});
        if (rows.empty())
            return std::nullopt;
        return number(rows[0][0]);
    });
}

std::optional<Account> ScoreStore::findAccount(const std::string& email)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<Account> {
        const auto rows = sql.run("SELECT id, email, display_name, password_hash FROM users WHERE email = $1",
                                  {asciiLowerCase(email)});
        if (rows.empty())
            return std::nullopt;
        return accountOf(rows[0]);
    });
}

// Tests from the most definite clash to the vaguest, and the first one found is reported: an email
// already in use hides a clash of names. The skeleton check comes last because it is the broadest.
// None describes the moment of the queries and reserves nothing.
SignUpClash ScoreStore::signUpClash(const std::string& email, const std::string& displayName)
{
    return withConnection(database, [&](SqlConnection& sql) {
        if (!sql.run("SELECT 1 FROM users WHERE email = $1", {asciiLowerCase(email)}).empty())
            return SignUpClash::Email;
        if (!sql.run("SELECT 1 FROM users WHERE display_key = $1", {AccountRules::displayNameKey(displayName)}).empty())
            return SignUpClash::DisplayName;
        if (!sql.run("SELECT 1 FROM users WHERE display_skeleton = $1",
                     {AccountRules::displayNameSkeleton(displayName)})
                 .empty())
            return SignUpClash::LookAlikeName;
        return SignUpClash::None;
    });
}

std::int64_t ScoreStore::createAccount(const std::string& email, const std::string& displayName,
                                       const std::string& passwordHash, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        const auto rows =
            sql.run("INSERT INTO users (email, display_name, display_key, display_skeleton, password_hash, created_at) "
                    "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                    {asciiLowerCase(email), displayName, AccountRules::displayNameKey(displayName),
                     AccountRules::displayNameSkeleton(displayName), passwordHash, now});
        const std::int64_t id = number(rows.at(0).at(0));
        transaction.commit();
        return id;
    });
}

void ScoreStore::setPasswordHash(std::int64_t userId, const std::string& passwordHash)
{
    // The hash, the sessions and the reset links change in one transaction, so that a failure
    // cannot leave a new password with old sessions still open.
    withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        sql.run("UPDATE users SET password_hash = $1 WHERE id = $2", {passwordHash, userId});
        // Whoever knew the old password loses the sessions it opened, and every other link
        // mailed for the account ends with the one used.
        sql.run("DELETE FROM sessions WHERE user_id = $1", {userId});
        sql.run("DELETE FROM password_resets WHERE user_id = $1", {userId});
        transaction.commit();
    });
}

AttemptGrant ScoreStore::takeAttempt(const std::vector<AttemptRule>& rules, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        AttemptGrant grant;
        // The transaction is committed after a refusal too; takeWithin has then already given back
        // what it took, so the commit costs the caller no attempt.
        grant.granted = takeWithin(sql, rules, now, grant.pausedUntil);
        // Windows long over are dropped now and then, so that the table keeps to the keys in use.
        if (++attemptsTaken % 512 == 0)
            sql.run("DELETE FROM attempt_limits WHERE window_start < $1", {now - 2LL * 24 * 60 * 60 * 1000});
        transaction.commit();
        return grant;
    });
}

// For a caller that took an attempt in an earlier transaction and learned since that it should not
// count. recordRegistration and createSession do the same inside their own writes.
void ScoreStore::returnAttempt(const std::vector<AttemptRule>& rules)
{
    withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        giveBackWithin(sql, rules);
        transaction.commit();
    });
}

// Only looks, taking nothing: the end of the pause, or 0 when an attempt is free. Rules are tried
// in the order given and the first exhausted one answers, whereas takeWithin reports the latest
// end.
std::int64_t ScoreStore::pausedUntil(const std::vector<AttemptRule>& rules, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::int64_t {
        for (const AttemptRule& rule : rules)
        {
            const auto rows = sql.run("SELECT used, window_start FROM attempt_limits WHERE limit_key = $1 AND "
                                      "window_start > $2",
                                      {rule.key, now - rule.windowMs});
            // "At least" here and "greater than" in takeWithin are the same limit: there the count
            // already includes the new attempt, here it does not. With 5 allowed and 5 used, the
            // next one would be refused.
            if (!rows.empty() && number(rows[0][0]) >= rule.allowed)
                return number(rows[0][1]) + rule.windowMs;
        }
        return 0;
    });
}

// Stores a registration and everything that follows from it in one transaction: the login attempts
// given back, the devices made known, the ceiling, the round, the registration's row, and then the
// player's and the competition's bests. A failure on the way acknowledges nothing. The answer
// tells whether the ceiling refused it, whether it was just stored, or whether it is the best of
// the whole competition.
Recorded ScoreStore::recordRegistration(std::int64_t userId, const SubmittedScore& form, bool ranked, std::int64_t now,
                                        const std::vector<AttemptRule>& ceiling,
                                        const std::vector<AttemptRule>& returned,
                                        const std::vector<std::string>& knownDevices)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        // Comes before the ceiling, because the login was right whether or not the score is taken.
        giveBackWithin(sql, returned);
        markKnownWithin(sql, userId, knownDevices, now);
        std::int64_t ignored = 0;
        if (!takeWithin(sql, ceiling, now, ignored))
        {
            // Commits instead of dropping the transaction: the registration is refused, but the
            // attempts given back and the known devices above must last.
            transaction.commit();
            return Recorded::limited;
        }
        // The round of the moment it arrives, by the clock of the instance that takes it: the
        // same for every instance, with no timer to close a round.
        const std::optional<Round> round = schedule.at(now);
        const std::string roundKey = round ? round->key : std::string();
        // The first registration of a round creates its row; later ones leave the stored bounds as
        // they are. It has to exist before keepRoundBest counts a player in it. Outside any round
        // the key stays empty, and the score counts only for all time.
        if (round)
            sql.run("INSERT INTO rounds (round_key, starts_at, ends_at) VALUES ($1, $2, $3) "
                    "ON CONFLICT (round_key) DO NOTHING",
                    {round->key, round->start, round->end});
        // Stored whatever the verdict, with the score and both cells as they came; ranked keeps
        // the decision as 1 or 0, and the queries that work out bests leave out the rows with 0.
        sql.run("INSERT INTO registrations (user_id, score, ranked, score_play_ms, total_play_ms, speed_count, "
                "system_description, program_integrity, program_length, computer_id, value_cell, check_cell, "
                "received_at, round_key) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
                {userId, std::int64_t{form.score}, std::int64_t{ranked ? 1 : 0}, std::int64_t{form.scorePlayTime},
                 std::int64_t{form.totalPlayTime}, std::int64_t{form.speedCount}, form.systemDescription,
                 std::int64_t{form.programIntegrity}, std::int64_t{form.programLength}, form.computerId,
                 std::int64_t{form.valueCell}, std::int64_t{form.checkCell}, now, roundKey});
        bool competitionBest = false;
        // The player's row is held from here, so that a ban landing meanwhile waits for this
        // registration or is seen by it.
        if (ranked && form.score > 0 &&
            sql.run("UPDATE users SET banned = banned WHERE id = $1 RETURNING banned", {userId}).at(0).at(0) == "0")
        {
            // The round's best and the all-time best move independently. With 900 for all time and
            // 400 in this round, a 700 raises the round alone; a first score in a new round counts
            // there even if it is low.
            if (round && keepRoundBest(sql, roundKey, userId, form.score, now))
                raiseRankingVersion(sql);
            // As with proven scores: the first enters the player in the ranking, counted once. A
            // banned player's scores are stored and never ranked.
            bool raised = false;
            // best_score = 0 means not ranked yet. Two first registrations at once cannot both
            // match, as the second sees the first one's score, so the player is counted once.
            if (!sql.run("UPDATE users SET best_score = $1, best_at = $2 WHERE id = $3 AND best_score = 0 "
                         "AND banned = 0 RETURNING id",
                         {std::int64_t{form.score}, now, userId})
                     .empty())
            {
                sql.run("UPDATE competition SET ranked_players = ranked_players + 1 WHERE id = 1");
                raised = true;
            }
            else
                raised = !sql.run("UPDATE users SET best_score = $1, best_at = $2 WHERE id = $3 AND best_score < $1 "
                                  "AND banned = 0 RETURNING id",
                                  {std::int64_t{form.score}, now, userId})
                              .empty();
            // May follow another raise for the round above; the version only has to differ from
            // the one a reader holds, so two steps do no harm.
            if (raised)
                raiseRankingVersion(sql);
            // Below his own best a score cannot be the competition's.
            competitionBest =
                raised && !sql.run("UPDATE competition SET best_score = $1 WHERE id = 1 AND best_score < $1 "
                                   "RETURNING best_score",
                                   {std::int64_t{form.score}})
                               .empty();
        }
        transaction.commit();
        // Decided by the conditional update above, so of two registrations with the same new top
        // score only the first is told that it is the competition's best.
        return competitionBest ? Recorded::competitionBest : Recorded::stored;
    });
}

// Gives the first of the devices, in the caller's order, that the player has used, or an empty
// text when none is known.
std::string ScoreStore::knownDevice(std::int64_t userId, const std::vector<std::string>& devices)
{
    return withConnection(database, [&](SqlConnection& sql) {
        for (const std::string& device : devices)
            if (!sql.run("SELECT 1 FROM known_devices WHERE user_id = $1 AND device = $2", {userId, device}).empty())
                return device;
        return std::string();
    });
}

void ScoreStore::addKnownDevices(std::int64_t userId, const std::vector<std::string>& devices)
{
    withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        markKnownWithin(sql, userId, devices, wallClockMs());
        transaction.commit();
    });
}

// One page of a ranking, for all time when round is empty. Sorting by score, then time, then id
// leaves no ties, so a player cannot appear on two pages of an unchanged ranking and each place is
// held by one player.
std::vector<RankedPlayer> ScoreStore::ranking(Ranking ranking, std::int64_t offset, std::int64_t count,
                                              const std::string& round)
{
    const RankingColumns columns = columnsOf(ranking);
    // The alias b stands for users in the all-time query and for round_bests in the round's; both
    // tables use the same names for their score columns, which lets one text serve both.
    const std::string score = std::string("b.") + columns.score;
    const std::string at = std::string("b.") + columns.at;
    // The proof link of a player's best: his best proven registration when it has that score.
    const std::string proof = ranking == Ranking::verified
                                  ? "b.verified_registration"
                                  : "CASE WHEN b.verified_score = b.best_score THEN b.verified_registration ELSE 0 END";
    // A round's bests are read in its own index, each name from the players' rows.
    const std::string query =
        round.empty() ? "SELECT b.display_name, " + score + ", " + proof + " FROM users b WHERE " + score +
                            " > 0 ORDER BY " + score + " DESC, " + at + ", b.id LIMIT $1 OFFSET $2"
                      : "SELECT u.display_name, " + score + ", " + proof +
                            " FROM round_bests b JOIN users u ON u.id = b.user_id WHERE b.round_key = $3 AND " + score +
                            " > 0 ORDER BY " + score + " DESC, " + at + ", b.user_id LIMIT $1 OFFSET $2";
    // Bound by position: count is $1 and offset is $2 although OFFSET is written last. The round
    // is appended as $3 only for the query that mentions it.
    std::vector<SqlValue> values{count, offset};
    if (!round.empty())
        values.emplace_back(round);
    return withConnection(database, [&](SqlConnection& sql) {
        std::vector<RankedPlayer> players;
        // The place follows from the position: with offset 50 the first row finds an empty list
        // and gets 50 + 0 + 1 = 51.
        for (const SqlRow& row : sql.run(query, values))
            players.push_back(
                {offset + static_cast<std::int64_t>(players.size() + 1), row[0], number(row[1]), number(row[2])});
        return players;
    });
}

std::optional<Round> ScoreStore::storedRound(const std::string& key)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<Round> {
        // Reads the bounds as they were stored with the round's first registration, not from the
        // schedule, so a past round keeps its dates when the schedule changes. A round without
        // registrations is not found.
        const auto rows = sql.run("SELECT starts_at, ends_at FROM rounds WHERE round_key = $1", {key});
        if (rows.empty())
            return std::nullopt;
        return Round{key, number(rows[0][0]), number(rows[0][1])};
    });
}

std::vector<Round> ScoreStore::roundsBefore(std::int64_t before, std::int64_t count)
{
    // Newest first, and strictly before the given time, so the start of the last round returned
    // can be passed in again to get the next batch.
    return withConnection(database, [&](SqlConnection& sql) {
        std::vector<Round> rounds;
        for (const SqlRow& row : sql.run("SELECT round_key, starts_at, ends_at FROM rounds WHERE starts_at < $1 "
                                         "ORDER BY starts_at DESC LIMIT $2",
                                         {before, count}))
            rounds.push_back({row[0], number(row[1]), number(row[2])});
        return rounds;
    });
}

// Whether a pending verdict could still change the first places of a round. With 3 places and
// proven scores 900, 700 and 500, the offset of 2 finds 500: a pending 500 keeps the round
// undecided, a pending 499 does not. places must be at least 1, as the offset is places - 1.
bool ScoreStore::roundUndecided(const std::string& round, std::int64_t places)
{
    return withConnection(database, [&](SqlConnection& sql) {
        // The proven score a newcomer must reach to take one of the places (an equal one
        // could arrive earlier); none while the places are not all taken.
        const auto last = sql.run("SELECT verified_score FROM round_bests WHERE round_key = $1 AND verified_score > 0 "
                                  "ORDER BY verified_score DESC, verified_at, user_id LIMIT 1 OFFSET $2",
                                  {round, places - 1});
        // With places still free, reach is 1, so any pending positive score that may be ranked
        // counts.
        const std::int64_t reach = last.empty() ? 1 : number(last[0][0]);
        // Pending verdicts are few (the queue's rows), whatever the number of registrations.
        return !sql.run("SELECT 1 FROM registrations r JOIN users u ON u.id = r.user_id WHERE r.verification = "
                        "'pending' AND r.round_key = $1 AND r.ranked = 1 AND r.hidden = 0 AND r.score >= $2 AND "
                        "u.banned = 0 LIMIT 1",
                        {round, reach})
                    .empty();
    });
}

std::vector<RankedPlayer> ScoreStore::top(std::int64_t count, bool verifiedOnly)
{
    return ranking(verifiedOnly ? Ranking::verified : Ranking::best, 0, count);
}

std::int64_t ScoreStore::rankingVersion()
{
    return withConnection(database, [](SqlConnection& sql) {
        // Expects the competition's row to exist: at() throws when the result is empty.
        return number(sql.run("SELECT ranking_version FROM competition WHERE id = 1").at(0).at(0));
    });
}

void ScoreStore::markVerification(SqlConnection& sql, std::int64_t registration, Verification verification)
{
    // The last branch takes any remaining value, so a verdict added to Verification would be
    // stored as "failed" until it gets a branch here.
    const char* value = verification == Verification::verified       ? "verified"
                        : verification == Verification::rejected     ? "rejected"
                        : verification == Verification::unverifiable ? "unverifiable"
                                                                     : "failed";
    // Only a pending registration takes a verdict, so the first one stands and a repeated one does
    // nothing. The bests are raised only when this call made the change, and in the caller's
    // transaction, so that verdict and ranking appear together.
    if (!sql.run("UPDATE registrations SET verification = $1 WHERE id = $2 AND verification = 'pending' "
                 "RETURNING id",
                 {std::string(value), registration})
             .empty() &&
        verification == Verification::verified)
        keepVerifiedBest(sql, registration);
}

std::string ScoreStore::verificationOf(std::int64_t registration)
{
    return withConnection(database, [&](SqlConnection& sql) {
        const auto rows = sql.run("SELECT verification FROM registrations WHERE id = $1", {registration});
        // An empty text means that there is no such registration.
        return rows.empty() ? std::string() : rows[0][0];
    });
}

// Builds what an account page shows, for the ranking asked for. An unknown player gives nothing;
// one without a score in that ranking gets his account and registrations but no place worked out.
std::optional<AccountSummary> ScoreStore::summary(std::int64_t userId, std::int64_t registrationCount, Ranking ranking)
{
    const RankingColumns columns = columnsOf(ranking);
    const std::string score = columns.score;
    const std::string at = columns.at;
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<AccountSummary> {
        // The first four columns are in accountOf's order; score, time and proof link follow as 4,
        // 5 and 6. For the verified ranking the CASE compares a column with itself and so gives
        // the link.
        const auto rows = sql.run("SELECT id, email, display_name, password_hash, " + score + ", " + at +
                                      ", CASE WHEN verified_score = " + score +
                                      " THEN verified_registration ELSE 0 END "
                                      "FROM users WHERE id = $1",
                                  {userId});
        if (rows.empty())
            return std::nullopt;
        AccountSummary summary;
        summary.account = accountOf(rows[0]);
        summary.bestScore = number(rows[0][4]);
        // With no score the CASE may find 0 equal to 0, so the link is forced to 0 here.
        summary.verifiedRegistration = summary.bestScore > 0 ? number(rows[0][6]) : 0;
        if (summary.bestScore > 0)
        {
            // Counted in two ranges of the ranking's index (the higher scores, then the earlier
            // of equal ones): as many steps as players ahead, never registrations.
            const auto ahead = sql.run("SELECT (SELECT COUNT(*) FROM users WHERE " + score +
                                           " > $1) + (SELECT COUNT(*) "
                                           "FROM users WHERE " +
                                           score + " = $1 AND (" + at + " < $2 OR (" + at + " = $2 AND id < $3)))",
                                       {summary.bestScore, number(rows[0][5]), userId});
            // Three players with higher scores and one equal but earlier make 4 ahead, hence place
            // 5. The order is the one ranking() sorts by, so this place and the list agree.
            summary.rank = number(ahead.at(0).at(0)) + 1;
        }
        // Read from the kept counter instead of counting users, which is why each change to a best
        // has to correct it.
        summary.rankedPlayers = number(sql.run(std::string("SELECT ") +
                                               (ranking == Ranking::verified ? "verified_players" : "ranked_players") +
                                               " FROM competition WHERE id = 1")
                                           .at(0)
                                           .at(0));
        // The product is 1 only for a registration that is ranked and not hidden. The id settles
        // the order of those received in the same millisecond.
        for (const SqlRow& row : sql.run("SELECT score, ranked * (1 - hidden), received_at FROM registrations "
                                         "WHERE user_id = $1 "
                                         "ORDER BY received_at DESC, id DESC LIMIT $2",
                                         {userId, registrationCount}))
            summary.registrations.push_back({number(row[0]), row[1] == "1", number(row[2])});
        return summary;
    });
}

// Completes an accepted login in one transaction: the attempt is given back and the devices become
// known only if the session is stored as well.
void ScoreStore::createSession(const std::string& tokenHash, std::int64_t userId, std::int64_t expiresAt,
                               const std::vector<AttemptRule>& returned, const std::vector<std::string>& knownDevices)
{
    withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        giveBackWithin(sql, returned);
        markKnownWithin(sql, userId, knownDevices, wallClockMs());
        // Expired sessions of all players are cleared whenever someone logs in, so no timer is
        // needed. Until then they linger, which is why sessionUser checks the time itself.
        sql.run("DELETE FROM sessions WHERE expires_at < $1", {wallClockMs()});
        sql.run("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                {tokenHash, userId, expiresAt});
        transaction.commit();
    });
}

void ScoreStore::endSession(const std::string& tokenHash)
{
    withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        // Ending a session that is already gone deletes nothing and is no error.
        sql.run("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
        transaction.commit();
    });
}

std::optional<std::int64_t> ScoreStore::sessionUser(const std::string& tokenHash, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::int64_t> {
        const auto rows =
            sql.run("SELECT user_id FROM sessions WHERE token_hash = $1 AND expires_at > $2", {tokenHash, now});
        if (rows.empty())
            return std::nullopt;
        return number(rows[0][0]);
    });
}

// Returns false only when the limits refuse. An address without an account takes its attempt and
// returns true like any other, so the result does not tell whether the account exists. The body is
// expected to carry the link already, as only the token's hash is given separately.
bool ScoreStore::requestPasswordReset(const std::string& email, const std::vector<AttemptRule>& rules,
                                      const std::string& tokenHash, std::int64_t expiresAt, const std::string& subject,
                                      const std::string& body, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        std::int64_t ignored = 0;
        if (!takeWithin(sql, rules, now, ignored))
        {
            transaction.commit();
            return false;
        }
        const auto rows = sql.run("SELECT id, email FROM users WHERE email = $1", {asciiLowerCase(email)});
        if (!rows.empty())
        {
            // The link and its mail are written together, so a queued mail always has a stored
            // token behind it. It goes to the address in the account's row, not to the text typed
            // in.
            sql.run("INSERT INTO password_resets (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                    {tokenHash, number(rows[0][0]), expiresAt});
            sql.run("INSERT INTO outbox (recipient, subject, body, created_at) VALUES ($1, $2, $3, $4)",
                    {rows[0][1], subject, body, now});
        }
        transaction.commit();
        return true;
    });
}

std::optional<std::int64_t> ScoreStore::takePasswordReset(const std::string& tokenHash, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::int64_t> {
        SqlTransaction transaction(sql);
        // Finding and deleting are one statement, which makes a link work once: of two requests
        // with the same token only one gets the row. An expired token does not match and gives
        // nothing.
        const auto rows = sql.run("DELETE FROM password_resets WHERE token_hash = $1 AND expires_at > $2 "
                                  "RETURNING user_id",
                                  {tokenHash, now});
        transaction.commit();
        if (rows.empty())
            return std::nullopt;
        return number(rows[0][0]);
    });
}

// The first caller's fresh value is stored under the name and later ones are ignored; all then
// read the stored secret. Instances sharing the database thus agree on it, and a restart keeps it.
// fresh must not be used in place of the result, since it may have lost.
std::string ScoreStore::sharedSecret(const std::string& name, const std::string& fresh)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        sql.run("INSERT INTO server_secrets (name, secret) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                {name, fresh});
        const std::string secret = sql.run("SELECT secret FROM server_secrets WHERE name = $1", {name}).at(0).at(0);
        transaction.commit();
        return secret;
    });
}

bool ScoreStore::recordInvitation(const std::vector<AttemptRule>& rules, const std::string& computerId,
                                  const std::string& sender, const std::string& recipient, const std::string& subject,
                                  const std::string& body, std::int64_t now)
{
    // The limit, the record and the mail share a transaction: a refused invitation queues nothing,
    // and a mail is not queued without its record.
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        std::int64_t ignored = 0;
        if (!takeWithin(sql, rules, now, ignored))
        {
            transaction.commit();
            return false;
        }
        sql.run("INSERT INTO invitations (computer_id, sender, recipient, created_at) VALUES ($1, $2, $3, $4)",
                {computerId, sender, recipient, now});
        sql.run("INSERT INTO outbox (recipient, subject, body, created_at) VALUES ($1, $2, $3, $4)",
                {recipient, subject, body, now});
        transaction.commit();
        return true;
    });
}

std::string ScoreStore::playerData(std::int64_t user)
{
    return PlayerData::exportJson(database, user);
}

bool ScoreStore::erasePlayer(std::int64_t user, const std::string& reason, std::int64_t now)
{
    return PlayerData::erase(database, user, reason, now);
}

std::vector<OutboxMail> ScoreStore::outbox()
{
    // Lists the waiting mails in the order they were queued and removes none, so a second call
    // returns them again.
    return withConnection(database, [&](SqlConnection& sql) {
        std::vector<OutboxMail> mails;
        for (const SqlRow& row : sql.run("SELECT id, recipient, subject, body, created_at FROM outbox ORDER BY id"))
            mails.push_back({number(row[0]), row[1], row[2], row[3], number(row[4])});
        return mails;
    });
}
