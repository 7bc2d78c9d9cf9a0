// The Win32 platform layer's own rules, run under wine: registry values of the wrong form, the
// older keys under HKEY_LOCAL_MACHINE, an internet library that cannot be loaded, text conversion.

#include <gtest/gtest.h>

#include <windows.h>

#include "backends/win32/Win32InternetLibrary.h"
#include "backends/win32/Win32Registry.h"
#include "backends/win32/Win32Text.h"

namespace
{
const char* const testKeyPath = "SOFTWARE\\brimlo\\Sandolin test keys";

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { removeKeys(); }
    void TearDown() override { removeKeys(); }

    static void removeKeys()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, testKeyPath);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, testKeyPath);
    }

    static void store(HKEY root, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, testKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    Win32Registry registry;
};

TEST_F(RegistryTest, ValuesOfTheProgramsFormsRoundTripUnderTheUsersKey)
{
    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    const SettingsValue values[] = {
        SettingsValue::ofNumber(0xFFFFFED8u),
        SettingsValue::ofString("anna@example.org"),
        SettingsValue::ofBinary(std::string("\x00\x01\xFE\xFF" "abcdefghijkl", 16)),
    };
    const char* names[] = {"time", "lastLogin", "ID"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(key->write(names[i], values[i])) << names[i];
        EXPECT_EQ(key->read(names[i]), values[i]) << names[i];
    }
    HKEY user = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, testKeyPath, 0, KEY_QUERY_VALUE, &user), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(user, "time", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(RegQueryValueExA(user, "lastLogin", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    RegCloseKey(user);
}

TEST_F(RegistryTest, ValuesOfAnotherTypeOrSizeReadAsAbsent)
{
    const std::uint64_t wide = 7;
    const std::uint16_t narrow = 7;
    store(HKEY_CURRENT_USER, "quad", REG_QWORD, &wide, sizeof wide);
    store(HKEY_CURRENT_USER, "short", REG_DWORD, &narrow, sizeof narrow);
    store(HKEY_CURRENT_USER, "expand", REG_EXPAND_SZ, "%TEMP%", 7);
    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    for (const char* name : {"quad", "short", "expand", "missing"})
        EXPECT_FALSE(key->read(name).has_value()) << name;
}

TEST_F(RegistryTest, AValueMissingForTheUserIsReadFromTheEarlierMachineKey)
{
    const DWORD earlierLanguage = 2;
    const DWORD userTime = 5;
    const DWORD earlierTime = 9;
    store(HKEY_LOCAL_MACHINE, "language", REG_DWORD, &earlierLanguage, sizeof earlierLanguage);
    store(HKEY_LOCAL_MACHINE, "time", REG_DWORD, &earlierTime, sizeof earlierTime);
    store(HKEY_CURRENT_USER, "time", REG_DWORD, &userTime, sizeof userTime);
    const std::uint64_t unreadable = 1;
    store(HKEY_LOCAL_MACHINE, "lastLogin", REG_SZ, "older@example.org", 18);
    store(HKEY_CURRENT_USER, "lastLogin", REG_QWORD, &unreadable, sizeof unreadable);

    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(2));
    EXPECT_EQ(key->read("time"), SettingsValue::ofNumber(5)) << "the user's own value comes first";
    EXPECT_FALSE(key->read("lastLogin").has_value()) << "an unreadable value of the user's is not replaced";

    ASSERT_TRUE(key->write("language", SettingsValue::ofNumber(1)));
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(1));
    HKEY machine = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, testKeyPath, 0, KEY_QUERY_VALUE, &machine), ERROR_SUCCESS);
    DWORD stored = 0;
    DWORD size = sizeof stored;
    EXPECT_EQ(RegQueryValueExA(machine, "language", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored, 2u) << "writes go to the user's key only";
    RegCloseKey(machine);
}

TEST(Win32InternetLibrary, ALibraryThatCannotBeLoadedOrLacksAFunctionIsReported)
{
    InternetLibraryMissing missing;
    Win32InternetLibrary absent("sandolin-no-such-library");
    EXPECT_FALSE(absent.load(missing));
    EXPECT_EQ(missing.library, "WinInet.dll");
    EXPECT_TRUE(missing.function.empty());
    EXPECT_FALSE(absent.load(missing)) << "a failed load is tried again and fails again";

    Win32InternetLibrary lacking("kernel32");
    EXPECT_FALSE(lacking.load(missing));
    EXPECT_EQ(missing.library, "WinInet.dll");
    EXPECT_EQ(missing.function, "InternetOpenA");

    Win32InternetLibrary system;
    EXPECT_TRUE(system.load(missing));
    EXPECT_TRUE(system.load(missing));
}

TEST(Win32Text, Windows1252TextsBecomeUtf16AndBack)
{
    EXPECT_EQ(widenText("R\xE9sultat \xE0 Stra\xDF" "e \x80"), L"R\u00E9sultat \u00E0 Stra\u00DFe \u20AC");
    EXPECT_EQ(narrowText(std::wstring(L"R\u00E9sultat \u20AC")), "R\xE9sultat \x80");
    EXPECT_EQ(narrowText(std::wstring(L"\u0416a")), "?a") << "a character Windows-1252 lacks";
    EXPECT_EQ(widenText(""), L"");
    EXPECT_EQ(narrowText(std::wstring()), "");
}
}
