/*
 * Turns the program's arguments into a Command, or into an error text and no Command. One table
 * holds every option with the commands that take it, its help and a function that checks and
 * stores its value; the parser and the usage text both read that table, so they cannot list
 * different options. parseCommandLine finds the command from the first argument, applies the
 * options from left to right, and only then checks what the command cannot do without.
 * describe-build goes its own way, because it takes file names and no database.
 */
#include "CommandLine.h"

#include <climits>

#include "AccountRules.h"
#include "ClientAddress.h"
#include "ScoreFormReader.h"

namespace
{
using Kind = Command::Kind;

// A whole number from 1 to limit, or nothing. Zero is refused, so options for which 0 has a
// meaning test for "0" themselves before they call this.
std::optional<std::int64_t> positive(const std::string& text, std::int64_t limit)
{
    // The text is read as a 32-bit number, so a limit above INT32_MAX would not let larger values
    // in.
    const std::optional<std::int32_t> value = parseSigned32(text);
    if (!value || *value < 1 || *value > limit)
        return std::nullopt;
    return *value;
}

// "ADDRESS:PORT" (an IPv6 address in brackets); false when it is not one.
bool hostAndPort(const std::string& value, std::string& host, std::uint16_t& port)
{
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // splits into "[::1]" and 8080.
    const std::size_t colon = value.rfind(':');
    // The test for npos must come first: npos + 1 wraps to 0, and a bare "8080" would then be read
    // as a port without an address.
    const std::optional<std::uint32_t> number =
        colon == std::string::npos ? std::nullopt : parseUnsigned32(value.substr(colon + 1));
    // An empty host, as in ":8080", is refused, while port 0 passes. Host and port are written
    // only after this check, so a refused value leaves both as they were.
    if (!number || *number > 65535 || colon == 0)
        return false;
    host = value.substr(0, colon);
    // Brackets only mark where an IPv6 address ends and are not part of it: "[::1]" is kept as
    // "::1". Empty brackets stay as they are.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    port = static_cast<std::uint16_t>(*number);
    return true;
}

// Fills error only when it returns false, so an option's function can return the result directly.
bool noWhiteSpace(const std::string& value, std::string& error)
{
    if (value.find_first_of(" \r\n\t") == std::string::npos)
        return true;
    error = "a site address must not contain white space";
    return false;
}

// Each entry gives the name, the commands that take the option, the placeholder and the help for
// the usage text, whether it may be repeated, and the function that stores its value. That
// function returns false to end the parsing and sets error first. The repeatable mark only adds a
// note to the usage text: an option given twice is applied twice, and where it stores a single
// value the later one wins.
const std::vector<CommandOption> options = {
    {"--listen",
     {Kind::Serve},
     "ADDRESS:PORT",
     "where to serve HTTP (port 0 picks a free one)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         if (hostAndPort(value, command.server.listenHost, command.server.listenPort))
             return true;
         error = "--listen takes ADDRESS:PORT, not \"" + value + "\"";
         return false;
     }},
    {"--database",
     {Kind::Serve, Kind::AddUser, Kind::Top, Kind::Outbox, Kind::Backup, Kind::Verify, Kind::HideScore, Kind::BanUser,
      Kind::UnbanUser, Kind::ListUsers, Kind::ShowUser, Kind::EraseUser},
     "URL",
     "an SQLite file path, or postgresql://USER@HOST:PORT/DATABASE",
     false,
     [](Command& command, const std::string& value, std::string&) {
         // Any text is taken here; an empty one is refused at the end of parseCommandLine, just as
         // if the option had not been given.
         command.server.databaseUrl = value;
         return true;
     }},
    {"--scramble-key",
     {Kind::Serve},
     "HEX",
     "the 16 hex digits of the form key the game uses (default: the game's own)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<ScrambleKey> key = parseScrambleKey(value);
         if (!key)
         {
             // The message leaves out the value, unlike that of --listen, so a mistyped key is not
             // repeated in the error.
             error = "--scramble-key takes 16 hexadecimal digits";
             return false;
         }
         command.server.scrambleKey = *key;
         return true;
     }},
    {"--known-build",
     {Kind::Serve, Kind::Verify},
     "FILE",
     "a released program file of this server's game version; registrations from other builds are refused",
     true,
     [](Command& command, const std::string& value, std::string&) {
         // Only the path is collected, in the order given; the file is not opened while the
         // command line is parsed.
         command.knownBuildFiles.push_back(value);
         return true;
     }},
    {"--known-builds",
     {Kind::Serve, Kind::Verify},
     "FILE",
     "a list of released program files, one \"VERSION INTEGRITY LENGTH NAME\" a line (describe-build writes "
     "them)",
     true,
     [](Command& command, const std::string& value, std::string&) {
         // Lists are kept apart from single program files, because a list holds lines of text
         // about builds and not a build itself.
         command.knownBuildLists.push_back(value);
         return true;
     }},
    {"--current-version",
     {Kind::Serve},
     "N",
     "the newest release; above 1, every reply announces it to the game",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<std::int64_t> version = positive(value, 1000000);
         if (!version)
         {
             error = "--current-version takes a whole number from 1";
             return false;
         }
         // positive has capped the value at 1000000, so the cast to 32 bits loses nothing.
         command.server.currentVersion = static_cast<std::int32_t>(*version);
         return true;
     }},
    {"--client-site",
     {Kind::Serve},
     "URL",
     "where the game's button for the client's site leads",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // The value is stored before it is checked. That does no harm to a caller, because a
         // refusal makes parseCommandLine return no Command at all.
         command.server.clientSite = value;
         return noWhiteSpace(value, error);
     }},
    {"--maker-site",
     {Kind::Serve},
     "URL",
     "where the game's button for the maker's site leads",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         command.server.makerSite = value;
         return noWhiteSpace(value, error);
     }},
    {"--web-root",
     {Kind::Serve},
     "DIR",
     "the game's built web files, served under /play/ (default: " SANDOLIN_DEFAULT_WEB_ROOT ")",
     false,
     [](Command& command, const std::string& value, std::string&) {
         command.server.webRoot = value;
         return true;
     }},
    {"--public-url",
     {Kind::Serve},
     "URL",
     "this server's address as mails name it (default: the listening address)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // Checked for white space only; whether the text is a well-formed URL is not tested here.
         command.server.publicUrl = value;
         return noWhiteSpace(value, error);
     }},
    {"--workers",
     {Kind::Serve},
     "N",
     "requests worked on at the same time (default 16)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<std::int64_t> workers = positive(value, 1024);
         if (!workers)
         {
             error = "--workers takes a number from 1 to 1024";
             return false;
         }
         command.server.workers = static_cast<unsigned>(*workers);
         return true;
     }},
    {"--trusted-proxy",
     {Kind::Serve},
     "ADDRESS",
     "the reverse proxy whose X-Forwarded-For and X-Forwarded-Proto are believed (default: none)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // Kept in the spelling that ClientAddress::ofSocket also produces, so that the two can be
         // compared as text. canonical gives an empty string for anything but a numeric address,
         // so a host name is refused too.
         command.server.trustedProxy = ClientAddress::canonical(value);
         if (!command.server.trustedProxy.empty())
             return true;
         error = "--trusted-proxy takes a numeric IP address";
         return false;
     }},
    {"--metrics-listen",
     {Kind::Serve},
     "ADDRESS:PORT",
     "where to serve /metrics (Prometheus) and /healthz apart from the public address (default: nowhere)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // The port goes through a local variable, and serveMetrics is set only with a valid
         // address, so that the flag alone tells whether metrics were asked for.
         std::uint16_t port = 0;
         if (hostAndPort(value, command.server.metricsHost, port))
         {
             command.server.metricsPort = port;
             command.server.serveMetrics = true;
             return true;
         }
         error = "--metrics-listen takes ADDRESS:PORT, not \"" + value + "\"";
         return false;
     }},
    {"--verifier",
     {Kind::Serve, Kind::Verify},
     "[VERSION=]PATH",
     "the game's headless program that plays uploaded replays of a game version again (without VERSION: of "
     "this server's own version; default: the sandolin-sim installed in ../libexec/sandolin-scores from this "
     "program's folder, or built with it; empty for none)",
     true,
     [](Command& command, const std::string& value, std::string& error) {
         // "VERSION=PATH" on the command line, "VERSION PATH" in a configuration file.
         const std::size_t separator = value.find_first_of("= ");
         // The part before the first "=" or space counts as a version only if it has the form of
         // one. Otherwise the whole value is a path, so a path may itself contain spaces or equals
         // signs.
         if (separator != std::string::npos && KnownBuilds::isVersion(value.substr(0, separator)))
         {
             const std::string version = value.substr(0, separator);
             // Skips further spaces after the separator, as a configuration file may have them.
             // For "1.0=/opt/sim" the separator is at 3, start is 4 and the path is "/opt/sim";
             // for "1.0=" nothing follows, so the path is empty and refused.
             const std::size_t start = value.find_first_not_of(' ', separator + 1);
             const std::string path = start == std::string::npos ? std::string() : value.substr(start);
             if (path.empty())
             {
                 error = "--verifier " + version + "= needs the verifier's path";
                 return false;
             }
             // The server's own version goes to the same field as a value without a version, so
             // either form sets it and the later one wins. Other versions go into the map, where a
             // repeated version replaces its earlier path.
             if (version == serverGameVersion)
             {
                 command.server.verifier = path;
                 command.verifierGiven = true;
             }
             else
                 command.server.versionVerifiers[version] = path;
             return true;
         }
         // An empty value is allowed here and means no verifier. verifierGiven tells that choice
         // apart from an option that was not given, for which the default applies.
         command.server.verifier = value;
         command.verifierGiven = true;
         return true;
     }},
    {"--verifier-cpu-seconds",
     {Kind::Serve, Kind::Verify},
     "N",
     "CPU time one verification may take (default 30)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<std::int64_t> seconds = positive(value, 3600);
         if (!seconds)
         {
             error = "--verifier-cpu-seconds takes a number from 1 to 3600";
             return false;
         }
         command.server.verifierCpuSeconds = static_cast<unsigned>(*seconds);
         return true;
     }},
    {"--verifier-memory-mb",
     {Kind::Serve, Kind::Verify},
     "N",
     "address space one verification may take (default 1024; 0 for no limit, which a verifier built with "
     "AddressSanitizer needs)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // 0 stands for no limit and has to be let through before positive, which starts at 1.
         const std::optional<std::int64_t> megabytes =
             value == "0" ? std::optional<std::int64_t>(0) : positive(value, 65536);
         if (!megabytes)
         {
             error = "--verifier-memory-mb takes a number from 0 to 65536";
             return false;
         }
         command.server.verifierMemoryMb = static_cast<unsigned>(*megabytes);
         return true;
     }},
    {"--verifiers",
     {Kind::Serve, Kind::Verify},
     "N",
     "workers of this process that verify uploaded replays from the database's queue (default: one per "
     "core; 0 for none, when other processes verify)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // 0 is a valid answer here, no workers in this process, and differs from leaving the
         // option out, which gives one per core.
         const std::optional<std::int64_t> count =
             value == "0" ? std::optional<std::int64_t>(0) : positive(value, 1024);
         if (!count)
         {
             error = "--verifiers takes a number from 0 to 1024";
             return false;
         }
         command.server.verifiers = static_cast<unsigned>(*count);
         return true;
     }},
    {"--rank",
     {Kind::Serve},
     "all|verified-only",
     "whether the competition ranks every accepted score or only those its replay proved (default all)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         if (value != "all" && value != "verified-only")
         {
             error = "--rank takes all or verified-only";
             return false;
         }
         // Only the two accepted words reach this line, so anything but "verified-only" is "all".
         command.server.rankVerifiedOnly = value == "verified-only";
         return true;
     }},
    {"--round",
     {Kind::Serve},
     "weekly|monthly|NAME=START/END",
     "the competition's rounds, each ranked apart beside the all-time ranking: every ISO week or calendar "
     "month in UTC, or named rounds with their bounds in UTC (e.g. spring=2027-03-01T00:00Z/2027-04-01T00:00Z; "
     "default none)",
     true,
     [](Command& command, const std::string& value, std::string& error) {
         // The rounds check the value themselves and fill error; a false from them ends the
         // parsing like any other refused value. Each use of the option makes another call, so
         // rounds add up.
         return command.server.rounds.add(value, error);
     }},
    {"--email",
     {Kind::AddUser},
     "ADDRESS",
     "the new player's e-mail address",
     false,
     [](Command& command, const std::string& value, std::string&) {
         // Stored unchecked; parseCommandLine tests it once all options are read, so a missing
         // address and a malformed one get the same message.
         command.email = value;
         return true;
     }},
    {"--name",
     {Kind::AddUser},
     "NAME",
     "the name the competition shows",
     false,
     [](Command& command, const std::string& value, std::string&) {
         // Trimmed before it is stored, because isDisplayName expects a trimmed name and the
         // length limits should not count spaces at the ends.
         command.displayName = AccountRules::trimmedDisplayName(value);
         return true;
     }},
    {"--count",
     {Kind::Top, Kind::ListUsers, Kind::ShowUser},
     "N",
     "how many places, accounts or (show-user) registrations to list (default 10)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<std::int64_t> count = positive(value, 100000);
         if (!count)
         {
             error = "--count takes a number from 1";
             return false;
         }
         command.count = *count;
         return true;
     }},
    {"--after",
     {Kind::ListUsers},
     "ID",
     "list the accounts whose number follows ID (default 0: from the first)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         // 0 lists from the first account and is let through apart from positive. The upper bound
         // is the largest 32-bit number.
         const std::optional<std::int64_t> after =
             value == "0" ? std::optional<std::int64_t>(0) : positive(value, INT32_MAX);
         if (!after)
         {
             error = "--after takes an account's number";
             return false;
         }
         command.after = *after;
         return true;
     }},
    {"--user",
     {Kind::BanUser, Kind::UnbanUser, Kind::ShowUser, Kind::EraseUser},
     "EMAIL|NAME",
     "the account, by its e-mail address or its display name",
     false,
     [](Command& command, const std::string& value, std::string&) {
         // Either an e-mail address or a display name; which of the two it is is not decided here.
         command.user = value;
         return true;
     }},
    {"--registration",
     {Kind::HideScore},
     "ID",
     "the registration to take out of every ranking (show-user lists them)",
     false,
     [](Command& command, const std::string& value, std::string& error) {
         const std::optional<std::int64_t> id = positive(value, INT32_MAX);
         if (!id)
         {
             error = "--registration takes a registration's number";
             return false;
         }
         // The stored number is at least 1, which leaves 0 free to mean that no registration was
         // named.
         command.registration = *id;
         return true;
     }},
    {"--reason",
     {Kind::HideScore, Kind::BanUser, Kind::UnbanUser, Kind::EraseUser},
     "TEXT",
     "why, as the audit keeps it",
     false,
     [](Command& command, const std::string& value, std::string&) {
         // Line breaks and an empty text are refused later, together with a missing reason, in
         // parseCommandLine.
         command.reason = value;
         return true;
     }},
};

