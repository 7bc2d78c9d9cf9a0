/*
 * Gives the UI tests a complete program state that runs without windows, registry or network. The
 * headless backends are installed as the program's services, and the settings, strings, record,
 * counters and fake game are tied together in one dialog context, which the command context builds
 * on. A test scripts its answers first, sets the game's fields, runs a command or dialog, and then
 * inspects the settings, the record or the opened addresses. The global online configuration and
 * computer ID are replaced for each test and reset after it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedInternet.h"
#include "SimAnswerLine.h"
#include "app/CommandContext.h"
#include "app/CommandPanel.h"
#include "app/PageOpenings.h"
#include "app/StartupSettings.h"
#include "backends/headless/HeadlessAnswers.h"
#include "backends/headless/HeadlessButtonHost.h"
#include "backends/headless/HeadlessDialogHost.h"
#include "backends/headless/HeadlessKeySource.h"
#include "backends/headless/HeadlessMenu.h"
#include "backends/headless/HeadlessMessageBox.h"
#include "backends/headless/HeadlessSettings.h"
#include "backends/headless/HeadlessSystemInfo.h"
#include "backends/headless/HeadlessUrlLauncher.h"
#include "objects/GuardedCounter.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"
#include "online/RegistrationRecord.h"
#include "online/SettingsStore.h"
#include "platform/Service.h"
#include "ui/ButtonBar.h"
#include "ui/DialogRequests.h"
#include "ui/GameAccess.h"
#include "ui/MainMenu.h"
#include "ui/StringTable.h"

// The game as the commands see it, set by hand.
struct FakeGame : GameAccess
{
    // The game starts out finished, unfrozen and with zero score and times; a test overwrites
    // these fields directly before it runs a command.
    bool finished = true;
    bool frozen = false;
    std::int32_t currentScore = 0;
    std::uint32_t playTime = 0;
    std::uint32_t runTime = 0;
    bool tamper = false;
    // Counts rather than flags, so that a test can tell one call from several.
    int resyncs = 0;
    int repaints = 0;

    bool gameFinished() const override { return finished; }
    bool sceneFrozen() const override { return frozen; }
    std::int32_t score() const override { return currentScore; }
    void clearScore() override { currentScore = 0; }
    std::uint32_t gamePlayTime() const override { return playTime; }
    std::uint32_t runPlayTime() const override { return runTime; }
    bool tampered() const override { return tamper; }
    void resyncClock() override { ++resyncs; }
    void repaint() override { ++repaints; }
};

// The commands and dialogs on the headless platform: scripted answers, settings in memory, a
// score server in memory, recorded browser launches, the program's menu and its button panel.
class UiFixture : public ::testing::Test
{
protected:
    static constexpr const char* settingsKey = "SOFTWARE\\brimlo\\Sandolin";

    // All members are constructed before this body runs, so the headless services are already
    // installed when the settings are opened and the panel creates its windows.
    UiFixture()
    {
        // The ID is shared by the whole process; clearing it here and in the destructor keeps one
        // test's ID out of the next.
        computerId() = {};
        online.redirectHost = "go.brimlo.example";
        online.makerWebHost = "www.brimlo.example";
        online.makerDomain = "brimlo.example";
        online.clientWebHost = "www.solvanta.example";
        OnlineConfig::current() = online;
        settings.open(settingsKey);
        setUpCommandPanel(panel);
        panel.createWindows(&menu);
    }
    ~UiFixture() override
    {
        OnlineConfig::current() = savedConfig;
        computerId() = {};
    }

    void answer(const std::string& line)
    {
        std::string error;
        std::optional<ScriptedAnswer> parsed = parseAnswerLine(line, error);
        // ASSERT_TRUE leaves only this helper, not the calling test, which is marked as failed but
        // runs on without the answer.
        ASSERT_TRUE(parsed) << line << ": " << error;
        answers.add(std::move(*parsed));
    }

    // Each address opened since the previous call.
    std::vector<std::string> opened() { return browser.takeOpened(); }

    void loadLanguage(std::uint32_t setting)
    {
        // Stored first, because loadStoredLanguage takes the settings store and not the number.
        settings.writeNumber("language", setting);
        loadStoredLanguage(strings, &menu, &panel, settings, online);
    }

    // Copied while the members are initialised, before the constructor body overwrites the global
    // configuration, so the destructor can put it back.
    OnlineConfig savedConfig = OnlineConfig::current();
    OnlineConfig online;
    HeadlessSettings settingsBackend;
    HeadlessSystemInfo system;
    HeadlessUrlLauncher browser;
    ScriptedInternet internet;
    // Message boxes and dialogs are both given this one object, so a test scripts the two through
    // answer().
    HeadlessAnswers answers;
    HeadlessMessageBox messageBoxes{answers};
    HeadlessKeySource keys;
    HeadlessDialogHost dialogs{answers, keys};
    HeadlessButtonHost buttonHost;
    // The scoped services follow the backends they refer to. Members are destroyed in reverse
    // order, so each one goes before its backend does.
    ScopedService<SettingsBackend> installedSettings{settingsBackend};
    ScopedService<SystemInfo> installedSystem{system};
    ScopedService<UrlLauncher> installedBrowser{browser};
    ScopedService<HttpTransport> installedInternet{internet};
    ScopedService<MessageBoxHost> installedMessageBoxes{messageBoxes};
    ScopedService<DialogHost> installedDialogs{dialogs};
    ScopedService<ButtonHost> installedButtons{buttonHost};

    SettingsStore settings;
    StringTable strings;
    DialogRequests requests;
    RegistrationRecord record;
    GuardedCounter bestScore;
    std::uint32_t storedPlayTime = 0;
    FakeGame game;
    HeadlessMenu menu{mainMenu()};
    ButtonBar panel;
    bool musicOn = true;
    bool soundEffectsOn = true;

    // Declared after everything it is built from, since members are constructed in the order of
    // declaration; commands below takes this context in turn.
    DialogContext dialogContext{strings, requests, record, settings, online, game, bestScore, storedPlayTime};
    PageOpenings pages;
    CommandContext commands{dialogContext, &menu, &menu, musicOn, soundEffectsOn, pages};
};
