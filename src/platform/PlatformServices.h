#pragma once

#include "platform/ButtonHost.h"
#include "platform/DialogHost.h"
#include "platform/EffectPlayer.h"
#include "platform/HttpTransport.h"
#include "platform/KeySource.h"
#include "platform/MessageBoxHost.h"
#include "platform/MidiStream.h"
#include "platform/ProgramResources.h"
#include "platform/ReplayStore.h"
#include "platform/Service.h"
#include "platform/SettingsBackend.h"
#include "platform/SystemClock.h"
#include "platform/SystemInfo.h"
#include "platform/UrlLauncher.h"
#include "platform/WindowHost.h"

// Every interface through which the portable program reaches the operating system, once. A
// platform fills one record with its implementations, as a designated initialiser; a reference
// member cannot be left out, so a platform that lacks an interface does not compile.
struct PlatformServices
{
    SystemClock& clock;
    WindowHost& window;
    KeySource& keys;
    DialogHost& dialogs;
    MessageBoxHost& messageBoxes;
    ButtonHost& buttons;
    EffectPlayer& effects;
    MidiStream& midi;
    SettingsBackend& settings;
    UrlLauncher& urls;
    SystemInfo& system;
    HttpTransport& http;
    ProgramResources& resources;
    ReplayStore& replays;
};

// Installs every service of a record in one step, for good: for a platform that takes over again
// from another one in the same process.
inline void installServices(const PlatformServices& services)
{
    Service<SystemClock>::install(&services.clock);
    Service<WindowHost>::install(&services.window);
    Service<KeySource>::install(&services.keys);
    Service<DialogHost>::install(&services.dialogs);
    Service<MessageBoxHost>::install(&services.messageBoxes);
    Service<ButtonHost>::install(&services.buttons);
    Service<EffectPlayer>::install(&services.effects);
    Service<MidiStream>::install(&services.midi);
    Service<SettingsBackend>::install(&services.settings);
    Service<UrlLauncher>::install(&services.urls);
    Service<SystemInfo>::install(&services.system);
    Service<HttpTransport>::install(&services.http);
    Service<ProgramResources>::install(&services.resources);
    Service<ReplayStore>::install(&services.replays);
}

// Installs every service of a record in one step, for the lifetime of the object, and puts the
// services installed before back afterwards.
class InstalledPlatform
{
public:
    explicit InstalledPlatform(const PlatformServices& services)
        : clock(services.clock), window(services.window), keys(services.keys), dialogs(services.dialogs),
          messageBoxes(services.messageBoxes), buttons(services.buttons), effects(services.effects),
          midi(services.midi), settings(services.settings), urls(services.urls), system(services.system),
          http(services.http), resources(services.resources), replays(services.replays)
    {
    }
    InstalledPlatform(const InstalledPlatform&) = delete;
    InstalledPlatform& operator=(const InstalledPlatform&) = delete;

private:
    ScopedService<SystemClock> clock;
    ScopedService<WindowHost> window;
    ScopedService<KeySource> keys;
    ScopedService<DialogHost> dialogs;
    ScopedService<MessageBoxHost> messageBoxes;
    ScopedService<ButtonHost> buttons;
    ScopedService<EffectPlayer> effects;
    ScopedService<MidiStream> midi;
    ScopedService<SettingsBackend> settings;
    ScopedService<UrlLauncher> urls;
    ScopedService<SystemInfo> system;
    ScopedService<HttpTransport> http;
    ScopedService<ProgramResources> resources;
    ScopedService<ReplayStore> replays;
};

// An interface added to the record must be installed by both of the above too.
static_assert(sizeof(PlatformServices) == 14 * sizeof(void*));
static_assert(sizeof(InstalledPlatform) == 14 * sizeof(ScopedService<SystemClock>));
