#include "backends/headless/HeadlessPlatform.h"

#include "platform/ProgramResourcesTable.h"

HeadlessPlatform::HeadlessPlatform(std::uint32_t clockStart)
    : clock(clockStart), resourcesInUse(&builtInProgramResources())
{
    clock.onAdvance([this](std::uint32_t milliseconds) { midi.advance(milliseconds); });
}

void HeadlessPlatform::makeCurrent()
{
    Service<SystemClock>::install(&clock);
    Service<WindowHost>::install(&window);
    Service<KeySource>::install(keysInUse);
    Service<DialogHost>::install(dialogsInUse);
    Service<MessageBoxHost>::install(messageBoxesInUse);
    Service<ButtonHost>::install(&buttons);
    Service<EffectPlayer>::install(&effects);
    Service<MidiStream>::install(&midi);
    Service<SettingsBackend>::install(settingsInUse);
    Service<UrlLauncher>::install(&urls);
    Service<SystemInfo>::install(&system);
    Service<InternetLibrary>::install(internetInUse);
    Service<ProgramResources>::install(resourcesInUse);
    Service<ReplayStore>::install(&replays);
}
