#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Bytes bound as a binary value (a BLOB on SQLite, a bytea on PostgreSQL), not as text.
struct SqlBlob
{
    std::string bytes;
};

// A value bound to a statement's placeholder ($1, $2, ...).
using SqlValue = std::variant<std::int64_t, std::string, SqlBlob>;
// One result row, every column as text; a binary column as its bytes.
using SqlRow = std::vector<std::string>;

// The database cannot do its work now (locked, full, gone, refused): nothing was stored, and the
// request gets "service unavailable".
class SqlUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A statement broke a uniqueness rule, e.g. an e-mail address that already has an account.
class SqlConflict : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One connection to the score database. Statements use $1, $2, ... for their values, which are
// always bound, never written into the text.
class SqlConnection
{
public:
    virtual ~SqlConnection() = default;

    virtual std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& values = {}) = 0;
    // Starts a transaction that will write; on SQLite it takes the write lock at once, so that
    // two writers never deadlock on an upgrade.
    virtual void beginWrite() = 0;
    virtual void commit() { run("COMMIT"); }
    virtual void rollback() { run("ROLLBACK"); }

    // Inside a write transaction: makes other instances' migrations wait for this one. SQLite's
    // write transaction already does.
    virtual void lockForMigration() {}

    // The column type of a generated row number that is the table's key.
    virtual const char* generatedKeyType() const = 0;
    // The column type of bytes.
    virtual const char* binaryType() const = 0;
    // What ends a SELECT inside a write transaction that takes the rows it finds for this
    // transaction alone, passing over those another transaction took. SQLite's write transaction
    // is alone anyway.
    virtual const char* skipLockedRows() const { return ""; }
};

// Rolls the transaction back unless it was committed.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection& connection) : connection(connection) { connection.beginWrite(); }
    ~SqlTransaction()
    {
        if (!done)
        {
            try
            {
                connection.rollback();
            }
            catch (const std::exception&)
            {
                // The connection is gone; the database has dropped the transaction with it.
            }
        }
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit()
    {
        connection.commit();
        done = true;
    }

private:
    SqlConnection& connection;
    bool done = false;
};
