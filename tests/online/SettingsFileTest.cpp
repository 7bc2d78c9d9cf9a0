#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TemporaryDirectory.h"
#include "online/SettingsFile.h"
#include "online/SettingsFileBackend.h"

namespace
{
const char* const settingsPath = "SOFTWARE\\brimlo\\Sandolin";

std::string contentsOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void replaceContents(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(SettingsFileFormat, KeepsEveryTypeAndAwkwardBytes)
{
    SettingsValues values;
    values["language"] = SettingsValue::ofNumber(4294967295u);
    values["lastLogin"] = SettingsValue::ofString("a\\b\tc\nd\re\x01\x7F f\xE9");
    values["empty"] = SettingsValue::ofString("");
    values["ID"] = SettingsValue::ofBinary(std::string("\x00\xFF\x10\n", 4));
    values["odd\tname\\"] = SettingsValue::ofNumber(7);

    const std::string text = SettingsFile::format(values);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::optional<SettingsValues> parsed = SettingsFile::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, values);
}

TEST(SettingsFileFormat, RejectsDamagedFiles)
{
    const std::string head = "sandolin-settings 1\n";
    const struct
    {
        const char* what;
        std::string text;
    } damaged[] = {
        {"empty file", ""},
        {"other first line", "sandolin-settings 2\nlanguage\tnumber\t1\n"},
        {"cut before the final line feed", head + "language\tnumber\t1"},
        {"missing type", head + "language\t1\n"},
        {"unknown type", head + "language\tfloat\t1\n"},
        {"number too large", head + "time\tnumber\t4294967296\n"},
        {"number with sign", head + "time\tnumber\t-1\n"},
        {"empty number", head + "time\tnumber\t\n"},
        {"odd binary", head + "ID\tbinary\tABC\n"},
        {"bad hex", head + "ID\tbinary\tZZ\n"},
        {"unknown escape", head + "lastLogin\tstring\ta\\qb\n"},
        {"cut escape", head + "lastLogin\tstring\ta\\x4\n"},
        {"raw control byte", head + "lastLogin\tstring\ta\x01" "b\n"},
        {"name twice", head + "time\tnumber\t1\ntime\tnumber\t2\n"},
        {"empty name", head + "\tnumber\t1\n"},
        {"too large", head + "x\tstring\t" + std::string(SettingsFile::maximumSize, 'a') + "\n"},
    };
    for (const auto& file : damaged)
    {
        EXPECT_FALSE(SettingsFile::parse(file.text)) << file.what;
    }
}

TEST(SettingsFileBackend, KeysAreFilesBelowTheRoot)
{
    TemporaryDirectory root;
    SettingsFileBackend backend(root.path);
    EXPECT_EQ(backend.fileOfKey(settingsPath), root.path / "brimlo" / "Sandolin" / "values");
    EXPECT_EQ(backend.fileOfKey("SOFTWARE\\brim-lo\\ComputerID"), root.path / "brim-lo" / "ComputerID" / "values");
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
        SettingsFileBackend firstRun(root.path);
        std::unique_ptr<SettingsKey> key = firstRun.openKey(settingsPath, "REG_DWORD");
        ASSERT_TRUE(key);
        EXPECT_FALSE(key->read("language"));
        EXPECT_TRUE(key->write("language", SettingsValue::ofNumber(2)));
        EXPECT_TRUE(key->write("lastLogin", SettingsValue::ofString("anna@example.org")));
        EXPECT_TRUE(key->write("language", SettingsValue::ofNumber(1)));
    }
    SettingsFileBackend secondRun(root.path);
    std::unique_ptr<SettingsKey> key = secondRun.openKey(settingsPath, "REG_DWORD");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(1));
    EXPECT_EQ(key->read("lastLogin"), SettingsValue::ofString("anna@example.org"));

    const std::filesystem::path directory = root.path / "brimlo" / "Sandolin";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
}

TEST(SettingsFileBackend, DamagedFileReadsAsEmptyAndTheNextWriteReplacesIt)
{
    TemporaryDirectory root;
    SettingsFileBackend backend(root.path);
    std::unique_ptr<SettingsKey> key = backend.openKey(settingsPath, "REG_DWORD");
    ASSERT_TRUE(key);
    key->write("language", SettingsValue::ofNumber(2));
    const std::filesystem::path file = backend.fileOfKey(settingsPath);
    replaceContents(file, contentsOf(file).substr(0, 25));

    EXPECT_FALSE(key->read("language"));
    EXPECT_TRUE(key->write("time", SettingsValue::ofNumber(99)));
    EXPECT_EQ(key->read("time"), SettingsValue::ofNumber(99));
    EXPECT_FALSE(key->read("language"));
    EXPECT_TRUE(SettingsFile::parse(contentsOf(file)));
}

TEST(SettingsFileBackend, UnusableRootOpensNoKey)
{
    TemporaryDirectory root;
    replaceContents(root.path / "file", "not a directory");
    EXPECT_EQ(SettingsFileBackend(root.path / "file").openKey(settingsPath, "REG_DWORD"), nullptr);
    EXPECT_EQ(SettingsFileBackend({}).openKey(settingsPath, "REG_DWORD"), nullptr);
}
}
