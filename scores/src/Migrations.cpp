#include "Migrations.h"

#include <string>
#include <utility>
#include <vector>

#include "AccountRules.h"
#include "SqlConnection.h"

namespace
{
// A statement of a step that names work SQL cannot do, done by the program in its place.
const std::string refoldStep = "program: refold display keys";

// Every step is written once for both databases; "{key}" stands for the generated row key,
// "{binary}" for the type of bytes.
const std::vector<std::vector<std::string>> steps = {
    {
        "CREATE TABLE users (id {key}, email TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL, "
        "password_hash TEXT NOT NULL, created_at BIGINT NOT NULL, best_score BIGINT NOT NULL DEFAULT 0, "
        "best_at BIGINT NOT NULL DEFAULT 0)",
        "CREATE TABLE registrations (id {key}, user_id BIGINT NOT NULL REFERENCES users(id), "
        "score BIGINT NOT NULL, ranked INTEGER NOT NULL, score_play_ms BIGINT NOT NULL, "
        "total_play_ms BIGINT NOT NULL, speed_count BIGINT NOT NULL, system_description TEXT NOT NULL, "
        "program_integrity BIGINT NOT NULL, program_length BIGINT NOT NULL, computer_id TEXT NOT NULL, "
        "value_cell BIGINT NOT NULL, check_cell BIGINT NOT NULL, received_at BIGINT NOT NULL)",
        "CREATE INDEX registrations_by_user ON registrations (user_id)",
        "CREATE INDEX users_by_best ON users (best_score DESC, best_at)",
        "CREATE TABLE competition (id INTEGER PRIMARY KEY, best_score BIGINT NOT NULL)",
        "INSERT INTO competition (id, best_score) VALUES (1, 0)",
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id), "
        "expires_at BIGINT NOT NULL)",
        "CREATE TABLE password_resets (token_hash TEXT PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id), "
        "expires_at BIGINT NOT NULL)",
        "CREATE TABLE invitations (id {key}, computer_id TEXT NOT NULL, sender TEXT NOT NULL, "
        "recipient TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE outbox (id {key}, recipient TEXT NOT NULL, subject TEXT NOT NULL, body TEXT NOT NULL, "
        "created_at BIGINT NOT NULL)",
    },
    {
        // Limits shared by every instance on the database and kept through a restart: attempts
        // counted per key in a window.
        "CREATE TABLE attempt_limits (limit_key TEXT PRIMARY KEY, window_start BIGINT NOT NULL, "
        "used BIGINT NOT NULL)",
        // Display names are unique without regard to case; earlier look-alikes keep their name
        // and get a key of their own.
        "ALTER TABLE users ADD COLUMN display_key TEXT",
        "UPDATE users SET display_key = lower(display_name) || CASE WHEN EXISTS (SELECT 1 FROM users earlier "
        "WHERE lower(earlier.display_name) = lower(users.display_name) AND earlier.id < users.id) "
        "THEN '#' || id ELSE '' END",
        "CREATE UNIQUE INDEX users_by_display_key ON users (display_key)",
        "CREATE INDEX password_resets_by_user ON password_resets (user_id)",
        "CREATE INDEX sessions_by_user ON sessions (user_id)",
        // Secrets every instance shares, e.g. the key that signs the forms' tokens.
        "CREATE TABLE server_secrets (name TEXT PRIMARY KEY, secret TEXT NOT NULL)",
    },
    {
        // A registration's proof: 'none' until its game's replay comes, then 'pending' until the
        // game has been played again, then 'verified', 'rejected' (the game does not give the
        // score) or 'failed' (the verification could not finish). The replay is kept in
        // hexadecimal, so that it can be watched.
        "ALTER TABLE registrations ADD COLUMN verification TEXT NOT NULL DEFAULT 'none'",
        "ALTER TABLE registrations ADD COLUMN replay TEXT",
        "CREATE INDEX registrations_by_verification ON registrations (verification, user_id)",
    },
    {
        // Replays as bytes, apart from the registrations they prove, so that a ranking reads none
        // of them; the hexadecimal ones of the column before are moved here by the program
        // (VerificationQueue::moveTextReplays), which the SQL of both databases cannot do alike.
        "CREATE TABLE replays (registration_id BIGINT PRIMARY KEY REFERENCES registrations(id), "
        "user_id BIGINT NOT NULL REFERENCES users(id), bytes {binary} NOT NULL, stored_at BIGINT NOT NULL)",
        "CREATE INDEX replays_by_user ON replays (user_id)",
        // The verifications to do: a row per pending registration, taken by a worker (of any
        // instance) until its lease ends; a lease that ends before the worker's verdict lands
        // lets another worker take the row.
        "CREATE TABLE verification_queue (registration_id BIGINT PRIMARY KEY REFERENCES registrations(id), "
        "queued_at BIGINT NOT NULL, lease_until BIGINT NOT NULL DEFAULT 0, worker TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX verification_queue_by_lease ON verification_queue (lease_until, queued_at)",
        "INSERT INTO verification_queue (registration_id, queued_at) "
        "SELECT id, received_at FROM registrations WHERE verification = 'pending'",
    },
    {
        // Each player's best proven registration, kept as verdicts land, so that the proven
        // ranking is read from one index like the other: the highest verified score, the earliest
        // of equals (by its arrival), 0 while none is verified.
        "ALTER TABLE users ADD COLUMN verified_score BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE users ADD COLUMN verified_at BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE users ADD COLUMN verified_registration BIGINT NOT NULL DEFAULT 0",
        "UPDATE users SET verified_registration = COALESCE((SELECT r.id FROM registrations r WHERE r.user_id = "
        "users.id AND r.verification = 'verified' AND r.ranked = 1 AND r.score > 0 ORDER BY r.score DESC, "
        "r.received_at, r.id LIMIT 1), 0)",
        "UPDATE users SET verified_score = (SELECT score FROM registrations WHERE id = users.verified_registration), "
        "verified_at = (SELECT received_at FROM registrations WHERE id = users.verified_registration) "
        "WHERE verified_registration > 0",
        // Both rankings in their own order, the row key next and what a page shows last, so that
        // a page and a place are read from the index alone.
        "DROP INDEX users_by_best",
        "CREATE INDEX users_by_best ON users (best_score DESC, best_at, id, display_name, verified_score, "
        "verified_registration)",
        "CREATE INDEX users_by_verified ON users (verified_score DESC, verified_at, id, display_name, "
        "verified_registration)",
        // A player's newest registrations first, however many he has.
        "CREATE INDEX registrations_by_user_time ON registrations (user_id, received_at DESC, id DESC)",
        // The computers and addresses from which an account's owner has logged in: a login from
        // one of them meets only its own limit, never the ceiling that strangers fill.
        "CREATE TABLE known_devices (user_id BIGINT NOT NULL REFERENCES users(id), device TEXT NOT NULL, "
        "seen_at BIGINT NOT NULL, PRIMARY KEY (user_id, device))",
        // Changes whenever a ranking does, so that its pages can be validated without reading it.
        "ALTER TABLE competition ADD COLUMN ranking_version BIGINT NOT NULL DEFAULT 0",
        // How many players each ranking holds, kept as players enter it.
        "ALTER TABLE competition ADD COLUMN ranked_players BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE competition ADD COLUMN verified_players BIGINT NOT NULL DEFAULT 0",
        "UPDATE competition SET ranked_players = (SELECT COUNT(*) FROM users WHERE best_score > 0), "
        "verified_players = (SELECT COUNT(*) FROM users WHERE verified_score > 0)",
        // Written by each health check, so that a database that can no longer write is seen.
        "CREATE TABLE health_checks (id INTEGER PRIMARY KEY, checked_at BIGINT NOT NULL)",
        // What each display name looks like, so that a new name that could be mistaken for one
        // taken is refused (earlier look-alikes keep their names).
        "ALTER TABLE users ADD COLUMN display_skeleton TEXT NOT NULL DEFAULT ''",
        refoldStep,
        "CREATE INDEX users_by_display_skeleton ON users (display_skeleton)",
    },
    {
        // Moderation: a banned account's registrations are stored and never ranked, a hidden
        // registration ranks nowhere; both are lifted by the operator alone.
        "ALTER TABLE users ADD COLUMN banned INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registrations ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0",
        // A player's scores from the highest, so that his kept bests are found again in one
        // index read when one of them leaves the rankings.
        "CREATE INDEX registrations_by_user_score ON registrations (user_id, score DESC, received_at, id)",
        // Every change the operator made, with its reason, kept for the account it concerns.
        "CREATE TABLE moderation_log (id {key}, user_id BIGINT NOT NULL REFERENCES users(id), "
        "registration_id BIGINT NOT NULL DEFAULT 0, action TEXT NOT NULL, reason TEXT NOT NULL, "
        "done_at BIGINT NOT NULL)",
        "CREATE INDEX moderation_log_by_user ON moderation_log (user_id, done_at)",
    },
    {
        // Rounds: each registration names the round it arrived in ('' for none), and each
        // player's best and best proven score of a round are kept as in the all-time ranking,
        // with the round's own counts, so that a round's pages are index reads too.
        "ALTER TABLE registrations ADD COLUMN round_key TEXT NOT NULL DEFAULT ''",
        "CREATE INDEX registrations_by_round_user ON registrations (round_key, user_id, score DESC, received_at, id)",
        "CREATE TABLE rounds (round_key TEXT PRIMARY KEY, starts_at BIGINT NOT NULL, ends_at BIGINT NOT NULL, "
        "ranked_players BIGINT NOT NULL DEFAULT 0, verified_players BIGINT NOT NULL DEFAULT 0)",
        "CREATE INDEX rounds_by_start ON rounds (starts_at)",
        "CREATE TABLE round_bests (round_key TEXT NOT NULL, user_id BIGINT NOT NULL REFERENCES users(id), "
        "best_score BIGINT NOT NULL DEFAULT 0, best_at BIGINT NOT NULL DEFAULT 0, verified_score BIGINT NOT NULL "
        "DEFAULT 0, verified_at BIGINT NOT NULL DEFAULT 0, verified_registration BIGINT NOT NULL DEFAULT 0, "
        "PRIMARY KEY (round_key, user_id))",
        "CREATE INDEX round_bests_by_best ON round_bests (round_key, best_score DESC, best_at, user_id)",
        "CREATE INDEX round_bests_by_verified ON round_bests (round_key, verified_score DESC, verified_at, user_id)",
    },
    {
        // An account erased at its owner's request: only its scores in closed rounds and the
        // audit remain, under the name "erased player".
        "ALTER TABLE users ADD COLUMN erased INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX invitations_by_sender ON invitations (sender)",
        "CREATE INDEX invitations_by_computer ON invitations (computer_id)",
    },
};

