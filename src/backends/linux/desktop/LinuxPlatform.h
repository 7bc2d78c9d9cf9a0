#pragma once

#include "backends/linux/CurlHttpTransport.h"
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
#include "platform/GamepadKeySource.h"
#include "platform/PlatformServices.h"

// Every service of the operating system on a Linux desktop, installed for the lifetime of the
// object: GTK for the window, menu, panel and dialogs, SDL2 with FluidSynth for sound, SDL2's game
// controllers beside the keyboard, settings files under the XDG configuration directory, libcurl loaded by name,
// xdg-open for web pages. GTK must be initialised before.
class LinuxPlatform
{
public:
    LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

private:
    PlatformServices services();

    // The audio device opens on a thread of its own that starts while the platform is still
    // being built and decodes the effects from the resources at once.
    ScopedService<ProgramResources> resourcesForTheAudioDevice;
    SdlLibrary sdl;
    LinuxClock clock;
    LinuxKeySource keys;
    GamepadKeySource keysAndPads{keys};
    // Started on this thread before the sound starts SDL's audio on a thread of its own.
    SdlGamepads gamepads{keysAndPads};
    DesktopKeyboard keyboard{keys};
    DesktopWindow window{keys};
    DesktopButtons buttons{window};
    DesktopDialogs dialogs;
    DesktopMessageBox messageBoxes;
    SdlAudio audio;
    XdgSettings settings;
    LinuxUrlLauncher urls;
    LinuxSystemInfo system;
    CurlHttpTransport http;
    // Beside the settings, in the XDG data directory.
    ReplayFolder replays{XdgSettings::dataDirectory() / "sandolin" / "replays"};

    InstalledPlatform installed;
};
