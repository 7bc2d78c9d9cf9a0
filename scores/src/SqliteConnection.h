#pragma once

#include <string>

#include "SqlConnection.h"

struct sqlite3;

// A connection to one SQLite file in write-ahead-log mode with full synchronisation: a commit is
// on the disk when it returns. A locked database is waited for a few seconds, then reported as
// unavailable.
class SqliteConnection : public SqlConnection
{
public:
    // Throws SqlUnavailable when the file cannot be opened or created.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& values) override;
    void beginWrite() override { run("BEGIN IMMEDIATE", {}); }
    const char* generatedKeyType() const override { return "INTEGER PRIMARY KEY"; }

private:
    sqlite3* database = nullptr;
};