// describe-build --game-version VERSION FILE [NAME]
std::optional<Command> describeBuild(const std::vector<std::string>& arguments, std::string& error)
{
    // Takes its arguments by hand rather than from the table: a version, then one or two plain
    // texts in order. "describe-build --game-version 1.0 game.exe" gives the version "1.0" and
    // game.exe as the file, with no name.
    Command command;
    command.kind = Kind::DescribeBuild;
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        if (arguments[i] == "--help" || arguments[i] == "-h")
        {
            command.kind = Kind::Help;
            return command;
        }
        // The version's value is consumed together with its option. When the option is the last
        // argument it has no value and falls through to rest, like any other text.
        if (arguments[i] == "--game-version" && i + 1 < arguments.size())
            command.gameVersion = arguments[++i];
        else
            rest.push_back(arguments[i]);
    }
    // The name ends an entry in the list of known builds, which holds one build a line, so a line
    // break in it would split the entry in two.
    if (!KnownBuilds::isVersion(command.gameVersion) || rest.empty() || rest.size() > 2 || rest[0].empty() ||
        (rest.size() == 2 && rest[1].find_first_of("\r\n") != std::string::npos))
    {
        error = "describe-build takes --game-version VERSION (e.g. 1.0), the program file and an optional name";
        return std::nullopt;
    }
    command.buildFile = rest[0];
    if (rest.size() == 2)
        command.buildName = rest[1];
    return command;
}

