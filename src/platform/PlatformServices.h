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

// Every interface through which the portable program reaches the operating system, once, as
// X(Interface, member). Adding a service is one line here and its implementation in every platform.
#define SANDOLIN_PLATFORM_SERVICES(X)                                                                                  \
    X(SystemClock, clock)                                                                                              \
    X(WindowHost, window)                                                                                              \
    X(KeySource, keys)                                                                                                 \
    X(DialogHost, dialogs)                                                                                             \
    X(MessageBoxHost, messageBoxes)                                                                                    \
    X(ButtonHost, buttons)                                                                                             \
    X(EffectPlayer, effects)                                                                                           \
    X(MidiStream, midi)                                                                                                \
    X(SettingsBackend, settings)                                                                                       \
    X(UrlLauncher, urls)                                                                                               \
    X(SystemInfo, system)                                                                                              \
    X(HttpTransport, http)                                                                                             \
    X(ProgramResources, resources)                                                                                     \
    X(ReplayStore, replays)

// A platform fills one record with its implementations, as a designated initialiser; a reference
// member cannot be left out, so a platform that lacks an interface does not compile.
struct PlatformServices
{
#define SANDOLIN_SERVICE_MEMBER(Interface, member) Interface& member;
    SANDOLIN_PLATFORM_SERVICES(SANDOLIN_SERVICE_MEMBER)
#undef SANDOLIN_SERVICE_MEMBER
};

// Installs every service of a record in one step, for good: for a platform that takes over again
// from another one in the same process.
inline void installServices(const PlatformServices& services)
{
#define SANDOLIN_INSTALL_SERVICE(Interface, member) Service<Interface>::install(&services.member);
    SANDOLIN_PLATFORM_SERVICES(SANDOLIN_INSTALL_SERVICE)
#undef SANDOLIN_INSTALL_SERVICE
}

// Installs every service of a record in one step, for the lifetime of the object, and puts the
// services installed before back afterwards.
class InstalledPlatform
{
public:
    explicit InstalledPlatform(const PlatformServices& services) : previous(installedBefore())
    {
        installServices(services);
    }
    ~InstalledPlatform()
    {
#define SANDOLIN_RESTORE_SERVICE(Interface, member) Service<Interface>::install(previous.member);
        SANDOLIN_PLATFORM_SERVICES(SANDOLIN_RESTORE_SERVICE)
#undef SANDOLIN_RESTORE_SERVICE
    }
    InstalledPlatform(const InstalledPlatform&) = delete;
    InstalledPlatform& operator=(const InstalledPlatform&) = delete;

private:
    // What was installed before, each nullptr where nothing was.
    struct Previous
    {
#define SANDOLIN_PREVIOUS_SERVICE(Interface, member) Interface* member;
        SANDOLIN_PLATFORM_SERVICES(SANDOLIN_PREVIOUS_SERVICE)
#undef SANDOLIN_PREVIOUS_SERVICE
    };

    template <class Interface>
    static Interface* installedOrNull()
    {
        return Service<Interface>::installed() ? &Service<Interface>::get() : nullptr;
    }
    static Previous installedBefore()
    {
#define SANDOLIN_INSTALLED_SERVICE(Interface, member) installedOrNull<Interface>(),
        return Previous{SANDOLIN_PLATFORM_SERVICES(SANDOLIN_INSTALLED_SERVICE)};
#undef SANDOLIN_INSTALLED_SERVICE
    }

    Previous previous;
};
