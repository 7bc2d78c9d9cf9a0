#pragma once

#include "backends/linux/CurlInternetLibrary.h"
#include "backends/linux/LinuxSystemInfo.h"
#include "backends/linux/LinuxUrlLauncher.h"
#include "backends/linux/XdgSettings.h"
#include "online/ReplayFolder.h"
#include "backends/linux/desktop/DesktopButtons.h"
#include "backends/linux/desktop/DesktopDialogs.h"
#include "backends/linux/desktop/DesktopKeyboard.h"
#include "backends/linux/desktop/DesktopMessageBox.h"
#include "backends/linux/desktop/DesktopWindow.h"
#include "backends/linux/desktop/LinuxClock.h"
#include "backends/linux/desktop/LinuxKeySource.h"
#include "backends/linux/desktop/SdlAudio.h"
#include "backends/linux/desktop/SdlGamepads.h"
#include "backends/linux/desktop/SdlLibrary.h"
#include "platform/ButtonHost.h"
#include "platform/DialogHost.h"
#include "platform/EffectPlayer.h"
#include "platform/GamepadKeySource.h"
#include "platform/InternetLibrary.h"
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

// Every service of the operating system on a Linux desktop, installed for the lifetime of the
// object: GTK for the window, menu, panel and dialogs, SDL2 with FluidSynth for sound, SDL2's game
// controllers beside the keyboard, settings files under the XDG configuration directory, libcurl loaded by name, xdg-open for web pages.
// GTK must be initialised before.
class LinuxPlatform
{
public:
    LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

private:
    ScopedService<ProgramResources> resourceService;
    SdlLibrary sdl;
    LinuxClock clock;
    LinuxKeySource keys;
    GamepadKeySource keysAndPads{ keys };
    // Started on this thread before the sound starts SDL's audio on a thread of its own.
    SdlGamepads gamepads{ keysAndPads };
    DesktopKeyboard keyboard;
    DesktopWindow window{ keys };
    DesktopButtons buttons{ window };
    DesktopDialogs dialogs;
    DesktopMessageBox messageBoxes;
    SdlAudio audio;
    XdgSettings settings;
    LinuxUrlLauncher urls;
    LinuxSystemInfo system;
    CurlInternetLibrary internet;
    // Beside the settings, in the XDG data directory.
    ReplayFolder replays{ XdgSettings::dataDirectory() / "sandolin" / "replays" };

    ScopedService<SystemClock> clockService{ clock };
    ScopedService<WindowHost> windowService{ window };
    ScopedService<KeySource> keyService{ keysAndPads };
    ScopedService<DialogHost> dialogService{ dialogs };
    ScopedService<MessageBoxHost> messageBoxService{ messageBoxes };
    ScopedService<ButtonHost> buttonService{ buttons };
    ScopedService<EffectPlayer> effectService{ audio };
    ScopedService<MidiStream> midiService{ *audio.music() };
    ScopedService<SettingsBackend> settingsService{ settings };
    ScopedService<UrlLauncher> urlService{ urls };
    ScopedService<SystemInfo> systemService{ system };
    ScopedService<InternetLibrary> internetService{ internet };
    ScopedService<ReplayStore> replayService{ replays };
};