// Finds an option by its exact name among those the command takes. An option that exists only for
// another command gives null as well, so the caller reports it as unknown for this one. The
// pointer leads into the table, which stays unchanged while the program runs.
const CommandOption* optionFor(Kind kind, const std::string& name)
{
    for (const CommandOption& option : options)
        if (option.name == name)
            for (Kind allowed : option.for_)
                if (allowed == kind)
                    return &option;
    return nullptr;
}
}

// The table is filled during static initialization, so initializers of static objects elsewhere
// must not rely on it.
const std::vector<CommandOption>& commandOptions()
{
    return options;
}

// Matches the verb exactly, including case. "help" is not among the verbs, as parseCommandLine
// answers it earlier. A new command needs its verb here and its kind in the table entry of each
// option it takes, --database included, or its options are refused as unknown.
std::optional<Command::Kind> commandOfVerb(const std::string& verb)
{
    if (verb == "serve")
        return Kind::Serve;
    if (verb == "add-user")
        return Kind::AddUser;
    if (verb == "top")
        return Kind::Top;
    if (verb == "outbox")
        return Kind::Outbox;
    if (verb == "backup")
        return Kind::Backup;
    if (verb == "verify")
        return Kind::Verify;
    if (verb == "describe-build")
        return Kind::DescribeBuild;
    if (verb == "hide-score")
        return Kind::HideScore;
    if (verb == "ban-user")
        return Kind::BanUser;
    if (verb == "unban-user")
        return Kind::UnbanUser;
    if (verb == "list-users")
        return Kind::ListUsers;
    if (verb == "show-user")
        return Kind::ShowUser;
    if (verb == "erase-user")
        return Kind::EraseUser;
    return std::nullopt;
}

