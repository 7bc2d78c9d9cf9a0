#pragma once

#include <string>

// Copies a score database that a server may be using into one SQLite file. The copy is read in
// one transaction (VACUUM INTO), so it holds the database as of one moment while registrations
// go on; it is written beside the target, checked, put on the disk and only then renamed over
// the target, so that a backup that fails leaves the previous one as it was.
class DatabaseBackup
{
public:
    // Empty when the copy is in place; otherwise what went wrong, for the operator.
    static std::string copy(const std::string& databaseUrl, const std::string& target);
};
