#include "CommandLine.h"

#include "AccountRules.h"
#include "ScoreFormReader.h"

namespace
{
bool takesValue(const std::string& name)
{
    return name == "--listen" || name == "--database" || name == "--scramble-key" || name == "--known-build" ||
           name == "--current-version" || name == "--client-site" || name == "--maker-site" ||
           name == "--public-url" || name == "--workers" || name == "--email" || name == "--name" ||
           name == "--count";
}

bool allowedFor(Command::Kind kind, const std::string& name)
{
    if (name == "--database")
        return true;
    switch (kind)
    {
    case Command::Kind::Serve:
        return name != "--email" && name != "--name" && name != "--count";
    case Command::Kind::AddUser:
        return name == "--email" || name == "--name";
    case Command::Kind::Top:
        return name == "--count";
    default:
        return false;
    }
}

std::optional<std::int64_t> positive(const std::string& text, std::int64_t limit)
{
    const std::optional<std::int32_t> value = parseSigned32(text);
    if (!value || *value < 1 || *value > limit)
        return std::nullopt;
    return *value;
}
}

std::optional<Command> parseCommandLine(const std::vector<std::string>& arguments, std::string& error)
{
    Command command;
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")
        return command;
    const std::string& verb = arguments[0];
    if (verb == "serve")
        command.kind = Command::Kind::Serve;
    else if (verb == "add-user")
        command.kind = Command::Kind::AddUser;
    else if (verb == "top")
        command.kind = Command::Kind::Top;
    else if (verb == "outbox")
        command.kind = Command::Kind::Outbox;
    else
    {
        error = "unknown command \"" + verb + "\"";
        return std::nullopt;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h")
        {
            command.kind = Command::Kind::Help;
            return command;
        }
        if (!takesValue(name) || !allowedFor(command.kind, name))
        {
            error = "unknown option \"" + name + "\" for " + verb;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        ServerConfig& server = command.server;
        if (name == "--listen")
        {
            const std::size_t colon = value.rfind(':');
            const std::optional<std::uint32_t> port =
                colon == std::string::npos ? std::nullopt : parseUnsigned32(value.substr(colon + 1));
            if (!port || *port > 65535 || colon == 0)
            {
                error = "--listen takes ADDRESS:PORT, not \"" + value + "\"";
                return std::nullopt;
            }
            server.listenHost = value.substr(0, colon);
            server.listenPort = static_cast<std::uint16_t>(*port);
        }
        else if (name == "--database")
            server.databaseUrl = value;
        else if (name == "--scramble-key")
        {
            const std::optional<ScrambleKey> key = parseScrambleKey(value);
            if (!key)
            {
                error = "--scramble-key takes 16 hexadecimal digits";
                return std::nullopt;
            }
            server.scrambleKey = *key;
        }
        else if (name == "--known-build")
            command.knownBuildFiles.push_back(value);
        else if (name == "--current-version")
        {
            const std::optional<std::int64_t> version = positive(value, 1000000);
            if (!version)
            {
                error = "--current-version takes a whole number from 1";
                return std::nullopt;
            }
            server.currentVersion = static_cast<std::int32_t>(*version);
        }
        else if (name == "--client-site")
            server.clientSite = value;
        else if (name == "--maker-site")
            server.makerSite = value;
        else if (name == "--public-url")
            server.publicUrl = value;
        else if (name == "--workers")
        {
            const std::optional<std::int64_t> workers = positive(value, 1024);
            if (!workers)
            {
                error = "--workers takes a number from 1 to 1024";
                return std::nullopt;
            }
            server.workers = static_cast<unsigned>(*workers);
        }
        else if (name == "--email")
            command.email = value;
        else if (name == "--name")
            command.displayName = AccountRules::trimmedDisplayName(value);
        else if (name == "--count")
        {
            const std::optional<std::int64_t> count = positive(value, 100000);
            if (!count)
            {
                error = "--count takes a number from 1";
                return std::nullopt;
            }
            command.count = *count;
        }
    }
    if (command.server.databaseUrl.empty())
    {
        error = verb + " needs --database FILE or --database postgresql://...";
        return std::nullopt;
    }
    for (const std::string* url : {&command.server.clientSite, &command.server.makerSite})
        if (url->find_first_of(" \r\n\t") != std::string::npos)
        {
            error = "a site address must not contain white space";
            return std::nullopt;
        }
    if (command.kind == Command::Kind::AddUser)
    {
        if (!AccountRules::isEmailAddress(command.email))
        {
            error = "add-user needs --email with a plain e-mail address";
            return std::nullopt;
        }
        if (!AccountRules::isDisplayName(command.displayName))
        {
            error = "add-user needs --name with 2 to 24 visible characters";
            return std::nullopt;
        }
    }
    return command;
}

const char* usageText()
{
    return "usage: sandolin-scores serve --listen ADDRESS:PORT --database URL [--scramble-key HEX]\n"
           "                             [--known-build FILE]... [--current-version N] [--client-site URL]\n"
           "                             [--maker-site URL] [--public-url URL] [--workers N]\n"
           "       sandolin-scores add-user --database URL --email ADDRESS --name NAME   (password on stdin)\n"
           "       sandolin-scores top --database URL [--count N]\n"
           "       sandolin-scores outbox --database URL\n"
           "The score server of Sandolin: the game's score registrations and the pages it opens.\n"
           "  --listen ADDRESS:PORT  where to serve HTTP (port 0 picks a free one)\n"
           "  --database URL     an SQLite file path, or postgresql://USER@HOST:PORT/DATABASE\n"
           "  --scramble-key HEX the 16 hex digits of the form key the game uses (default: the game's own)\n"
           "  --known-build FILE a released program file; registrations from other builds are refused\n"
           "  --current-version N  the newest release; above 1, every reply announces it to the game\n"
           "  --client-site URL, --maker-site URL  where the game's buttons for the two sites lead\n"
           "  --public-url URL   this server's address as mails name it (default: the listening address)\n"
           "  --workers N        requests served at the same time (default 16)\n"
           "Exit codes: 0 done, 1 the database or the listening address cannot be used, 2 bad options.\n";
}
