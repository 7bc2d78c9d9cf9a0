/*
 * Builds the Win32 services as members of one object and installs them together as the program's
 * platform. The order of the members matters: some are built from earlier ones, and the
 * installation comes after all of them. Destruction runs the other way, so the installation ends
 * while the services still exist.
 */
#pragma once

#include <windows.h>

#include "backends/win32/Win32ButtonHost.h"
#include "backends/win32/Win32Clock.h"
#include "backends/win32/Win32DialogHost.h"
#include "backends/win32/Win32Folders.h"
#include "backends/win32/Win32EffectPlayer.h"
#include "backends/win32/Win32Gamepads.h"
#include "backends/win32/Win32HttpTransport.h"
#include "backends/win32/Win32KeySource.h"
#include "backends/win32/Win32MessageBox.h"
#include "backends/win32/Win32MidiStream.h"
#include "backends/win32/Win32ProgramResources.h"
#include "backends/win32/Win32Registry.h"
#include "backends/win32/Win32SystemInfo.h"
#include "backends/win32/Win32UrlLauncher.h"
#include "backends/win32/Win32Window.h"
#include "online/ReplayFolder.h"
#include "platform/GamepadKeySource.h"
#include "platform/PlatformServices.h"

// Every service of the operating system over the Win32 API, installed for the lifetime of the
// object and put back afterwards.
class Win32Platform
{
public:
    // The members are initialized in the order of their declaration, so every service exists by
    // the time services() gathers them.
    explicit Win32Platform(HINSTANCE instance) : window(instance), installed(services()) {}
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    Win32Clock clock;
    Win32Window window;
    Win32KeySource keys;
    // Built on keys, and gamepads in turn on this, so the three have to stay in this order.
    GamepadKeySource keysAndPads{keys};
    Win32Gamepads gamepads{keysAndPads};
    Win32DialogHost dialogs;
    Win32MessageBox messageBoxes;
    Win32ButtonHost buttons;
    Win32EffectPlayer effects;
    Win32MidiStream midi;
    Win32Registry settings;
    Win32UrlLauncher urls;
    Win32SystemInfo system;
    Win32HttpTransport http;
    Win32ProgramResources resources;
    // Beside the settings, in the user's local application data.
    ReplayFolder replays{localAppDataFolder().empty() ? std::filesystem::path()
                                                      : localAppDataFolder() / "brimlo" / "Sandolin" / "replays"};

private:
    // The key source handed out is keysAndPads, not the plain keys it is built on; gamepads is not
    // in the list itself.
    PlatformServices services()
    {
        return {
            .clock = clock,
            .window = window,
            .keys = keysAndPads,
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

    // Has to stay the last member: declared earlier, it would be handed services not yet built,
    // and would outlive some of them at the end.
    InstalledPlatform installed;
};
