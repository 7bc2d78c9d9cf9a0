#include "SqliteConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
[[noreturn]] void fail(sqlite3* database, int code)
{
    const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    // Extended codes keep the primary code in their low byte: a broken UNIQUE rule arrives as
    // 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. Other constraints, such as a foreign key,
    // end here too.
    if ((code & 0xFF) == SQLITE_CONSTRAINT)
        throw SqlConflict(message);
    throw SqlUnavailable("SQLite: " + message);
}

// SQLite numbers its placeholders ?1, ?2, ...; the statements are written with $1, $2, ...
std::string sqliteText(std::string_view sql)
{
    // Replaces every dollar sign, even inside a quoted literal, so text that holds one has to be
    // passed as a bound value.
    std::string text(sql);
    for (char& c : text)
        if (c == '$')
            c = '?';
    return text;
}
}

// The state must not be null, and the header must go on declaring shared before writing, whose
// mutex comes from it. The mutex is only tied here, not taken. A throwing constructor gets no
// destructor call, so each failing path closes the handle itself.
SqliteConnection::SqliteConnection(const std::string& filePath, bool mayCreate, std::shared_ptr<SqliteFileState> state)
    : path(filePath), shared(std::move(state)), writing(shared->writers, std::defer_lock)
{
    const int opened =
        sqlite3_open_v2(path.c_str(), &database,
                        SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK)
    {
        // SQLite usually hands out a handle even when opening fails; it holds the message, which
        // is copied before the close.
        const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(opened);
        sqlite3_close(database);
        database = nullptr;
        throw SqlUnavailable("SQLite cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(database, 5000);
    sqlite3_extended_result_codes(database, 1);
    try
    {
        // Switching a new file to the write-ahead log needs it alone; another process opening it
        // at the same moment makes SQLite refuse at once rather than wait, so try for a while.
        for (int attempt = 0;; ++attempt)
        {
            try
            {
                run("PRAGMA journal_mode=WAL", {});
                break;
            }
            catch (const SqlUnavailable&)
            {
                // Tries 0 to 250 with 20 ms between them make about five seconds of sleep before
                // the refusal is passed on.
                if (attempt == 250)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        // Unlike the journal mode, which the file keeps, these two settings belong to the
        // connection and are made on each one.
        run("PRAGMA synchronous=FULL", {});
        run("PRAGMA foreign_keys=ON", {});
        struct stat file
        {
        };
        if (stat(path.c_str(), &file) != 0)
            throw SqlUnavailable("SQLite: cannot find " + path + " after opening it");
        device = file.st_dev;
        inode = file.st_ino;
        std::lock_guard<std::mutex> guard(shared->logLock);
        // Counted as the last step, so a connection that failed earlier never needs to be taken
        // off the count.
        ++shared->openConnections;
    }
    catch (...)
    {
        sqlite3_close(database);
        database = nullptr;
        throw;
    }
}

bool SqliteConnection::fileIsTheOpenedOne() const
{
    struct stat now
    {
    };
    return stat(path.c_str(), &now) == 0 && now.st_dev == device && now.st_ino == inode;
}

bool SqliteConnection::logIsTheOpenedOne()
{
    struct stat now
    {
    };
    if (stat((path + "-wal").c_str(), &now) != 0)
        return false;
    std::lock_guard<std::mutex> guard(shared->logLock);
    // Inode 0 means that no log is recorded yet: the first check adopts the file it finds, and
    // later checks by any connection sharing this state compare with it.
    if (shared->logInode == 0)
    {
        shared->logDevice = now.st_dev;
        shared->logInode = now.st_ino;
    }
    return now.st_dev == shared->logDevice && now.st_ino == shared->logInode;
}

void SqliteConnection::beginWrite()
{
    if (!fileIsTheOpenedOne())
        throw SqlUnavailable("SQLite: the database file " + path + " was removed or replaced");
    // Taken after the file check, so that a refusal there has nothing to release, and before
    // SQLite's own lock, so that writers of this process queue here.
    writing.lock();
    try
    {
        run("BEGIN IMMEDIATE", {});
    }
    catch (...)
    {
        // SqlTransaction calls this in its constructor, so after a throw no destructor rolls back.
        // Without this unlock the next writer of the process would wait forever.
        writing.unlock();
        throw;
    }
    // The write lock holds the log open, so it exists now.
    if (!logIsTheOpenedOne())
    {
        // The transaction is already open and the caller gets no SqlTransaction to end it;
        // rollback also releases the mutex.
        rollback();
        throw SqlUnavailable("SQLite: the write-ahead log " + path + "-wal was removed or replaced");
    }
}

void SqliteConnection::commit()
{
    // A failed COMMIT leaves the transaction open for the rollback, which releases the writers.
    run("COMMIT", {});
    if (writing.owns_lock())
        writing.unlock();
    // Throwing here leaves SqlTransaction not done, so its destructor calls rollback. ROLLBACK
    // then fails for want of a transaction, the destructor swallows that, and the owns_lock test
    // keeps the mutex from being unlocked twice.
    if (!fileIsTheOpenedOne() || !logIsTheOpenedOne())
        throw SqlUnavailable("SQLite: the database file " + path +
                             " or its write-ahead log was removed or "
                             "replaced during a write");
}

void SqliteConnection::rollback()
{
    try
    {
        run("ROLLBACK", {});
    }
    catch (...)
    {
        if (writing.owns_lock())
            writing.unlock();
        throw;
    }
    if (writing.owns_lock())
        writing.unlock();
}

SqliteConnection::~SqliteConnection()
{
    if (!database)
        return;
    sqlite3_close(database);
    std::lock_guard<std::mutex> guard(shared->logLock);
    // Reset only once the last handle is closed: the next log may have another inode, and
    // comparing it with the old one would refuse every write.
    if (--shared->openConnections == 0)
        shared->logInode = 0;
}

std::vector<SqlRow> SqliteConnection::run(std::string_view sql, const std::vector<SqlValue>& values)
{
    const std::string text = sqliteText(sql);
    sqlite3_stmt* raw = nullptr;
    // No tail is asked for, so only the first statement in the text is run.
    const int prepared = sqlite3_prepare_v2(database, text.c_str(), static_cast<int>(text.size()), &raw, nullptr);
    // Finalizes the statement on every way out, also when fail throws.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK)
        fail(database, prepared);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const int index = static_cast<int>(i + 1);
        int bound = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&values[i]))
            bound = sqlite3_bind_int64(raw, index, *number);
        else if (const auto* blob = std::get_if<SqlBlob>(&values[i]))
            bound = sqlite3_bind_blob(raw, index, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                                      SQLITE_TRANSIENT);
        else
        {
            const std::string& textValue = std::get<std::string>(values[i]);
            bound =
                sqlite3_bind_text(raw, index, textValue.data(), static_cast<int>(textValue.size()), SQLITE_TRANSIENT);
        }
        if (bound != SQLITE_OK)
            fail(database, bound);
    }
    std::vector<SqlRow> rows;
    while (true)
    {
        const int stepped = sqlite3_step(raw);
        if (stepped == SQLITE_DONE)
            break;
        if (stepped != SQLITE_ROW)
            fail(database, stepped);
        SqlRow row;
        const int columns = sqlite3_column_count(raw);
        for (int column = 0; column < columns; ++column)
        {
            // The type is asked first, because reading a column as text may convert it. The byte
            // count below is taken after the pointer, so it fits the form that was read.
            const auto* bytes = sqlite3_column_type(raw, column) == SQLITE_BLOB
                                    ? static_cast<const char*>(sqlite3_column_blob(raw, column))
                                    : reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            // NULL and an empty binary value both give a null pointer and become the empty text,
            // so callers cannot tell them apart.
            row.emplace_back(bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(raw, column)))
                                   : std::string());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
