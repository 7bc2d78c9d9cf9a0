#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqlConnection.h"
#include "SqliteConnection.h"

// Where the scores live: a postgresql:// (or postgres://) URL selects a PostgreSQL server, anything
// else is the path of an SQLite file. Connections are opened as needed and kept for reuse, one per
// request at a time; the schema is brought up to date when the database is opened.
class ScoreDatabase
{
public:
    // Opens one connection and applies the migrations the database lacks; throws SqlUnavailable
    // when that fails.
    explicit ScoreDatabase(std::string url);

    // A connection for the caller alone, handed back when the lease ends. A connection that
    // failed is dropped instead, so the next lease opens a fresh one.
    class Lease
    {
    public:
        Lease(ScoreDatabase& owner, std::unique_ptr<SqlConnection> connection)
            : owner(owner), connection(std::move(connection))
        {
        }
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqlConnection& operator*() { return *connection; }
        SqlConnection* operator->() { return connection.get(); }
        void markBroken() { broken = true; }

    private:
        ScoreDatabase& owner;
        std::unique_ptr<SqlConnection> connection;
        bool broken = false;
    };

    Lease lease();
    static bool isPostgresUrl(const std::string& url);

private:
    // Only the first connection may create an SQLite file: a file that disappears later is
    // reported as unavailable, never silently replaced by an empty one.
    std::unique_ptr<SqlConnection> open(bool first) const;

    std::string url;
    std::shared_ptr<SqliteFileState> sqliteState = std::make_shared<SqliteFileState>();
    std::mutex idleLock;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};

// Runs work on a leased connection; a database failure drops the connection and is thrown on.
template <class Work>
auto withConnection(ScoreDatabase& database, Work&& work)
{
    ScoreDatabase::Lease lease = database.lease();
    try
    {
        return work(*lease);
    }
    catch (const SqlUnavailable&)
    {
        lease.markBroken();
        throw;
    }
}
