/*
 * Exports what the database holds about a player as JSON, and erases a player. Both functions find
 * his rows by user id, by his address, or through the computers he registered from, and share
 * sentInvitations and accountKeys for the last two ways. erase works in one transaction whose
 * steps depend on their order, since several find their rows through others that are deleted
 * later. A new table with data about players needs a place in both functions.
 */
#include "PlayerData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ScoreStore.h"

namespace
{
// Values arrive as text. An empty one counts as 0, because std::stoll would throw on it.
std::int64_t number(const std::string& text)
{
    return text.empty() ? 0 : std::stoll(text);
}

std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes)
    {
        // char may be signed, so without the cast a byte such as 0xE9 would give a negative index;
        // with it the digits are 14 and 9, "e9".
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

// Rows as objects named by their columns; the columns listed as numbers are written as numbers.
nlohmann::json rowsOf(SqlConnection& sql, const std::string& query, const std::vector<SqlValue>& values,
                      const std::vector<std::string>& names, const std::vector<std::string>& numbers)
{
    // Starts as an array so that a query without rows is written as [] and not as null.
    nlohmann::json rows = nlohmann::json::array();
    for (const SqlRow& row : sql.run(query, values))
    {
        nlohmann::json object;
        // Names go to columns by position, not by the database's names: round_key is exported as
        // "round". A query's columns and its names must therefore keep the same order.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (std::find(numbers.begin(), numbers.end(), names[i]) != numbers.end())
                object[names[i]] = number(row[i]);
            else
                object[names[i]] = row[i];
        rows.push_back(object);
    }
    return rows;
}

// The invitations a player sent: from his address, or from a computer he registered from.
const char* const sentInvitations =
    "FROM invitations WHERE (lower(sender) = $1 OR computer_id IN (SELECT computer_id FROM registrations WHERE "
    "user_id = $2 AND computer_id <> ''))";

// The address follows these directly, and the trailing space is part of the key. Keys that begin
// with accountPrefixes have more text after the address, so they are matched by their beginning.
const std::vector<std::string> accountKeys = {"login account ", "registration account ", "reset account "};
const std::vector<std::string> accountPrefixes = {"login pair ", "login known "};
}

// Gives an empty string when there is no such user. An erased account can still be exported, with
// what is left of it.
std::string PlayerData::exportJson(ScoreDatabase& database, std::int64_t user)
{
    return withConnection(database, [&](SqlConnection& sql) {
        nlohmann::json data;
        const auto account =
            sql.run("SELECT email, display_name, created_at, banned, erased FROM users WHERE id = $1", {user});
        if (account.empty())
            return std::string();
        // Compared as it stands with lower(sender) and appended to the limit keys, so it has to be
        // stored in lower case.
        const std::string email = account[0][0];
        data["account"] = {{"id", user},
                           {"email", email},
                           {"display_name", account[0][1]},
                           {"created_at", number(account[0][2])},
                           {"banned", account[0][3] == "1"},
                           {"erased", account[0][4] == "1"}};
        data["registrations"] = rowsOf(
            sql,
            "SELECT id, score, ranked, hidden, verification, round_key, received_at, score_play_ms, total_play_ms, "
            "speed_count, system_description, program_integrity, program_length, computer_id, value_cell, check_cell "
            "FROM registrations WHERE user_id = $1 ORDER BY id",
            {user},
            {"id", "score", "ranked", "hidden", "verification", "round", "received_at", "score_play_ms",
             "total_play_ms", "speed_count", "system_description", "program_integrity", "program_length", "computer_id",
             "value_cell", "check_cell"},
            {"id", "score", "ranked", "hidden", "received_at", "score_play_ms", "total_play_ms", "speed_count",
             "program_integrity", "program_length", "value_cell", "check_cell"});
        // The recordings are bytes, not UTF-8 text, which a JSON string has to be; hence the hex
        // digits.
        data["replays"] = nlohmann::json::array();
        for (const SqlRow& row : sql.run(
                 "SELECT registration_id, stored_at, bytes FROM replays WHERE user_id = $1 ORDER BY registration_id",
                 {user}))
            data["replays"].push_back(
                {{"registration", number(row[0])}, {"stored_at", number(row[1])}, {"bytes_hex", hexOf(row[2])}});
        data["known_devices"] =
            rowsOf(sql, "SELECT device, seen_at FROM known_devices WHERE user_id = $1 ORDER BY device", {user},
                   {"device", "seen_at"}, {"seen_at"});
        data["sessions"] = rowsOf(sql, "SELECT expires_at FROM sessions WHERE user_id = $1 ORDER BY expires_at", {user},
                                  {"expires_at"}, {"expires_at"});
        data["invitations_sent"] = rowsOf(
            sql, std::string("SELECT sender, recipient, computer_id, created_at ") + sentInvitations + " ORDER BY id",
            {email, user}, {"sender", "recipient", "computer_id", "created_at"}, {"created_at"});
        nlohmann::json limits = nlohmann::json::array();
        for (const std::string& key : accountKeys)
            for (const nlohmann::json& row :
                 rowsOf(sql, "SELECT limit_key, used, window_start FROM attempt_limits WHERE limit_key = $1",
                        {key + email}, {"key", "used", "window_start"}, {"used", "window_start"}))
                limits.push_back(row);
        data["limits"] = limits;
        data["moderation"] = rowsOf(
            sql, "SELECT done_at, action, registration_id, reason FROM moderation_log WHERE user_id = $1 ORDER BY id",
            {user}, {"at", "action", "registration", "reason"}, {"at", "registration"});
        // Text that is not valid UTF-8 would make dump throw; with replace the bad bytes become
        // replacement characters and the export still succeeds.
        return data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    });
}

