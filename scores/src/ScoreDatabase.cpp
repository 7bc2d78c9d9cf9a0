/*
 * Opens connections to the scores' database and lends them out through a list of idle ones. A
 * lease takes an idle connection or opens a new one, and puts it back when it ends unless it was
 * marked broken. Leases refer to the database object, so it must outlive them.
 */
#include "ScoreDatabase.h"

#include "Migrations.h"
#include "SqliteConnection.h"
#if SANDOLIN_POSTGRES
#include "PostgresConnection.h"
#endif

ScoreDatabase::ScoreDatabase(std::string databaseUrl) : url(std::move(databaseUrl))
{
    // Migrations run before the connection joins the idle list, so no lease meets an old schema.
    std::unique_ptr<SqlConnection> first = open(true);
    applyMigrations(*first);
    idle.push_back(std::move(first));
}

bool ScoreDatabase::isPostgresUrl(const std::string& url)
{
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlConnection> ScoreDatabase::open(bool first) const
{
    if (isPostgresUrl(url))
    {
#if SANDOLIN_POSTGRES
        return std::make_unique<PostgresConnection>(url);
#else
        throw SqlUnavailable("this server is built without PostgreSQL");
#endif
    }
    return std::make_unique<SqliteConnection>(url, first, sqliteState);
}

ScoreDatabase::Lease ScoreDatabase::lease()
{
    {
        std::lock_guard<std::mutex> guard(idleLock);
        if (!idle.empty())
        {
            std::unique_ptr<SqlConnection> connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opened after the lock is released, so a slow connect does not hold up the other threads.
    return Lease(*this, open(false));
}

ScoreDatabase::Lease::~Lease()
{
    // A broken connection is destroyed with the lease.
    if (broken || !connection)
        return;
    std::lock_guard<std::mutex> guard(owner.idleLock);
    owner.idle.push_back(std::move(connection));
}
