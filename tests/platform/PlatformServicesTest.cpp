/*
 * Checks that one record of services installs a whole platform and that the end of its scope
 * restores what was there before. A set of fakes supplies an implementation for each interface,
 * and installation is proved by comparing addresses, so a copy or a fake from the other set would
 * not pass. Two sets are nested to show the order: the inner one hides the outer, then gives way
 * to it again.
 */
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
    // Answers and keys stand before the dialog host and the message box because those two are
    // constructed from them.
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
        // Designated initializers must follow the order in which the record declares its members.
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
    // The first test guards the second: asking for a service that is not installed ends the
    // process.
    return Service<Interface>::installed() && &Service<Interface>::get() == &implementation;
}

// Every service of the platform's list, so that a service added to it is checked too.
bool allInstalled(Fakes& fakes)
{
// Each entry of the list adds one "&&" term, which is why the expression starts with a plain true.
// The member name must also be a field of the fakes, so a new service without a fake does not
// compile.
#define SANDOLIN_SERVICE_INSTALLED(Interface, member) &&isInstalled<Interface>(fakes.member)
    return true SANDOLIN_PLATFORM_SERVICES(SANDOLIN_SERVICE_INSTALLED);
#undef SANDOLIN_SERVICE_INSTALLED
}
}

TEST(PlatformServices, OneRecordInstallsEveryServiceAndPutsTheEarlierOnesBack)
{
    // Both sets are declared outside the scopes, so the fakes outlive every installation that
    // refers to them.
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
