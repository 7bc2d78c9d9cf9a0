/*
 * Turns a configuration file into ordinary command-line arguments. withConfigFile finds the option
 * that names the file, readFile loads it up to a size limit, and parseConfigText cuts it into
 * numbered entries. Each entry is then looked up in the table from commandOptions and spliced in
 * behind the verb. Values get no check here beyond control characters. A failing step returns
 * nothing and leaves its message in error, to which withConfigFile adds the path where it is
 * missing.
 */
#include "ConfigFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "CommandLine.h"

namespace
{
// Larger than any sensible configuration; a bigger file is a mistake, not a configuration.
constexpr std::size_t maximumFileSize = 1 << 20;

std::string trimmed(const std::string& text)
{
    // For "  a b " first is 2 and the last kept index is 4, so 4 - 2 + 1 = 3 characters remain: "a
    // b". Blanks inside the text stay.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isKey(const std::string& key)
{
    // The caller puts "--" before the key, so a key written with its dashes is refused here.
    if (key.empty() || key.front() == '-')
        return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

bool hasControlCharacter(const std::string& text)
{
    // Read as unsigned, since a signed char would make UTF-8 bytes negative and so smaller than
    // 0x20. A tab inside a value counts as a control character too.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

const CommandOption* optionNamed(const std::string& name)
{
    // The result points into the shared table, so the caller must not free it.
    for (const CommandOption& option : commandOptions())
        if (option.name == name)
            return &option;
    return nullptr;
}

bool takenBy(const CommandOption& option, Command::Kind kind)
{
    return std::find(option.for_.begin(), option.for_.end(), kind) != option.for_.end();
}

std::optional<std::string> readFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // The last, short read fails but still delivers bytes, hence the test of gcount: 5000 bytes
    // arrive as 4096, then 904, then 0, which ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Checked after each piece, so an endless source is given up soon after the limit.
        if (text.size() > maximumFileSize)
        {
            error = "the configuration file " + path + " is larger than 1 MiB";
            return std::nullopt;
        }
    }
    // Reaching the end also sets the fail bit; only the bad bit tells of a real read error.
    if (file.bad())
    {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    return text;
}
}

std::optional<std::vector<ConfigEntry>> parseConfigText(const std::string& text, std::string& error)
{
    std::vector<ConfigEntry> entries;
    // A byte order mark, as some editors write one, is no part of the first line.
    std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    // Skipped lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // getline leaves the '\r' of a Windows line ending, which would otherwise be refused as a
        // control character in the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Only the first '=' separates: "key = a=b" gives the value "a=b". An empty value passes.
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos)
        {
            error = where + "\"key = value\" expected";
            return std::nullopt;
        }
        ConfigEntry entry{trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)), number};
        if (!isKey(entry.key))
        {
            error = where + "a key is a lower-case option name such as listen";
            return std::nullopt;
        }
        if (hasControlCharacter(entry.value))
        {
            error = where + "the value holds a control character";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<std::string>> withConfigFile(const std::vector<std::string>& arguments, std::string& error)
{
    std::optional<std::size_t> at;
    // Starts behind the verb. An empty argument list leaves at unset and returns below, so
    // arguments[0] exists further down.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i] == "--config")
        {
            if (at)
            {
                error = "--config may be given once";
                return std::nullopt;
            }
            at = i;
        }
    if (!at)
        return arguments;
    if (*at + 1 >= arguments.size())
    {
        error = "--config needs a value";
        return std::nullopt;
    }
    const std::string& path = arguments[*at + 1];
    const std::optional<std::string> text = readFile(path, error);
    if (!text)
        return std::nullopt;
    const std::optional<std::vector<ConfigEntry>> entries = parseConfigText(*text, error);
    if (!entries)
    {
        error = path + ": " + error;
        return std::nullopt;
    }
    const std::string& verb = arguments[0];
    // With an unknown verb the file is still checked, but none of its options are added.
    const std::optional<Command::Kind> kind = commandOfVerb(verb);
    std::vector<std::string> result{verb};
    std::set<std::string> given;
    for (const ConfigEntry& entry : *entries)
    {
        const std::string where = path + ": line " + std::to_string(entry.line) + ": ";
        const CommandOption* option = optionNamed("--" + entry.key);
        if (!option)
        {
            error = where + "unknown key \"" + entry.key + "\"";
            return std::nullopt;
        }
        // Names are recorded before the command is considered, so a repeated key is an error even
        // when this command doesn't take it.
        if (!given.insert(entry.key).second && !option->repeatable)
        {
            error = where + "the key \"" + entry.key + "\" is given twice";
            return std::nullopt;
        }
        if (kind && takenBy(*option, *kind))
        {
            result.push_back(option->name);
            result.push_back(entry.value);
        }
    }
    // If the file says "listen = A" and serve takes that option, "serve --config f --listen B"
    // becomes "serve --listen A --listen B".
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (i != *at && i != *at + 1)
            result.push_back(arguments[i]);
    return result;
}
