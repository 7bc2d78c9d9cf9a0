#include <gtest/gtest.h>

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
#include "platform/ProgramResourcesTable.h"

namespace
{
// One fake of every interface, filled into a record as a platform does it.
struct Fakes
{
    HeadlessClock clock{0};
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
    ProgramResourcesTable resources{{}};
    HeadlessReplayStore replays;

    PlatformServices services()
    {
        return {
            .clock = clock,
            .window = window,
            .keys = keys,
            .dialogs = dialogs,
            .messageBoxes = messageBoxes,
            .buttons = buttons,
            .effects = effects,
            .midi = midi,
            .settings = settings,
            .urls = urls,
            .system = system,
            .http = http,
            .resources = resources,
            .replays = replays,
        };
    }
};

template <class Interface>
bool isInstalled(const Interface& implementation)
{
    return Service<Interface>::installed() && &Service<Interface>::get() == &implementation;
}

bool allInstalled(Fakes& fakes)
{
    return isInstalled<SystemClock>(fakes.clock) && isInstalled<WindowHost>(fakes.window) &&
           isInstalled<KeySource>(fakes.keys) && isInstalled<DialogHost>(fakes.dialogs) &&
           isInstalled<MessageBoxHost>(fakes.messageBoxes) && isInstalled<ButtonHost>(fakes.buttons) &&
           isInstalled<EffectPlayer>(fakes.effects) && isInstalled<MidiStream>(fakes.midi) &&
           isInstalled<SettingsBackend>(fakes.settings) && isInstalled<UrlLauncher>(fakes.urls) &&
           isInstalled<SystemInfo>(fakes.system) && isInstalled<HttpTransport>(fakes.http) &&
           isInstalled<ProgramResources>(fakes.resources) && isInstalled<ReplayStore>(fakes.replays);
}
}

TEST(PlatformServices, OneRecordInstallsEveryServiceAndPutsTheEarlierOnesBack)
{
    Fakes outer;
    Fakes inner;
    {
        InstalledPlatform outerPlatform(outer.services());
        EXPECT_TRUE(allInstalled(outer));
        {
            InstalledPlatform innerPlatform(inner.services());
            EXPECT_TRUE(allInstalled(inner));
        }
        EXPECT_TRUE(allInstalled(outer)) << "the services installed before are back";
    }
    EXPECT_FALSE(Service<WindowHost>::installed());
    EXPECT_FALSE(Service<HttpTransport>::installed());
    EXPECT_FALSE(Service<ProgramResources>::installed());
}
