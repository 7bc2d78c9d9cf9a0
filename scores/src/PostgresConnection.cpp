/*
 * Runs SQL on a PostgreSQL server over one libpq connection, which the object owns and closes.
 * Every statement goes through run, BEGIN and COMMIT included, and there the transaction flag is
 * kept. That flag decides whether a broken connection may be replaced by a new one. Failures leave
 * as SqlConflict for a duplicate key and as SqlUnavailable for anything else.
 */
#include "PostgresConnection.h"

#include <libpq-fe.h>

#include <memory>

namespace
{
// The type of a bytea column in a result, as the server's catalogue numbers it.
constexpr Oid byteaType = 17;
}

PostgresConnection::PostgresConnection(std::string databaseUrl) : url(std::move(databaseUrl))
{
    open();
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(connection);
}

void PostgresConnection::open()
{
    // PQfinish accepts null, so the first opening and a reopening take the same path.
    PQfinish(connection);
    connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK)
    {
        // The text belongs to the connection, so it is copied before PQfinish frees it.
        std::string message = PQerrorMessage(connection);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        PQfinish(connection);
        // Null keeps the destructor from closing it twice and makes the next run open again.
        connection = nullptr;
        throw SqlUnavailable("PostgreSQL: " + message);
    }
    // Without this, libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    // A locked table or a stuck server is reported after a few seconds instead of holding the
    // request's worker for good.
    run("SET lock_timeout = '5s'", {});
    // Both timeouts belong to the session, so each new connection has to set them again.
    run("SET statement_timeout = '15s'", {});
}

std::vector<SqlRow> PostgresConnection::run(std::string_view sql, const std::vector<SqlValue>& values)
{
    // Outside a transaction a statement may safely run on a fresh connection after the old one
    // broke; inside one, the transaction is lost with the connection.
    if (!connection || (PQstatus(connection) != CONNECTION_OK && !inTransaction))
        open();
    std::vector<std::string> texts;
    std::vector<int> lengths;
    std::vector<int> formats;
    texts.reserve(values.size());
    for (const SqlValue& value : values)
    {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            texts.push_back(std::to_string(*number));
        else if (const auto* blob = std::get_if<SqlBlob>(&value))
            texts.push_back(blob->bytes);
        else
            texts.push_back(std::get<std::string>(value));
        lengths.push_back(static_cast<int>(texts.back().size()));
        // 1 sends the bytes as they are, zeros included; 0 sends text.
        formats.push_back(std::holds_alternative<SqlBlob>(value) ? 1 : 0);
    }
    // Taken only once texts is complete, as a string that moves can leave its old pointer
    // dangling.
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    const std::string statement(sql);
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(connection, statement.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                     lengths.data(), formats.data(), 0),
        PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        std::string message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection);
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        // 23505 is PostgreSQL's code for a violated unique constraint.
        if (state && std::string(state) == "23505")
            throw SqlConflict(message);
        // On a live connection the flag stays set, so a failed transaction still needs its
        // ROLLBACK.
        if (PQstatus(connection) != CONNECTION_OK)
            inTransaction = false;
        throw SqlUnavailable("PostgreSQL: " + message);
    }
    // The texts are compared exactly: "begin" or "COMMIT;" would leave the flag unchanged.
    if (statement == "BEGIN")
        inTransaction = true;
    else if (statement == "COMMIT" || statement == "ROLLBACK")
        inTransaction = false;
    std::vector<SqlRow> rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int row = 0; row < count; ++row)
    {
        SqlRow values;
        for (int column = 0; column < columns; ++column)
        {
            // An SQL NULL arrives as an empty string, so callers cannot tell the two apart.
            const char* text = PQgetvalue(result.get(), row, column);
            if (PQftype(result.get(), column) != byteaType)
            {
                values.emplace_back(text, static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
                continue;
            }
            // Results are requested as text, so binary columns come escaped and are decoded here.
            std::size_t size = 0;
            std::unique_ptr<unsigned char, void (*)(void*)> bytes(
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size), PQfreemem);
            if (!bytes)
                throw SqlUnavailable("PostgreSQL: no memory for a binary value");
            values.emplace_back(reinterpret_cast<const char*>(bytes.get()), size);
        }
        rows.push_back(std::move(values));
    }
    return rows;
}
