/*
 * Sets up the database a test runs on and removes it afterwards. The constructor chooses between
 * SQLite and PostgreSQL from the environment; connect() and the destructor follow that choice
 * through onPostgres(), which holds once postgresServer is set.
 */
#include "TestDatabase.h"

#include <cstdlib>
#include <random>

#include "SqliteConnection.h"
#if SANDOLIN_POSTGRES
#include "PostgresConnection.h"
#endif

namespace
{
// Keeps the folders and databases of tests that run at the same time apart.
std::string randomSuffix()
{
    std::random_device entropy;
    return std::to_string(entropy()) + std::to_string(entropy());
}
}

TestDatabase::TestDatabase()
{
    temporary = std::filesystem::temp_directory_path() / ("sandolin-scores-test-" + randomSuffix());
    std::filesystem::create_directories(temporary);
    const char* server = std::getenv("SANDOLIN_SCORES_TEST_DATABASE");
    // A variable that is set but empty counts as not set.
    if (server && *server)
    {
#if SANDOLIN_POSTGRES
        postgresServer = server;
        databaseName = "scores_test_" + randomSuffix();
        // A database is created and dropped from a connection to another one, here "postgres".
        PostgresConnection admin(postgresServer + "/postgres");
        admin.run("CREATE DATABASE " + databaseName, {});
        databaseUrl = postgresServer + "/" + databaseName;
#else
        throw SqlUnavailable("the tests are built without PostgreSQL");
#endif
    }
    else
        databaseUrl = (temporary / "scores.db").string();
}

TestDatabase::~TestDatabase()
{
#if SANDOLIN_POSTGRES
    if (onPostgres())
    {
        try
        {
            PostgresConnection admin(postgresServer + "/postgres");
            // FORCE ends connections still open to the database, which would otherwise make the
            // drop fail.
            admin.run("DROP DATABASE IF EXISTS " + databaseName + " WITH (FORCE)", {});
        }
        catch (const std::exception&)
        {
            // The cluster goes away with its temporary folder anyway.
        }
    }
#endif
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
}

std::unique_ptr<SqlConnection> TestDatabase::connect() const
{
#if SANDOLIN_POSTGRES
    if (onPostgres())
        return std::make_unique<PostgresConnection>(databaseUrl);
#endif
    return std::make_unique<SqliteConnection>(databaseUrl, false, std::make_shared<SqliteFileState>());
}
