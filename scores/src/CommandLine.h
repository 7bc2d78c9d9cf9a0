#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ServerConfig.h"

// What one invocation of sandolin-scores asks for.
struct Command
{
    enum class Kind
    {
        Help,
        Serve,
        AddUser,
        Top,
        Outbox,
        Backup,
        Verify,
        DescribeBuild,
        HideScore,
        BanUser,
        UnbanUser,
        ListUsers,
        ShowUser,
        EraseUser
    };
    Kind kind = Kind::Help;
    ServerConfig server; // serve; databaseUrl for every command
    std::vector<std::string> knownBuildFiles;
    std::vector<std::string> knownBuildLists;
    bool verifierGiven = false;    // serve, verify: --verifier named one (or none, with an empty value)
    std::string gameVersion;       // describe-build
    std::string buildFile;         // describe-build
    std::string buildName;         // describe-build
    std::string email;             // add-user
    std::string displayName;       // add-user
    std::int64_t count = 10;       // top, list-users, show-user (its registrations)
    std::int64_t after = 0;        // list-users: the accounts after this number
    std::string user;              // ban-user, unban-user, show-user: an e-mail address or a display name
    std::int64_t registration = 0; // hide-score
    std::string reason;            // hide-score, ban-user, unban-user: written to the audit
    std::string backupFile;        // backup: the copy to write
};

// One option that takes a value: the one table of them, so that whatever else reads options
// (a configuration file) knows them all by the same names.
struct CommandOption
{
    const char* name;                // "--listen"
    std::vector<Command::Kind> for_; // the commands that take it
    const char* value;               // "ADDRESS:PORT", for the usage text
    const char* help;
    bool repeatable;
    // Applies the value; false with a message when it is not one the option takes.
    bool (*apply)(Command& command, const std::string& value, std::string& error);
};
const std::vector<CommandOption>& commandOptions();

// Reads the command line; nothing with a message when it is not a valid one. The known builds'
// files are only named here; reading them is the caller's job.
std::optional<Command> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);
std::string usageText();
// The command a verb of the command line names ("serve"), or nothing for an unknown one.
std::optional<Command::Kind> commandOfVerb(const std::string& verb);
