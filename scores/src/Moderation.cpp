/*
 * Finds accounts, hides registrations, bans and unbans accounts, and gathers what is stored about
 * one account for display. Each public method does all its SQL inside one withConnection call. The
 * two that change something follow the same order in one transaction: read the present state,
 * return early if there is nothing to change, write the flag, have keepBestsAgain find the
 * player's bests, add the audit row, commit. The reading methods share one column list and one row
 * converter.
 */
#include "Moderation.h"

#include "AccountRules.h"
#include "ScoreStore.h"
#include "TextChecks.h"

namespace
{
// Empty text gives 0; other text has to begin with a number, or std::stoll throws.
std::int64_t number(const std::string& text)
{
    return text.empty() ? 0 : std::stoll(text);
}

// How many characters SQL's substr() counts in UTF-8 text.
std::int64_t characters(const std::string& text)
{
    std::int64_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once,
    // by its first byte: "é" is C3 A9 and gives 1, where size() gives 2.
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Opens no transaction of its own: it runs inside the caller's, so the entry and the change it
// records are committed together. Registration 0 marks an entry about the whole account.
void audit(SqlConnection& sql, std::int64_t user, std::int64_t registration, const std::string& action,
           const std::string& reason, std::int64_t now)
{
    sql.run("INSERT INTO moderation_log (user_id, registration_id, action, reason, done_at) VALUES ($1, $2, $3, $4, "
            "$5)",
            {user, registration, action, reason, now});
}

// listingOf reads these columns by position, so both must change together, and a query may add
// columns only after them. The subquery counts hidden and unranked registrations too.
const char* const listingColumns = "id, email, display_name, best_score, verified_score, banned, "
                                   "(SELECT COUNT(*) FROM registrations WHERE registrations.user_id = users.id)";

UserListing listingOf(const SqlRow& row)
{
    return {number(row[0]), row[1], row[2], number(row[3]), number(row[4]), row[5] == "1", number(row[6])};
}
}

std::optional<std::int64_t> Moderation::findUser(const std::string& emailOrName)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::int64_t> {
        // An "@" anywhere makes the text an e-mail address, compared in lower case; other text is
        // trimmed and folded into a display key. Where migration gave a later look-alike a key
        // such as "anna#7", the key "anna" finds only the earlier account.
        const auto rows = emailOrName.find('@') != std::string::npos
                              ? sql.run("SELECT id FROM users WHERE email = $1", {asciiLowerCase(emailOrName)})
                              : sql.run("SELECT id FROM users WHERE display_key = $1",
                                        {AccountRules::displayNameKey(AccountRules::trimmedDisplayName(emailOrName))});
        if (rows.empty())
            return std::nullopt;
        return number(rows[0][0]);
    });
}

Moderation::Change Moderation::hideScore(std::int64_t registration, const std::string& reason, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        const auto rows = sql.run("SELECT user_id, hidden, round_key FROM registrations WHERE id = $1", {registration});
        if (rows.empty())
            return Change::notFound;
        // Returning before any write keeps a repeated command from adding a second audit entry.
        if (rows[0][1] == "1")
            return Change::unchanged;
        const std::int64_t user = number(rows[0][0]);
        // The player's row first, so that a registration of his landing meanwhile waits and then
        // raises what is kept below.
        sql.run("UPDATE users SET banned = banned WHERE id = $1", {user});
        // The flag is written before the bests are sought again, so that the search already sees
        // this registration as hidden.
        sql.run("UPDATE registrations SET hidden = 1 WHERE id = $1", {registration});
        // A registration touches at most one round; an empty round key means it arrived in none,
        // and then no round is passed on.
        keepBestsAgain(sql, user, rows[0][2].empty() ? std::vector<std::string>{} : std::vector{rows[0][2]});
        audit(sql, user, registration, "hide score", reason, now);
        transaction.commit();
        return Change::done;
    });
}

