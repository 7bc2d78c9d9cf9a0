#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "SqlConnection.h"

struct sqlite3;

// What the connections of one process to one SQLite file share: the writers' lock, and which
// write-ahead log file they write to while any of them is open (SQLite removes the log when
// the last connection closes, and makes a new one after).
struct SqliteFileState
{
    std::mutex writers;
    std::mutex logLock;
    unsigned openConnections = 0;
    unsigned long long logDevice = 0;
    unsigned long long logInode = 0;
};

// A connection to one SQLite file in write-ahead-log mode with full synchronisation: a commit is
// on the disk when it returns. A locked database is waited for a few seconds, then reported as
// unavailable. The connections of one process share a lock that lines their write
// transactions up, so that a writer waits exactly as long as the one before it instead of
// polling SQLite's file lock with growing sleeps.
class SqliteConnection : public SqlConnection
{
public:
    // Throws SqlUnavailable when the file cannot be opened, or created where that is allowed.
    SqliteConnection(const std::string& path, bool mayCreate, std::shared_ptr<SqliteFileState> shared);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& values) override;
    // Also refuses when the file or its write-ahead log was removed or replaced since it was
    // opened: SQLite would go on writing into the removed file, and what it stored there would be
    // lost at the next start.
    void beginWrite() override;
    // Reports a commit as failed when the files were removed or replaced meanwhile, so that
    // nothing that went into a removed file is acknowledged.
    void commit() override;
    void rollback() override;
    const char* generatedKeyType() const override { return "INTEGER PRIMARY KEY"; }
    const char* binaryType() const override { return "BLOB"; }

private:
    bool fileIsTheOpenedOne() const;
    // Whether the write-ahead log is the one this process's connections have been writing to
    // (recorded at the first write after none was open).
    bool logIsTheOpenedOne();

    std::string path;
    std::shared_ptr<SqliteFileState> shared;
    std::unique_lock<std::mutex> writing;
    sqlite3* database = nullptr;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
