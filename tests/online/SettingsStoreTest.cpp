/*
 * Checks that a settings store keeps numbers and strings under its key and gives a default for
 * what it cannot read: 0 for a number, a null pointer for a string. The store works through the
 * installed headless backend, so the service has to be in place before a test opens the key.
 * Stores in one test share that backend, which lets a second store play the next run.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessSettings.h"
#include "online/SettingsStore.h"
#include "platform/Service.h"

namespace
{
const char* const settingsPath = "SOFTWARE\\brimlo\\Sandolin";

class SettingsStoreTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the backend outlives both its
    // installation and the store.
    HeadlessSettings settings;
    ScopedService<SettingsBackend> installed{settings};
    SettingsStore store;
};

TEST_F(SettingsStoreTest, FirstRunReadsDefaultsAndCreatesTheKey)
{
    ASSERT_TRUE(store.open(settingsPath));
    EXPECT_EQ(store.readNumber("language"), 0u);
    EXPECT_EQ(store.readNumber("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

TEST_F(SettingsStoreTest, WrittenValuesReadBackAndLastInANewStore)
{
    ASSERT_TRUE(store.open(settingsPath));
    // The unsigned sum wraps at 32 bits: 0xFFFFFFFF - 295 + 1000 leaves 704, the value expected
    // below.
    EXPECT_TRUE(store.writeNumber("time", 0xFFFFFFFFu - 295 + 1000));
    EXPECT_TRUE(store.writeString("lastLogin", "anna@example.org"));

    SettingsStore nextRun;
    ASSERT_TRUE(nextRun.open(settingsPath));
    EXPECT_EQ(nextRun.readNumber("time"), 704u);
    ASSERT_NE(nextRun.readString("lastLogin"), nullptr);
    EXPECT_STREQ(nextRun.readString("lastLogin"), "anna@example.org");
}

TEST_F(SettingsStoreTest, TextsAreStoredInWindows1252)
{
    ASSERT_TRUE(store.open(settingsPath));
    EXPECT_TRUE(store.writeText("lastLogin", "Jos\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"));
    EXPECT_STREQ(store.readString("lastLogin"), "Jos\xE9 \x80 ?");
}

TEST_F(SettingsStoreTest, StringReadsShareOneBuffer)
{
    ASSERT_TRUE(store.open(settingsPath));
    store.writeString("first", "one");
    store.writeString("second", "two");
    const char* first = store.readString("first");
    const char* second = store.readString("second");
    // The second read overwrites the text of the first, so a caller must copy a string before
    // reading another.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
}

TEST_F(SettingsStoreTest, ValuesOfAnotherTypeOrTooLongReadAsAbsent)
{
    ASSERT_TRUE(store.open(settingsPath));
    store.writeString("language", "2");
    store.writeNumber("lastLogin", 5);
    // With the closing zero, 1023 characters fill 1024 bytes; one character more and the value
    // reads as absent instead of cut short.
    store.writeString("fits", std::string(1023, 'a'));
    store.writeString("tooLong", std::string(1024, 'a'));
    EXPECT_EQ(store.readNumber("language"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), nullptr);
    ASSERT_NE(store.readString("fits"), nullptr);
    EXPECT_EQ(std::string(store.readString("fits")).size(), 1023u);
    EXPECT_EQ(store.readString("tooLong"), nullptr);
}

TEST(SettingsStoreWithoutKey, ReadsNothingAndWritesFail)
{
    HeadlessSettings settings;
    ScopedService<SettingsBackend> installed{settings};
    SettingsStore store;
    EXPECT_FALSE(store.open(""));
    EXPECT_FALSE(store.writeNumber("time", 5));
    EXPECT_FALSE(store.writeString("lastLogin", "anna@example.org"));
    EXPECT_EQ(store.readNumber("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), nullptr);
}
}