// Returns false, with nothing changed, when the user does not exist or is already erased, so a
// second call does no harm.
bool PlayerData::erase(ScoreDatabase& database, std::int64_t user, const std::string& reason, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        // The player's row first: a registration of his landing meanwhile waits, then finds no
        // account to log in to.
        const auto account =
            sql.run("UPDATE users SET banned = 1 WHERE id = $1 AND erased = 0 RETURNING email", {user});
        if (account.empty())
            return false;
        // Kept for the deletes below, as the row itself loses the address near the end.
        const std::string email = account[0][0];
        // His invitations, with their mails waiting in the outbox.
        sql.run(std::string("DELETE FROM outbox WHERE EXISTS (SELECT 1 ") + sentInvitations +
                    " AND invitations.recipient = outbox.recipient AND invitations.created_at = outbox.created_at)",
                {email, user});
        // Only after the outbox, whose mails are found through these invitations. Both deletes
        // also have to come before the registrations are removed or cleared, because the computer
        // ids are read from there.
        sql.run(std::string("DELETE ") + sentInvitations, {email, user});
        sql.run("DELETE FROM outbox WHERE lower(recipient) = $1", {email});
        for (const std::string& key : accountKeys)
            sql.run("DELETE FROM attempt_limits WHERE limit_key = $1", {key + email});
        // Compares the beginning with substr, since in a LIKE pattern an underscore in the address
        // would match any character. The closing space keeps a longer address with the same
        // beginning out. With an address of 15 characters, "login pair " gives 11 + 15 + 1 = 27
        // characters to compare.
        for (const std::string& prefix : accountPrefixes)
            sql.run("DELETE FROM attempt_limits WHERE substr(limit_key, 1, $1) = $2",
                    {static_cast<std::int64_t>((prefix + email + " ").size()), prefix + email + " "});
        sql.run("DELETE FROM sessions WHERE user_id = $1", {user});
        sql.run("DELETE FROM password_resets WHERE user_id = $1", {user});
        sql.run("DELETE FROM known_devices WHERE user_id = $1", {user});
        sql.run("DELETE FROM replays WHERE user_id = $1", {user});
        // Before the registrations go, since the queue's entries are found through them.
        sql.run("DELETE FROM verification_queue WHERE registration_id IN (SELECT id FROM registrations WHERE "
                "user_id = $1)",
                {user});
        // The rounds still running rank him no more; the closed ones keep their winners.
        std::vector<std::string> open;
        // Collected now, because the next delete removes the rows that tell which open rounds he
        // was in. A round that ends exactly at now counts as closed.
        for (const SqlRow& row : sql.run("SELECT DISTINCT r.round_key FROM registrations r JOIN rounds d ON "
                                         "d.round_key = r.round_key WHERE r.user_id = $1 AND d.ends_at > $2",
                                         {user, now}))
            open.push_back(row[0]);
        // Registrations with an empty round_key belong to no round and go too.
        sql.run("DELETE FROM registrations WHERE user_id = $1 AND (round_key = '' OR round_key IN (SELECT round_key "
                "FROM rounds WHERE ends_at > $2))",
                {user, now});
        // The rows left over lose what describes his computer. Their queue entries are gone, so a
        // pending one would wait for a verdict forever; it becomes 'none'.
        sql.run("UPDATE registrations SET computer_id = '', system_description = '', "
                "verification = CASE WHEN verification = 'pending' THEN 'none' ELSE verification END "
                "WHERE user_id = $1",
                {user});
        // User 42 becomes "erased 42" in email and display_key, so these stay different for each
        // erased account. The empty password hash matches no password.
        sql.run("UPDATE users SET email = $1, display_name = 'erased player', display_key = $1, display_skeleton = '', "
                "password_hash = '', erased = 1 WHERE id = $2",
                {"erased " + std::to_string(user), user});
        keepBestsAgain(sql, user, open);
        // Part of the same transaction, so an erasure and its log entry are stored together or not
        // at all. The registration is 0 because the entry concerns the whole account.
        sql.run("INSERT INTO moderation_log (user_id, registration_id, action, reason, done_at) VALUES ($1, 0, "
                "'erase', $2, $3)",
                {user, reason, now});
        transaction.commit();
        return true;
    });
}
