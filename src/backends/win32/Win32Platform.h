#pragma once

#include <windows.h>

#include "backends/win32/Win32ButtonHost.h"
#include "backends/win32/Win32Clock.h"
#include "backends/win32/Win32DialogHost.h"
#include "backends/win32/Win32Folders.h"
#include "backends/win32/Win32EffectPlayer.h"
#include "backends/win32/Win32Gamepads.h"
#include "backends/win32/Win32InternetLibrary.h"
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
#include "platform/ReplayStore.h"
#include "platform/Service.h"

// Every service of the operating system over the Win32 API, installed for the lifetime of the
// object and put back afterwards.
class Win32Platform
{
public:
    explicit Win32Platform(HINSTANCE instance) : window(instance) {}
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    Win32Clock clock;
    Win32Window window;
    Win32KeySource keys;
    GamepadKeySource keysAndPads{ keys };
    Win32Gamepads gamepads{ keysAndPads };
    Win32DialogHost dialogs;
    Win32MessageBox messageBoxes;
    Win32ButtonHost buttons;
    Win32EffectPlayer effects;
    Win32MidiStream midi;
    Win32Registry settings;
    Win32UrlLauncher urls;
    Win32SystemInfo system;
    Win32InternetLibrary internet;
    Win32ProgramResources resources;
    // Beside the settings, in the user's local application data.
    ReplayFolder replays{ localAppDataFolder().empty() ? std::filesystem::path()
                                                      : localAppDataFolder() / "brimlo" / "Sandolin" / "replays" };

private:
    ScopedService<SystemClock> clockService{ clock };
    ScopedService<WindowHost> windowService{ window };
    ScopedService<KeySource> keyService{ keysAndPads };
    ScopedService<DialogHost> dialogService{ dialogs };
    ScopedService<MessageBoxHost> messageBoxService{ messageBoxes };
    ScopedService<ButtonHost> buttonService{ buttons };
    ScopedService<EffectPlayer> effectService{ effects };
    ScopedService<MidiStream> midiService{ midi };
    ScopedService<SettingsBackend> settingsService{ settings };
    ScopedService<UrlLauncher> urlService{ urls };
    ScopedService<SystemInfo> systemService{ system };
    ScopedService<InternetLibrary> internetService{ internet };
    ScopedService<ProgramResources> resourceService{ resources };
    ScopedService<ReplayStore> replayService{ replays };
};
