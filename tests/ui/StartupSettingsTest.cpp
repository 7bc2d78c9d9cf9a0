/*
 * Covers what the program reads from its settings at startup and writes back at the end.
 * prepareRegistration resets the registration record and score, then fills in the remembered user
 * and play time; loadStoredLanguage picks the string table and applies it to the menu and panel;
 * savePlayTime adds one run's play to the stored total. The tests try these with empty, filled,
 * extreme and unopened settings, and across two runs or two instances.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "app/StartupSettings.h"

namespace
{
TEST(StartupSettingsPath, ReplacesEverySpaceOfTheKeyPath)
{
    EXPECT_EQ(settingsKeyPath("Sandolin"), "SOFTWARE\\brimlo\\Sandolin");
    // Two spaces in a row become two underscores; they are not merged into one.
    EXPECT_EQ(settingsKeyPath("Beach Bar  Deluxe"), "SOFTWARE\\brimlo\\Beach_Bar__Deluxe");
}

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class StartupSettings : public UiFixture
{
};

TEST_F(StartupSettings, AFirstRunStartsInEnglishWithNothingRemembered)
{
    prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
    loadStoredLanguage(strings, &menu, &panel, settings, online);
    EXPECT_EQ(strings.lookup("[ok]"), "OK");
    EXPECT_EQ(menu.itemText(0), "Game");
    EXPECT_EQ(record.userName, "");
    EXPECT_EQ(record.gameId, 33);
    EXPECT_EQ(record.versionNotice, 1);
    EXPECT_EQ(storedPlayTime, 0u);
    // With no time stored the sum starts from 0, so the run's 4321 is written as it is.
    savePlayTime(settings, 4321);
    EXPECT_EQ(settings.readNumber("time"), 4321u);
}

TEST_F(StartupSettings, RemembersTheUserAndPlayTimeAndKeepsTheBestScoreInTheRecord)
{
    settings.writeString("lastLogin", "ann@x.example");
    // This is 4294967000, close enough to the 32-bit limit for the save at the end of the test to
    // pass it.
    settings.writeNumber("time", 0xFFFFFFFFu - 295);
    // The password, score and score time are set to stale values first, so the checks show that
    // preparation clears them.
    record.password = "left over";
    requests.bestScorePlayTime = 77;
    bestScore.set(500);
    prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
    EXPECT_EQ(record.userName, "ann@x.example");
    EXPECT_EQ(record.password, "");
    EXPECT_EQ(bestScore.get(), 0);
    EXPECT_EQ(requests.bestScorePlayTime, 0u);
    EXPECT_EQ(storedPlayTime, 0xFFFFFFFFu - 295);

    bestScore.set(1234);
    // Once prepared, the counter keeps its value and its check value in the record's cells, so
    // setting the score updates the record directly.
    EXPECT_EQ(record.bestValueCell, 1234);
    EXPECT_EQ(record.bestCheckCell, GuardedCounter::checkFor(1234));

    savePlayTime(settings, 1000);
    // The sum wraps at 32 bits: 4294967000 + 1000 - 4294967296 = 704.
    EXPECT_EQ(settings.readNumber("time"), 704u);
}

TEST_F(StartupSettings, CutsAnOverlongStoredUserName)
{
    settings.writeString("lastLogin", std::string(300, 'n'));
    prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
    // A stored name longer than the record allows is cut to its first userNameCapacity characters,
    // not dropped.
    EXPECT_EQ(record.userName, std::string(RegistrationRecord::userNameCapacity, 'n'));
}

TEST_F(StartupSettings, LoadsTheStoredLanguageAndEnglishForAnUnknownOne)
{
    struct Case
    {
        std::uint32_t stored;
        const char* gameMenu;
    };
    // Only 1 and 2 select another language. The last value would be -1 if read as signed, and it
    // must fall back to English like 3 and 7.
    const Case cases[] = {{0, "Game"}, {1, "Jeu"}, {2, "Spiel"}, {3, "Game"}, {7, "Game"}, {0xFFFFFFFF, "Game"}};
    for (const Case& c : cases)
    {
        // A new table and menu for each case, so that "Game" cannot be left over from the case
        // before.
        StringTable table;
        HeadlessMenu windowMenu{mainMenu()};
        settings.writeNumber("language", c.stored);
        loadStoredLanguage(table, &windowMenu, nullptr, settings, online);
        EXPECT_EQ(windowMenu.itemText(0), c.gameMenu) << c.stored;
    }
}

TEST_F(StartupSettings, RunsOnDefaultsWhenTheSettingsCannotBeOpened)
{
    // Never opened, so reads have to yield the defaults, and the save at the end only has to
    // return without trouble.
    SettingsStore closed;
    prepareRegistration(record, bestScore, closed, requests, storedPlayTime);
    loadStoredLanguage(strings, &menu, &panel, closed, online);
    EXPECT_EQ(menu.itemText(0), "Game");
    EXPECT_EQ(storedPlayTime, 0u);
    EXPECT_EQ(record.userName, "");
    savePlayTime(closed, 10);
}

TEST_F(StartupSettings, KeepsTheSettingsAcrossRuns)
{
    // First run: German chosen, a registration, a little play.
    {
        SettingsStore firstRun;
        ASSERT_TRUE(openSettings(firstRun, "Sandolin"));
        prepareRegistration(record, bestScore, firstRun, requests, storedPlayTime);
        firstRun.writeNumber("language", 2);
        firstRun.writeString("lastLogin", "ann@x.example");
        savePlayTime(firstRun, 60000);
    }
    const std::string firstComputer = computerIdText();
    // Clears the id held in memory as a new process would, so the comparison below shows that the
    // second run arrives at the same id by itself.
    computerId() = {};
    // Second run on the same machine.
    SettingsStore secondRun;
    ASSERT_TRUE(openSettings(secondRun, "Sandolin"));
    RegistrationRecord nextRecord;
    GuardedCounter nextBest;
    std::uint32_t nextStored = 0;
    prepareRegistration(nextRecord, nextBest, secondRun, requests, nextStored);
    StringTable table;
    HeadlessMenu windowMenu{mainMenu()};
    loadStoredLanguage(table, &windowMenu, nullptr, secondRun, online);
    EXPECT_EQ(windowMenu.itemText(0), "Spiel");
    EXPECT_EQ(nextRecord.userName, "ann@x.example");
    EXPECT_EQ(nextStored, 60000u);
    EXPECT_EQ(computerIdText(), firstComputer);
    savePlayTime(secondRun, 1500);
    // The second run adds to the first one's total: 60000 + 1500.
    EXPECT_EQ(secondRun.readNumber("time"), 61500u);
}

// Two instances with the same settings, each ending after its own play: the total holds both.
TEST_F(StartupSettings, TwoInstancesAddTheirPlayTimes)
{
    settings.writeNumber("time", 60000);
    std::uint32_t firstStored = 0;
    std::uint32_t secondStored = 0;
    prepareRegistration(record, bestScore, settings, requests, firstStored);
    RegistrationRecord otherRecord;
    GuardedCounter otherBest;
    prepareRegistration(otherRecord, otherBest, settings, requests, secondStored);
    ASSERT_EQ(firstStored, 60000u);
    ASSERT_EQ(secondStored, 60000u);
    // Each save adds to what the store holds at that moment: 60000 to 61000, then to 63000. Adding
    // to the 60000 read at startup would let the second save overwrite the first and leave 62000.
    savePlayTime(settings, 1000);
    savePlayTime(settings, 2000);
    EXPECT_EQ(settings.readNumber("time"), 63000u);
}
}
