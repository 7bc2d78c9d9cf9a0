#pragma once

#include <cstdint>

#include "backends/headless/HeadlessAnswers.h"
#include "backends/headless/HeadlessButtonHost.h"
#include "backends/headless/HeadlessClock.h"
#include "backends/headless/HeadlessDialogHost.h"
#include "backends/headless/HeadlessEffectPlayer.h"
#include "backends/headless/HeadlessHttpTransport.h"
#include "backends/headless/HeadlessKeySource.h"
#include "backends/headless/HeadlessMessageBox.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "backends/headless/HeadlessReplayStore.h"
#include "backends/headless/HeadlessSettings.h"
#include "backends/headless/HeadlessSystemInfo.h"
#include "backends/headless/HeadlessUrlLauncher.h"
#include "backends/headless/HeadlessWindow.h"
#include "platform/PlatformServices.h"
#include "platform/Service.h"

// Every service of the operating system in its headless form, installed for the lifetime of the
// object and put back afterwards: a virtual clock, an in-memory window, scripted keys and dialog
// answers, recorded effects, music and opened addresses, settings in memory, no network, and the
// resources compiled into the program. The MIDI stream plays along with the virtual clock.
class HeadlessPlatform
{
public:
    static constexpr std::uint32_t defaultClockStart = 1000000;

    explicit HeadlessPlatform(std::uint32_t clockStart = defaultClockStart);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // A run can keep its settings in files and reach a real score server instead. The
    // replacement must outlive the platform; until then it takes the place of settings or
    // the HTTP transport below.
    void useSettings(SettingsBackend& backend) { Service<SettingsBackend>::install(settingsInUse = &backend); }
    void useHttpTransport(HttpTransport& transport) { Service<HttpTransport>::install(httpInUse = &transport); }
    void useReplays(ReplayStore& store) { Service<ReplayStore>::install(replaysInUse = &store); }
    // Dialogs and message boxes can be wrapped, e.g. to let time pass while they are open.
    void useDialogs(DialogHost& host) { Service<DialogHost>::install(dialogsInUse = &host); }
    void useMessageBoxes(MessageBoxHost& host) { Service<MessageBoxHost>::install(messageBoxesInUse = &host); }
    // Tests can hold keys or offer other resources the same way.
    void useKeys(KeySource& source) { Service<KeySource>::install(keysInUse = &source); }
    void useResources(ProgramResources& replacement)
    {
        Service<ProgramResources>::install(resourcesInUse = &replacement);
    }
    // Installs every service of this platform again, replacements included, so that two programs
    // on platforms of their own can run in turn in one process.
    void makeCurrent();

    HeadlessClock clock;
    HeadlessWindow window;
    HeadlessKeySource keys;
    HeadlessAnswers answers;
    HeadlessDialogHost dialogs{answers, keys};
    HeadlessMessageBox messageBoxes{answers};
    HeadlessButtonHost buttons;
    HeadlessEffectPlayer effects;
    HeadlessMidiStream midi;
    HeadlessSettings settings;
    HeadlessUrlLauncher urls;
    HeadlessSystemInfo system;
    HeadlessHttpTransport http;
    HeadlessReplayStore replays;

private:
    SettingsBackend* settingsInUse = &settings;
    HttpTransport* httpInUse = &http;
    ReplayStore* replaysInUse = &replays;
    DialogHost* dialogsInUse = &dialogs;
    MessageBoxHost* messageBoxesInUse = &messageBoxes;
    KeySource* keysInUse = &keys;
    ProgramResources* resourcesInUse;

    // The services in use, replacements included.
    PlatformServices services();

    InstalledPlatform installed;
};
