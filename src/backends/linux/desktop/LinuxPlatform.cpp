/*
 * Builds the desktop's services as members of one object and installs them together as a single
 * PlatformServices.
 */
#include "backends/linux/desktop/LinuxPlatform.h"

#include "backends/linux/desktop/DesktopStyle.h"
#include "platform/ProgramResourcesTable.h"

// The member installed is declared last, so services() runs when the clock, window, audio and
// other members it names are already constructed.
LinuxPlatform::LinuxPlatform() : resourcesForTheAudioDevice(builtInProgramResources()), installed(services())
{
    installDesktopStyle();
}

PlatformServices LinuxPlatform::services()
{
    return {
        .clock = clock,
        .window = window,
        .keys = keysAndPads,
        .dialogs = dialogs,
        .messageBoxes = messageBoxes,
        .buttons = buttons,
        .effects = audio,
        .midi = *audio.music(),
        .settings = settings,
        .urls = urls,
        .system = system,
        .http = http,
        .resources = builtInProgramResources(),
        .replays = replays,
    };
}
