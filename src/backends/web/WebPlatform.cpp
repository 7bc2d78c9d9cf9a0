/*
 * Gathers the web backend's services into one set, installs it, and links the page's audio
 * callback to this object's sound.
 */
#include "backends/web/WebPlatform.h"

#include "platform/ProgramResourcesTable.h"

WebPlatform::WebPlatform() : resourcesForTheSound(builtInProgramResources()), installed(services())
{
    WebSound::current = &sound;
}

WebPlatform::~WebPlatform()
{
    // Cleared before the members are destroyed, so a later audio callback finds no sound and does
    // nothing.
    WebSound::current = nullptr;
}

PlatformServices WebPlatform::services()
{
    return {
        .clock = clock,
        .window = window,
        .keys = keysAndPads,
        .dialogs = dialogs,
        .messageBoxes = messageBoxes,
        .buttons = buttons,
        .effects = sound,
        .midi = sound.music(),
        .settings = settings,
        .urls = urls,
        .system = system,
        .http = http,
        .resources = builtInProgramResources(),
        .replays = replays,
    };
}
