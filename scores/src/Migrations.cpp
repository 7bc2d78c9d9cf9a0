#include "Migrations.h"

#include <string>
#include <vector>

#include "SqlConnection.h"

namespace
{
// Every step is written once for both databases; "{key}" stands for the generated row key.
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
};

std::string withKeyType(std::string sql, const std::string& keyType)
{
    const std::string marker = "{key}";
    const std::size_t at = sql.find(marker);
    if (at != std::string::npos)
        sql.replace(at, marker.size(), keyType);
    return sql;
}
}

void applyMigrations(SqlConnection& connection)
{
    connection.run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
    for (std::size_t step = 0; step < steps.size(); ++step)
    {
        const auto version = static_cast<std::int64_t>(step + 1);
        SqlTransaction transaction(connection);
        if (!connection.run("SELECT version FROM schema_migrations WHERE version = $1", {version}).empty())
            continue;
        for (const std::string& statement : steps[step])
            connection.run(withKeyType(statement, connection.generatedKeyType()));
        connection.run("INSERT INTO schema_migrations (version) VALUES ($1)", {version});
        transaction.commit();
    }
}