// Stops at the first problem and returns nothing, with the reason in error. Arguments are handled
// strictly from left to right, so a bad option before --help is reported and one after it is not
// looked at.
std::optional<Command> parseCommandLine(const std::vector<std::string>& arguments, std::string& error)
{
    Command command;
    // With no arguments or a plain request for help, the Command goes back just as it was
    // constructed, without an error.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")
        return command;
    const std::string& verb = arguments[0];
    const std::optional<Kind> kind = commandOfVerb(verb);
    if (!kind)
    {
        error = "unknown command \"" + verb + "\"";
        return std::nullopt;
    }
    command.kind = *kind;
    // Must come before the general loop: describe-build has no entries in the table and would fail
    // the check for a database below.
    if (command.kind == Kind::DescribeBuild)
        return describeBuild(arguments, error);
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        // Seen only where an option's name is expected. In "--reason --help" the second word is
        // consumed as the reason's value.
        if (name == "--help" || name == "-h")
        {
            command.kind = Kind::Help;
            return command;
        }
        // The one argument that is not an option: where backup writes its copy.
        if (command.kind == Kind::Backup && command.backupFile.empty() && name.rfind("--", 0) != 0 && !name.empty())
        {
            // Only the first such argument is taken as the copy's path; a second one goes on to
            // the option lookup and is refused. In "backup --database a.db b.db" the loop takes
            // a.db as the option's value, so b.db is the copy.
            command.backupFile = name;
            continue;
        }
        const CommandOption* option = optionFor(command.kind, name);
        if (!option)
        {
            error = "unknown option \"" + name + "\" for " + verb;
            return std::nullopt;
        }
        // Checked before the value is read, since the step to the next argument below would
        // otherwise run past the end.
        if (i + 1 >= arguments.size())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The increment takes the value along with its option, so a value that begins with dashes
        // is not mistaken for another option.
        if (!option->apply(command, arguments[++i], error))
            return std::nullopt;
    }
    // From here on the checks concern what is absent, which is known only after the last argument.
    // Each command that gets this far takes --database, so the demand holds for them all.
    if (command.server.databaseUrl.empty())
    {
        error = verb + " needs --database FILE or --database postgresql://...";
        return std::nullopt;
    }
    if (command.kind == Kind::Backup && command.backupFile.empty())
    {
        error = "backup needs the FILE to write the copy to";
        return std::nullopt;
    }
    if ((command.kind == Kind::BanUser || command.kind == Kind::UnbanUser || command.kind == Kind::ShowUser ||
         command.kind == Kind::EraseUser) &&
        command.user.empty())
    {
        error = verb + " needs --user with the account's e-mail address or display name";
        return std::nullopt;
    }
    // 0 cannot come from --registration, which starts at 1, so here it means that the option was
    // not given.
    if (command.kind == Kind::HideScore && command.registration == 0)
    {
        error = "hide-score needs --registration with the registration's number";
        return std::nullopt;
    }
    // Every change is audited with its reason, kept on one line.
    if ((command.kind == Kind::HideScore || command.kind == Kind::BanUser || command.kind == Kind::UnbanUser ||
         command.kind == Kind::EraseUser) &&
        (command.reason.empty() || command.reason.find_first_of("\r\n") != std::string::npos))
    {
        error = verb + " needs --reason with a one-line text";
        return std::nullopt;
    }
    if (command.kind == Kind::AddUser)
    {
        if (!AccountRules::isEmailAddress(command.email))
        {
            error = "add-user needs --email with a plain e-mail address";
            return std::nullopt;
        }
        // Only add-user is held to these rules here. The name was trimmed when it was stored, so
        // what is checked is exactly what the Command carries on.
        if (!AccountRules::isDisplayName(command.displayName))
        {
            error = "add-user needs --name with 2 to 24 visible characters";
            return std::nullopt;
        }
    }
    return command;
}

