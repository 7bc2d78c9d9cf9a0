#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "SqlConnection.h"

// A fresh, empty score database for one test: an SQLite file in a temporary folder, or, when
// SANDOLIN_SCORES_TEST_DATABASE names a PostgreSQL server ("postgresql://USER@HOST:PORT"), a
// new database on it. Removed again when the test ends.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& url() const { return databaseUrl; }
    const std::filesystem::path& folder() const { return temporary; }
    bool onPostgres() const { return !postgresServer.empty(); }
    // A connection of the test's own, e.g. to hold a lock while the server works.
    std::unique_ptr<SqlConnection> connect() const;

private:
    std::filesystem::path temporary;
    std::string postgresServer;
    std::string databaseName;
    std::string databaseUrl;
};