Moderation::Change Moderation::setBanned(std::int64_t user, bool banned, const std::string& reason, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        // An erased account has no scores left to rank but those of closed rounds.
        const auto rows = sql.run("SELECT banned FROM users WHERE id = $1 AND erased = 0", {user});
        if (rows.empty())
            return Change::notFound;
        // Compares the stored flag with the wanted one, so unbanning an account that is not banned
        // also ends here, with nothing written.
        if ((rows[0][0] == "1") == banned)
            return Change::unchanged;
        // This write comes before the bests are read and holds the player's row until the commit,
        // as the banned = banned update does in hideScore.
        sql.run("UPDATE users SET banned = $1 WHERE id = $2", {std::int64_t{banned ? 1 : 0}, user});
        std::vector<std::string> rounds;
        // A ban concerns every round the player has registrations in, not just one as in
        // hideScore; '' is left out because it stands for no round.
        for (const SqlRow& row : sql.run("SELECT DISTINCT round_key FROM registrations WHERE user_id = $1 AND "
                                         "round_key <> ''",
                                         {user}))
            rounds.push_back(row[0]);
        keepBestsAgain(sql, user, rounds);
        audit(sql, user, 0, banned ? "ban" : "unban", reason, now);
        transaction.commit();
        return Change::done;
    });
}

std::vector<UserListing> Moderation::listUsers(std::int64_t after, std::int64_t count)
{
    return withConnection(database, [&](SqlConnection& sql) {
        std::vector<UserListing> users;
        // Paging goes by id, not by offset: after 40 with count 20 gives the first twenty accounts
        // whose id is above 40, and the last id received is the next "after". Gaps between ids do
        // no harm.
        for (const SqlRow& row :
             sql.run(std::string("SELECT ") + listingColumns + " FROM users WHERE id > $1 ORDER BY id LIMIT $2",
                     {after, count}))
            users.push_back(listingOf(row));
        return users;
    });
}

std::optional<UserReport> Moderation::report(std::int64_t user, std::int64_t registrationCount)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<UserReport> {
        const auto rows =
            sql.run(std::string("SELECT ") + listingColumns + ", created_at FROM users WHERE id = $1", {user});
        if (rows.empty())
            return std::nullopt;
        UserReport report;
        report.user = listingOf(rows[0]);
        // The shared listing columns fill positions 0 to 6, so created_at is at 7 and moves if
        // that list grows.
        report.createdAt = number(rows[0][7]);
        // The id settles the order of registrations received in the same millisecond. The limit
        // shortens this list only; the count in the listing still covers them all.
        for (const SqlRow& row : sql.run("SELECT id, score, received_at, ranked, hidden, verification, computer_id "
                                         "FROM registrations WHERE user_id = $1 ORDER BY received_at DESC, id DESC "
                                         "LIMIT $2",
                                         {user, registrationCount}))
            report.registrations.push_back(
                {number(row[0]), number(row[1]), number(row[2]), row[3] == "1", row[4] == "1", row[5], row[6]});
        for (const SqlRow& row :
             sql.run("SELECT device, seen_at FROM known_devices WHERE user_id = $1 ORDER BY seen_at DESC", {user}))
            report.devices.push_back({row[0], number(row[1])});
        // The limits' keys name the account by its e-mail address (see AttemptRules).
        const std::string& email = report.user.email;
        // These keys end with the address, so each is matched whole and gives at most one row.
        for (const std::string& key :
             {"login account " + email, "registration account " + email, "reset account " + email})
            for (const SqlRow& row :
                 sql.run("SELECT limit_key, used, window_start FROM attempt_limits WHERE limit_key = $1", {key}))
                report.limits.push_back({row[0], number(row[1]), number(row[2])});
        for (const std::string& prefix : {"login pair " + email + " ", "login known " + email + " "})
            for (const SqlRow& row :
                 sql.run("SELECT limit_key, used, window_start FROM attempt_limits WHERE substr(limit_key, 1, $1) = "
                         "$2 ORDER BY limit_key",
                         {characters(prefix), prefix}))
                report.limits.push_back({row[0], number(row[1]), number(row[2])});
        for (const SqlRow& row : sql.run("SELECT done_at, action, registration_id, reason FROM moderation_log "
                                         "WHERE user_id = $1 ORDER BY done_at, id",
                                         {user}))
            report.audit.push_back({number(row[0]), row[1], number(row[2]), row[3]});
        return report;
    });
}