// The command forms are written out by hand and must be kept in step with commandOfVerb; the
// option lines come from the table, in its order.
std::string usageText()
{
    std::string text =
        "usage: sandolin-scores serve --listen ADDRESS:PORT --database URL [OPTION VALUE]...\n"
        "       sandolin-scores add-user --database URL --email ADDRESS --name NAME   (password on stdin)\n"
        "       sandolin-scores top --database URL [--count N]\n"
        "       sandolin-scores outbox --database URL\n"
        "       sandolin-scores backup --database FILE COPY   (an SQLite database, while it serves)\n"
        "       sandolin-scores verify --database URL [--verifiers N] [OPTION VALUE]...   (workers alone)\n"
        "       sandolin-scores describe-build --game-version VERSION FILE [NAME]   (its known builds line)\n"
        "       sandolin-scores list-users --database URL [--after ID] [--count N]\n"
        "       sandolin-scores show-user --database URL --user EMAIL|NAME [--count N]\n"
        "       sandolin-scores hide-score --database URL --registration ID --reason TEXT\n"
        "       sandolin-scores ban-user|unban-user --database URL --user EMAIL|NAME --reason TEXT\n"
        "       sandolin-scores erase-user --database URL --user EMAIL|NAME --reason TEXT   (a player's data)\n"
        "The score server of Sandolin: the game's score registrations and the pages it opens.\n";
    for (const CommandOption& option : options)
    {
        std::string line = std::string("  ") + option.name + " " + option.value;
        // Help texts start at column 26 where the option is short enough, and otherwise one space
        // after it. "  --workers N" has 13 characters and is padded to 26; "  --metrics-listen
        // ADDRESS:PORT" has 31 and becomes 32.
        line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
        text += line + option.help + (option.repeatable ? " (repeatable)" : "") + "\n";
    }
    return text + "Every command also takes --config FILE: options from FILE, one \"key = value\" a line, the key\n"
                  "  an option's name without its dashes; each command takes the keys of its own options, and\n"
                  "  options given on the command line win.\n"
                  "Exit codes: 0 done, 1 the database or the listening address cannot be used (or the account or\n"
                  "  registration named does not exist), 2 bad options.\n";
}
