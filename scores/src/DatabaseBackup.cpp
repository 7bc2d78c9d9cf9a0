/*
 * Writes a checked copy of an SQLite database to a target path, returning an empty string on
 * success and a message otherwise. The order of steps matters: the source is probed, the copy is
 * made under a temporary name, read back, flushed and renamed, and then the folder is flushed.
 * Failures from the copying up to the rename remove the temporary file. firstValue runs the SQL of
 * each stage and reports through one shared error string, which has to be empty before each call.
 */
#include "DatabaseBackup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace
{
// Closes the connection whatever way the copy ends.
struct OpenDatabase
{
    // SQLite may set the handle even when opening fails, so it is closed in that case too; closing
    // null does nothing.
    sqlite3* handle = nullptr;
    ~OpenDatabase() { sqlite3_close(handle); }
};

std::string lastError(sqlite3* handle, int code)
{
    // Without a handle there is no connection to ask, so the text comes from the code alone.
    return handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
}

// The first column of the statement's first row, or an error message in `error`.
std::string firstValue(sqlite3* handle, const char* sql, const std::string& bound, std::string& error)
{
    // Stays null when preparing fails, and finalizing null is harmless.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK && !bound.empty())
        code = sqlite3_bind_text(statement, 1, bound.c_str(), static_cast<int>(bound.size()), SQLITE_TRANSIENT);
    std::string value;
    if (code == SQLITE_OK)
    {
        code = sqlite3_step(statement);
        // A statement without a row is no error; the value just stays empty.
        if (code == SQLITE_ROW)
        {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement, so it is copied before the finalize below.
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        else if (code == SQLITE_DONE)
            code = SQLITE_OK;
    }
    // The error is only written on failure and never cleared here.
    if (code != SQLITE_OK && code != SQLITE_ROW)
        error = lastError(handle, code);
    sqlite3_finalize(statement);
    return value;
}

bool syncPath(const std::string& path, int flags)
{
    // Serves files and folders alike: syncing a folder makes the names in it durable.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}
}

std::string DatabaseBackup::copy(const std::string& databaseUrl, const std::string& target)
{
    namespace fs = std::filesystem;
    if (databaseUrl.rfind("postgresql://", 0) == 0 || databaseUrl.rfind("postgres://", 0) == 0)
        return "a PostgreSQL database is backed up with pg_dump (see sandolin-scores(8))";
    std::error_code ignored;
    // Compares the files rather than the spelling, so links and relative paths are caught. A
    // target that doesn't exist yet gives false and the copy goes on.
    if (fs::equivalent(databaseUrl, target, ignored))
        return "the backup must not replace the database itself";

    OpenDatabase source;
    // Never created here: a mistyped path must not leave an empty database behind.
    const int opened = sqlite3_open_v2(databaseUrl.c_str(), &source.handle, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK)
        return "cannot open " + databaseUrl + ": " + lastError(source.handle, opened);
    // The server's writers hold the file only for a commit at a time.
    sqlite3_busy_timeout(source.handle, 10000);
    std::string error;
    // The count itself is unused. The query makes SQLite really read the file, which opening alone
    // does not, and fails if the table is missing.
    firstValue(source.handle, "SELECT count(*) FROM schema_migrations", {}, error);
    if (!error.empty())
        return databaseUrl + " is not a score database: " + error;

    // Same folder as the target, so the rename stays within one file system and replaces the
    // target in one step.
    const std::string partial = target + ".partial";
    // A leftover file would make the O_EXCL creation below fail.
    fs::remove(partial, ignored); // what an earlier, interrupted backup left
    // The copy holds e-mail addresses and password hashes: readable by its owner alone. SQLite
    // fills an empty file it finds as it would a new one.
    const int created = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created < 0)
        return systemError("cannot write " + partial);
    ::close(created);
    firstValue(source.handle, "VACUUM INTO ?1", partial, error);
    if (!error.empty())
    {
        fs::remove(partial, ignored);
        return "cannot write " + partial + ": " + error;
    }

    {
        // The inner block closes this connection before the file is synced and renamed.
        OpenDatabase copied;
        const int check = sqlite3_open_v2(partial.c_str(), &copied.handle, SQLITE_OPEN_READONLY, nullptr);
        const std::string verdict =
            check == SQLITE_OK ? firstValue(copied.handle, "PRAGMA integrity_check", {}, error) : std::string();
        // SQLite answers a sound database with the single row "ok", and a damaged one with
        // descriptions of the problems.
        if (check != SQLITE_OK || verdict != "ok")
        {
            fs::remove(partial, ignored);
            return "the copy in " + partial + " does not read back intact" +
                   (error.empty() ? std::string() : ": " + error);
        }
    }
    // Must come before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (!syncPath(partial, O_RDONLY))
    {
        // Built before the removal, which may change errno.
        const std::string message = systemError("cannot put " + partial + " on the disk");
        fs::remove(partial, ignored);
        return message;
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0)
    {
        const std::string message = systemError("cannot rename " + partial + " to " + target);
        fs::remove(partial, ignored);
        return message;
    }
    // A bare name such as "b.db" has an empty parent path; made absolute first, it yields the
    // working folder.
    const fs::path folder = fs::absolute(target, ignored).parent_path();
    // The target is already replaced by now, so nothing is removed on failure.
    if (!syncPath(folder.string(), O_RDONLY | O_DIRECTORY))
        return systemError("the copy is in " + target + ", but its folder cannot be put on the disk");
    return {};
}
