/*
 * Gathers the headless services into one set and installs it, each entry taken from the pointer in
 * use so that replacements count.
 */
#include "backends/headless/HeadlessPlatform.h"

#include "platform/ProgramResourcesTable.h"

// The member installed is declared last: services() runs when all pointers are set, and on
// destruction it goes first, while the services still exist.
HeadlessPlatform::HeadlessPlatform(std::uint32_t clockStart)
    : clock(clockStart), resourcesInUse(&builtInProgramResources()), installed(services())
{
    clock.onAdvance([this](std::uint32_t milliseconds) { midi.advance(milliseconds); });
}

void HeadlessPlatform::makeCurrent()
{
    installServices(services());
}

PlatformServices HeadlessPlatform::services()
{
    return {
        .clock = clock,
        .window = window,
        .keys = *keysInUse,
        .dialogs = *dialogsInUse,
        .messageBoxes = *messageBoxesInUse,
        .buttons = buttons,
        .effects = effects,
        .midi = midi,
        .settings = *settingsInUse,
        .urls = urls,
        .system = system,
        .http = *httpInUse,
        .resources = *resourcesInUse,
        .replays = *replaysInUse,
    };
}
