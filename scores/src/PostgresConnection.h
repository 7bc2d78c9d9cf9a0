#pragma once

#include <string>

#include "SqlConnection.h"

struct pg_conn;

// A connection to a PostgreSQL server through libpq. Values are sent apart from the statement
// text (PQexecParams); a lost connection is opened again once before a statement is reported as
// unavailable.
class PostgresConnection : public SqlConnection
{
public:
    // Throws SqlUnavailable when the server cannot be reached or refuses the connection.
    explicit PostgresConnection(std::string url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& values) override;
    void beginWrite() override { run("BEGIN", {}); }
    void lockForMigration() override { run("SELECT pg_advisory_xact_lock(33005)", {}); }
    const char* generatedKeyType() const override { return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }
    const char* binaryType() const override { return "BYTEA"; }
    const char* skipLockedRows() const override { return " FOR UPDATE SKIP LOCKED"; }

private:
    void open();

    std::string url;
    pg_conn* connection = nullptr;
    bool inTransaction = false;
};
