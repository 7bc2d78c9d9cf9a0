#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "SqlConnection.h"

struct sqlite3;

// A connection to one SQLite file in write-ahead-log mode with full synchronisation: a commit is
// on the disk when it returns. A locked database is waited for a few seconds, then reported as
// unavailable. The connections of one process share writers, a lock that lines their write
// transactions up, so that a writer waits exactly as long as the one before it instead of
// polling SQLite's file lock with growing sleeps.
class SqliteConnection : public SqlConnection
{
public:
    // Throws SqlUnavailable when the file cannot be opened, or created where that is allowed.
    SqliteConnection(const std::string& path, bool mayCreate, std::shared_ptr<std::mutex> writers);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& values) override;
    // Also refuses when the file was removed or replaced since it was opened: SQLite would go on
    // writing into the removed file, and what it stored there would be lost.
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    const char* generatedKeyType() const override { return "INTEGER PRIMARY KEY"; }

private:
    bool fileIsTheOpenedOne() const;

    std::string path;
    std::shared_ptr<std::mutex> writers;
    std::unique_lock<std::mutex> writing;
    sqlite3* database = nullptr;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
