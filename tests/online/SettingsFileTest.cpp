/*
 * Checks the settings file in two layers. SettingsFile turns values into lines of name, type and
 * value, separated by tabs, and back; SettingsFileBackend maps a registry-style path to such a
 * file below a root directory and reads and writes it through keys. A line that cannot be read
 * travels beside the values as an unread line, so that a later write can put it back. The backend
 * tests use real files in a temporary directory and change them behind the open key to imitate
 * damage from outside.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TemporaryDirectory.h"
#include "online/SettingsFile.h"
#include "online/SettingsFileBackend.h"

namespace
{
const char* const settingsPath = "SOFTWARE\\brimlo\\Sandolin";

// Opened in binary, so that line ends and control bytes are compared as they stand on disk.
std::string contentsOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites the file directly, past the backend, as another program or the user would.
void replaceContents(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(SettingsFileFormat, KeepsEveryTypeAndAwkwardBytes)
{
    SettingsValues values;
    // The largest number 32 bits can hold.
    values["language"] = SettingsValue::ofNumber(4294967295u);
    // Holds the bytes that the format itself uses, backslash, tab and line feed, besides a
    // carriage return, control bytes and a lone E9, which is not valid UTF-8.
    values["lastLogin"] = SettingsValue::ofString("a\\b\tc\nd\re\x01\x7F f\xE9");
    values["empty"] = SettingsValue::ofString("");
    // The length is given because the first byte is zero, at which a plain literal would end.
    values["ID"] = SettingsValue::ofBinary(std::string("\x00\xFF\x10\n", 4));
    // A tab in a name would otherwise be taken for the end of the name, so names need escapes as
    // much as values do.
    values["odd\tname\\"] = SettingsValue::ofNumber(7);

    const std::string text = SettingsFile::format(values);
    // The carriage return in lastLogin must be written as an escape: a raw one before a line feed
    // could be taken for part of the line end.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::optional<SettingsFile::Contents> parsed = SettingsFile::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->values, values);
    EXPECT_TRUE(parsed->unreadLines.empty());
}

TEST(SettingsFileFormat, SkipsEachLineItCannotReadAndKeepsItAsItStands)
{
    const std::string head = "sandolin-settings 1\n";
    const std::string good = "language\tnumber\t1\n";
    // Each text differs from a readable line in one respect. 4294967296 is one more than 32 bits
    // hold, ABC has an odd number of hex digits, and a name given again loses to its first line.
    const struct
    {
        const char* what;
        std::string bad;
    } damaged[] = {
        {"other first line", "sandolin-settings 2\n"},
        {"missing type", "language\t1\n"},
        {"spaces for tabs", "time number 5\n"},
        {"unknown type", "language\tfloat\t1\n"},
        {"number too large", "time\tnumber\t4294967296\n"},
        {"number with sign", "time\tnumber\t-1\n"},
        {"empty number", "time\tnumber\t\n"},
        {"odd binary", "ID\tbinary\tABC\n"},
        {"bad hex", "ID\tbinary\tZZ\n"},
        {"unknown escape", "lastLogin\tstring\ta\\qb\n"},
        {"cut escape", "lastLogin\tstring\ta\\x4\n"},
        {"raw control byte", "lastLogin\tstring\ta\x01"
                             "b\n"},
        {"name given again", "language\tnumber\t2\n"},
        {"empty name", "\tnumber\t1\n"},
        {"bad line without the final line feed", "time\tnumber\tx"},
    };
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.what);
        // An unknown first line has to stand where the header would be; the other damaged lines
        // follow a good one.
        const std::string text =
            file.what == std::string("other first line") ? file.bad + good : head + good + file.bad;
        const std::optional<SettingsFile::Contents> contents = SettingsFile::parse(text);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->values, (SettingsValues{{"language", SettingsValue::ofNumber(1)}}));
        // An unread line is kept with its line feed, or without one if it had none, which makes
        // the exact comparison below possible.
        EXPECT_EQ(contents->unreadLines, std::vector<std::string>{file.bad});
        // Writing adds the known header and puts the unread lines after the values, so even the
        // odd first line ends up last.
        EXPECT_EQ(SettingsFile::format(contents->values, contents->unreadLines), head + good + file.bad);
    }
    // The value alone is as long as the limit, so header and name take the text over it. The
    // result is then no contents at all, which differs from the empty contents that an empty text
    // gives.
    EXPECT_FALSE(SettingsFile::parse(head + "x\tstring\t" + std::string(SettingsFile::maximumSize, 'a') + "\n"))
        << "too large to be a settings file";
    EXPECT_TRUE(SettingsFile::parse("")->values.empty());
}

// A file written by hand or carried over from another system: its last line may lack the line
// feed and its lines may end in CR LF. Every value is read, and nothing is left unread.
TEST(SettingsFileFormat, ReadsALastLineWithoutItsLineFeedAndCrLfLines)
{
    // The four texts hold the same two values in differing order and must give equal results. The
    // last has no header line, which does not count as damage.
    const struct
    {
        const char* what;
        std::string text;
    } files[] = {
        {"no final line feed", "sandolin-settings 1\nlastLogin\tstring\tann@x.example\nlanguage\tnumber\t2"},
        {"CR LF", "sandolin-settings 1\r\nlastLogin\tstring\tann@x.example\r\nlanguage\tnumber\t2\r\n"},
        {"CR LF, no final line end", "sandolin-settings 1\r\nlastLogin\tstring\tann@x.example\r\nlanguage\tnumber\t2"},
        {"no header", "language\tnumber\t2\r\nlastLogin\tstring\tann@x.example"},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.what);
        const std::optional<SettingsFile::Contents> contents = SettingsFile::parse(file.text);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->values, (SettingsValues{{"language", SettingsValue::ofNumber(2)},
                                                    {"lastLogin", SettingsValue::ofString("ann@x.example")}}));
        EXPECT_TRUE(contents->unreadLines.empty());
    }
}

// The file the program found in use: the language, the user, a server, the play time, and one
// damaged line wherever it may stand. Every good value is read, and a write keeps the damaged
// line byte for byte.
TEST(SettingsFileBackend, ADamagedLineCostsOnlyItselfAndTheNextWriteKeepsIt)
{
    const std::string head = "sandolin-settings 1\n";
    const std::vector<std::string> lines{
        "language\tnumber\t2\n",
        "lastLogin\tstring\tanna@example.org\n",
        "scoreServerHost\tstring\tscores.example.org\n",
        "time\tnumber\t500000\n",
    };
    // Spaces stand where the tabs should be, so this line cannot be split into its fields.
    const std::string spaced = "makerWebHost string www.example.org\n";
    const struct
    {
        const char* what;
        std::string text;
        std::string kept;
        // The value the damage takes away, if any.
        const char* lost;
    } damaged[] = {
        {"bad line first", head + spaced + lines[0] + lines[1] + lines[2] + lines[3], spaced, nullptr},
        {"bad line in the middle", head + lines[0] + lines[1] + spaced + lines[2] + lines[3], spaced, nullptr},
        {"bad line last", head + lines[0] + lines[1] + lines[2] + lines[3] + spaced, spaced, nullptr},
        {"name given twice", head + lines[0] + lines[1] + lines[2] + lines[3] + "language\tnumber\t1\n",
         "language\tnumber\t1\n", nullptr},
        {"number that is none", head + lines[0] + lines[1] + lines[2] + "time\tnumber\tlots\n", "time\tnumber\tlots\n",
         "time"},
    };
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.what);
        TemporaryDirectory root;
        SettingsFileBackend backend(root.path);
        // The key is opened before the file is replaced, so the reads below must take their values
        // from the file as it stands then, not from a copy made on opening.
        std::unique_ptr<SettingsKey> key = backend.openKey(settingsPath, "REG_DWORD");
        ASSERT_TRUE(key);
        replaceContents(backend.fileOfKey(settingsPath), file.text);
        // Started before the first read, which may be the one that reports the damage.
        testing::internal::CaptureStderr();
        EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(2));
        EXPECT_EQ(key->read("lastLogin"), SettingsValue::ofString("anna@example.org"));
        EXPECT_EQ(key->read("scoreServerHost"), SettingsValue::ofString("scores.example.org"));
        if (file.lost == nullptr)
            EXPECT_EQ(key->read("time"), SettingsValue::ofNumber(500000));
        else
            EXPECT_FALSE(key->read(file.lost));
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("cannot be read"), std::string::npos) << told;
        // The first line feed is also the last character, so the four reads together gave one line
        // of warning.
        EXPECT_EQ(told.find('\n'), told.size() - 1) << "said once: " << told;

        // In the last case this stores a good value for a name whose damaged line is still kept.
        // The file then holds both, and the read below must find the new one.
        EXPECT_TRUE(key->write("time", SettingsValue::ofNumber(600000)));
        const std::string written = contentsOf(backend.fileOfKey(settingsPath));
        // Wherever the damaged line stood before, it is now at the end of the file, after the
        // values.
        EXPECT_EQ(written.substr(written.size() - file.kept.size()), file.kept) << written;
        EXPECT_EQ(key->read("time"), SettingsValue::ofNumber(600000));
        EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(2));
        EXPECT_EQ(key->read("scoreServerHost"), SettingsValue::ofString("scores.example.org"));
    }
}

TEST(SettingsFileBackend, AFileTooLargeToBeTheProgramsIsLeftAlone)
{
    TemporaryDirectory root;
    SettingsFileBackend backend(root.path);
    std::unique_ptr<SettingsKey> key = backend.openKey(settingsPath, "REG_DWORD");
    ASSERT_TRUE(key);
    // One byte over the limit is enough for the file to be refused.
    const std::string large = std::string(SettingsFile::maximumSize + 1, 'a');
    replaceContents(backend.fileOfKey(settingsPath), large);
    EXPECT_FALSE(key->read("language"));
    // The write must fail too: it could only save the new value by throwing away contents it has
    // not read.
    EXPECT_FALSE(key->write("time", SettingsValue::ofNumber(99)));
    EXPECT_EQ(contentsOf(backend.fileOfKey(settingsPath)), large);
}

TEST(SettingsFileBackend, KeysAreFilesBelowTheRoot)
{
    TemporaryDirectory root;
    SettingsFileBackend backend(root.path);
    // The leading SOFTWARE is dropped, each further part becomes a directory, and the values lie
    // in a file named "values" in the last one.
    EXPECT_EQ(backend.fileOfKey(settingsPath), root.path / "brimlo" / "Sandolin" / "values");
    EXPECT_EQ(backend.fileOfKey("SOFTWARE\\brim-lo\\ComputerID"), root.path / "brim-lo" / "ComputerID" / "values");
    // Refused are a path with nothing after SOFTWARE, a part that climbs upwards, an empty part
    // and a part with a slash of its own. Each of them gives an empty file path and no key.
    for (const char* bad : {"", "SOFTWARE", "SOFTWARE\\..\\x", "SOFTWARE\\a\\\\b", "SOFTWARE\\a/b"})
    {
        EXPECT_TRUE(backend.fileOfKey(bad).empty()) << bad;
        EXPECT_EQ(backend.openKey(bad, "REG_DWORD"), nullptr) << bad;
    }
}

TEST(SettingsFileBackend, ValuesPersistAcrossRunsAndWritesLeaveNoTemporaryFile)
{
    TemporaryDirectory root;
    {
        // Key and backend are gone at the end of this block, so the second run can have its values
        // only from the disk.
        SettingsFileBackend firstRun(root.path);
        std::unique_ptr<SettingsKey> key = firstRun.openKey(settingsPath, "REG_DWORD");
        ASSERT_TRUE(key);
        EXPECT_FALSE(key->read("language"));
        EXPECT_TRUE(key->write("language", SettingsValue::ofNumber(2)));
        EXPECT_TRUE(key->write("lastLogin", SettingsValue::ofString("anna@example.org")));
        // Writes the same name a second time; the later value must replace the first one and leave
        // lastLogin as it is.
        EXPECT_TRUE(key->write("language", SettingsValue::ofNumber(1)));
    }
    SettingsFileBackend secondRun(root.path);
    std::unique_ptr<SettingsKey> key = secondRun.openKey(settingsPath, "REG_DWORD");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(1));
    EXPECT_EQ(key->read("lastLogin"), SettingsValue::ofString("anna@example.org"));

    const std::filesystem::path directory = root.path / "brimlo" / "Sandolin";
    // The one entry is the values file itself, so three writes have left nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
}

TEST(SettingsFileBackend, UnusableRootOpensNoKey)
{
    TemporaryDirectory root;
    // A plain file stands where the root should be, so no directory can be made below it. An empty
    // root is refused as well.
    replaceContents(root.path / "file", "not a directory");
    EXPECT_EQ(SettingsFileBackend(root.path / "file").openKey(settingsPath, "REG_DWORD"), nullptr);
    EXPECT_EQ(SettingsFileBackend({}).openKey(settingsPath, "REG_DWORD"), nullptr);
}

// The file holds the player's e-mail address: a new one is readable by its owner alone, one the
// user gave another mode keeps it, and one that is a link stays a link, its target rewritten.
TEST(SettingsFileBackend, AWriteKeepsTheFilesModeAndWritesThroughALink)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps the settings in the registry; its files have no such modes or links";
#endif
    using std::filesystem::perms;
    TemporaryDirectory root;
    SettingsFileBackend backend(root.path);
    std::unique_ptr<SettingsKey> key = backend.openKey(settingsPath, "REG_DWORD");
    ASSERT_TRUE(key);
    const std::filesystem::path file = backend.fileOfKey(settingsPath);
    // Masks out all but the read, write and execute bits, so that other mode bits cannot upset the
    // comparisons.
    const perms everyone = perms::owner_all | perms::group_all | perms::others_all;

    ASSERT_TRUE(key->write("lastLogin", SettingsValue::ofString("ann@x.example")));
    EXPECT_EQ(std::filesystem::status(file).permissions() & everyone, perms::owner_read | perms::owner_write);

    const perms chosen = perms::owner_read | perms::owner_write | perms::group_read;
    // Adds reading for the group, a mode that differs from that of a new file, so the next write
    // shows whether it is kept.
    std::filesystem::permissions(file, chosen);
    ASSERT_TRUE(key->write("language", SettingsValue::ofNumber(1)));
    EXPECT_EQ(std::filesystem::status(file).permissions() & everyone, chosen);

    const std::filesystem::path kept = root.path / "dotfiles" / "sandolin-values";
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::rename(file, kept);
    // The target of a relative link is resolved from the directory that holds the link, so the
    // path is worked out from there and not from the current directory.
    std::filesystem::create_symlink(std::filesystem::relative(kept, file.parent_path()), file);
    ASSERT_TRUE(key->write("time", SettingsValue::ofNumber(42)));
    // Had the write put a new file in place of the path itself, this would now be a plain file and
    // the target would have kept its old contents.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::status(kept).permissions() & everyone, chosen);
    const std::optional<SettingsFile::Contents> target = SettingsFile::parse(contentsOf(kept));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->values.at("time"), SettingsValue::ofNumber(42));
    // The e-mail address comes from the first write, before the file was moved, so the write
    // through the link read the old values before adding its own.
    EXPECT_EQ(target->values.at("lastLogin"), SettingsValue::ofString("ann@x.example"));
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(1));
    // The target's directory is checked, since the file that is rewritten lies there and not
    // beside the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1)
        << "no temporary file is left beside the target";
}
}