std::string withTypes(std::string sql, const SqlConnection& connection)
{
    for (const auto& [marker, type] : {std::pair<std::string, std::string>{"{key}", connection.generatedKeyType()},
                                       {"{binary}", connection.binaryType()}})
    {
        const std::size_t at = sql.find(marker);
        if (at != std::string::npos)
            sql.replace(at, marker.size(), type);
    }
    return sql;
}
}

void applyMigrations(SqlConnection& connection)
{
    // One transaction under one lock, taken before anything is read or made, so that instances
    // starting together on an empty database wait for each other instead of making the
    // migrations table twice.
    SqlTransaction transaction(connection);
    connection.lockForMigration();
    connection.run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
    for (std::size_t step = 0; step < steps.size(); ++step)
    {
        const auto version = static_cast<std::int64_t>(step + 1);
        if (!connection.run("SELECT version FROM schema_migrations WHERE version = $1", {version}).empty())
            continue;
        for (const std::string& statement : steps[step])
            if (statement == refoldStep)
                refoldDisplayKeys(connection);
            else
                connection.run(withTypes(statement, connection));
        connection.run("INSERT INTO schema_migrations (version) VALUES ($1)", {version});
    }
    transaction.commit();
}

// The display keys of accounts made before the keys were folded by the program (the database's
// lower() folds ASCII alone): folded again as sign-up folds them; a later account whose key now
// equals an earlier one's keeps its name and gets a key of its own. Every skeleton is made anew.
void refoldDisplayKeys(SqlConnection& connection)
{
    const auto users = connection.run("SELECT id, display_name FROM users ORDER BY id");
    connection.run("UPDATE users SET display_key = '#' || id");
    for (const SqlRow& user : users)
    {
        connection.run("UPDATE users SET display_skeleton = $1 WHERE id = $2",
                       {AccountRules::displayNameSkeleton(user[1]), std::stoll(user[0])});
        const std::string key = AccountRules::displayNameKey(user[1]);
        if (connection.run("SELECT 1 FROM users WHERE display_key = $1", {key}).empty())
            connection.run("UPDATE users SET display_key = $1 WHERE id = $2", {key, std::stoll(user[0])});
        else
            connection.run("UPDATE users SET display_key = $1 WHERE id = $2",
                           {key + "#" + user[0], std::stoll(user[0])});
    }
}
