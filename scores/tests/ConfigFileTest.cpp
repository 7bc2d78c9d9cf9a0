/*
 * Tests the path from a configuration file to a parsed command. The text is split into entries
 * with their line numbers, withConfigFile turns the entries into arguments beside those typed, and
 * parseCommandLine reads the result as if all had been typed. The first test stops at the entries,
 * the fixture goes through both later steps with files in a temporary folder, and the last test
 * takes the shipped file and compares its keys with the usage text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "CommandLine.h"
#include "ConfigFile.h"

namespace
{
struct TextCase
{
    const char* name;
    std::string text;
    std::vector<std::string> entries; // "key=value@line"; empty with an error expected
    // Null when the text must be accepted, otherwise the exact message.
    const char* error;
};

// Puts key, value and line into one string, so that whole lists can be compared and a mismatch
// prints readably.
std::vector<std::string> flattened(const std::vector<ConfigEntry>& entries)
{
    std::vector<std::string> result;
    for (const ConfigEntry& entry : entries)
        result.push_back(entry.key + "=" + entry.value + "@" + std::to_string(entry.line));
    return result;
}

TEST(ConfigFile, ReadsKeyValueLinesAndRejectsAnythingElse)
{
    const std::vector<TextCase> cases = {
        {"empty", "", {}, nullptr},
        {"comments, blanks, spaces",
         "# a comment\n\n  listen =  127.0.0.1:80 \n\t# another\nworkers=4",
         {"listen=127.0.0.1:80@3", "workers=4@5"},
         nullptr},
        {"CRLF and a byte order mark",
         "\xEF\xBB\xBFlisten = a:1\r\ndatabase = x.db\r\n",
         {"listen=a:1@1", "database=x.db@2"},
         nullptr},
        {"a value with '=' and '#'", "public-url = http://h/?a=b#c\n", {"public-url=http://h/?a=b#c@1"}, nullptr},
        {"an empty value", "public-url =\n", {"public-url=@1"}, nullptr},
        {"a repeated key", "known-build = a\nknown-build = b\n", {"known-build=a@1", "known-build=b@2"}, nullptr},
        {"no equals sign", "listen 127.0.0.1:80\n", {}, "line 1: \"key = value\" expected"},
        {"an upper-case key", "\nListen = x\n", {}, "line 2: a key is a lower-case option name such as listen"},
        {"a key with dashes", "--listen = x\n", {}, "line 1: a key is a lower-case option name such as listen"},
        {"no key", "= x\n", {}, "line 1: a key is a lower-case option name such as listen"},
        {"a control character",
         "name = a\x01"
         "b\n",
         {},
         "line 1: the value holds a control character"},
    };
    for (const TextCase& test : cases)
    {
        std::string error;
        const std::optional<std::vector<ConfigEntry>> entries = parseConfigText(test.text, error);
        if (test.error)
        {
            EXPECT_FALSE(entries) << test.name;
            EXPECT_EQ(error, test.error) << test.name;
        }
        else
        {
            ASSERT_TRUE(entries) << test.name << ": " << error;
            EXPECT_EQ(flattened(*entries), test.entries) << test.name;
        }
    }
}

// A temporary folder of one test, removed with it.
class TestFolder
{
public:
    TestFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "sandolin-config-XXXXXX").string();
        // mkdtemp replaces the X's in place and creates the folder. If it fails, the member stays
        // empty.
        if (mkdtemp(name.data()) != nullptr)
            folder = name;
    }
    ~TestFolder()
    {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

class ConfigFileOnCommandLine : public testing::Test
{
protected:
    std::string write(const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Each call replaces the previous text.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::optional<Command> parsed(const std::vector<std::string>& arguments)
    {
        // Either step may refuse. Both write their reason to the same member, which the tests read
        // afterwards.
        const std::optional<std::vector<std::string>> expanded = withConfigFile(arguments, error);
        return expanded ? parseCommandLine(*expanded, error) : std::nullopt;
    }
    TestFolder folder;
    // Built from folder, so it must be declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path path = folder.path() / "sandolin-scores.conf";
    std::string error;
};

TEST_F(ConfigFileOnCommandLine, FileGivesOptionsAndTheCommandLineWins)
{
    const std::string file = write("listen = 127.0.0.1:9000\ndatabase = from-file.db\nworkers = 3\n"
                                   "known-build = a.exe\nknown-build = b.exe\ncount = 7\n");
    std::optional<Command> command =
        parsed({"serve", "--listen", "127.0.0.1:0", "--config", file, "--known-build", "c.exe"});
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->server.listenPort, 0);
    EXPECT_EQ(command->server.databaseUrl, "from-file.db");
    EXPECT_EQ(command->server.workers, 3u);
    EXPECT_EQ(command->knownBuildFiles, (std::vector<std::string>{"a.exe", "b.exe", "c.exe"}));

    // The operator's commands take the keys of their own options from the server's file.
    command = parsed({"top", "--config", file});
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->kind, Command::Kind::Top);
    EXPECT_EQ(command->server.databaseUrl, "from-file.db");
    EXPECT_EQ(command->count, 7);

    // Without --config the arguments pass unchanged.
    const std::vector<std::string> plain{"outbox", "--database", "x.db"};
    EXPECT_EQ(withConfigFile(plain, error), plain);
}

TEST_F(ConfigFileOnCommandLine, BadFilesAndValuesAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> extra;
        std::string error; // "FILE" stands for the file's path
    };
    // Faults of the file itself are reported with its path and line. A bad value is found only
    // later, by the parser of the command line, so its message names the option instead. The
    // workers key may stand once, unlike known-build in the test above.
    const std::vector<Case> cases = {
        {"an unknown key", "database = x.db\nlisen = 127.0.0.1:80\n", {}, "FILE: line 2: unknown key \"lisen\""},
        {"config in the file", "config = other.conf\n", {}, "FILE: line 1: unknown key \"config\""},
        {"a help key", "help = yes\n", {}, "FILE: line 1: unknown key \"help\""},
        {"a malformed line", "database\n", {}, "FILE: line 1: \"key = value\" expected"},
        {"a bad value, checked as on the command line",
         "database = x.db\nworkers = 0\n",
         {},
         "--workers takes a number from 1 to 1024"},
        {"a key given twice",
         "database = x.db\nworkers = 2\nworkers = 3\n",
         {},
         "FILE: line 3: the key \"workers\" is given twice"},
        {"--config twice", "database = x.db\n", {"--config", "FILE"}, "--config may be given once"},
    };
    for (const Case& test : cases)
    {
        const std::string file = write(test.text);
        std::vector<std::string> arguments{"serve", "--config", file};
        for (const std::string& extra : test.extra)
            arguments.push_back(extra == "FILE" ? file : extra);
        EXPECT_FALSE(parsed(arguments)) << test.name;
        // The path changes with each run, so it is put in for the placeholder before the messages
        // are compared.
        EXPECT_EQ(error, std::regex_replace(test.error, std::regex("FILE"), file)) << test.name;
    }
    EXPECT_FALSE(parsed({"serve", "--config", (folder.path() / "missing.conf").string()}));
    EXPECT_EQ(error, "cannot read the configuration file " + (folder.path() / "missing.conf").string());
    // Here the option is the last word, with nothing after it to take as the path.
    EXPECT_FALSE(parsed({"serve", "--config"}));
    EXPECT_EQ(error, "--config needs a value");
}

// The file that the Debian package installs in /etc/sandolin-scores is a valid configuration of
// the server and names every option of every command, commented out where the default holds.
TEST(ConfigFile, ShippedFileIsValidAndHasAKeyForEveryOption)
{
    const std::string path = SANDOLIN_SCORES_DEFAULT_CONFIG;
    std::string error;
    const std::optional<std::vector<std::string>> arguments = withConfigFile({"serve", "--config", path}, error);
    ASSERT_TRUE(arguments) << error;
    const std::optional<Command> command = parseCommandLine(*arguments, error);
    ASSERT_TRUE(command) << error;
    // No --database is passed, so this value has to come from the file.
    EXPECT_EQ(command->server.databaseUrl, "/var/lib/sandolin-scores/scores.db");

    std::ifstream file(path);
    std::set<std::string> keys;
    // Takes a key whether it is active or commented out: "workers = 4", "#workers = 4" and "#
    // workers = 4" all give "workers". Prose comments without " =" after their first word do not
    // match.
    const std::regex keyLine("^#? ?([a-z0-9-]+) =.*");
    std::smatch match;
    for (std::string line; std::getline(file, line);)
        if (std::regex_match(line, match, keyLine))
            keys.insert(match[1]);
    const std::string usage = usageText();
    // The usage text serves as the list of options, so a new option shown there fails this test
    // until the shipped file has a key for it.
    const std::regex option("--([a-z][a-z0-9-]*)");
    int options = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[1];
        // describe-build's --game-version describes a file; no server reads it from a configuration.
        if (name == "config" || name == "help" || name == "game-version")
            continue;
        ++options;
        EXPECT_TRUE(keys.count(name)) << "the shipped configuration has no key " << name;
    }
    // Guards against passing on nothing: if the pattern stopped matching the usage text, the loop
    // would check no option at all. An option that the text mentions twice is counted twice.
    EXPECT_GE(options, 12);
}
}
