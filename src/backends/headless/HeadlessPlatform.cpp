#include "backends/headless/HeadlessPlatform.h"

#include "platform/ProgramResourcesTable.h"

HeadlessPlatform::HeadlessPlatform(std::uint32_t clockStart)
    : clock(clockStart), resourceService(builtInProgramResources())
{
    clock.onAdvance([this](std::uint32_t milliseconds) { midi.advance(milliseconds); });
}
