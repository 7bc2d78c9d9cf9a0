/*
 * Gives set answers about the machine, with two counters that step the GUIDs and the clock.
 */
#include "backends/headless/HeadlessSystemInfo.h"

#include <utility>

HeadlessSystemInfo::HeadlessSystemInfo(std::string programFile) : programFile(std::move(programFile)) {}

unsigned HeadlessSystemInfo::processorType()
{
    return 586;
}

OsVersion HeadlessSystemInfo::osVersion()
{
    return {5, 1, 2600};
}

bool HeadlessSystemInfo::newGuid(std::array<std::uint8_t, 16>& guid)
{
    ++guidsMade;
    for (std::size_t i = 0; i < guid.size(); ++i)
    {
        // Bytes wrap at 256: in the first GUID byte 0 is 0x12 and byte 15 is 0x11.
        guid[i] = static_cast<std::uint8_t>(0x11 * (i + 1) + guidsMade);
    }
    return true;
}

std::int64_t HeadlessSystemInfo::calendarSeconds()
{
    return clockStart + clockReads++ / readsPerSecond;
}

std::string HeadlessSystemInfo::programFilePath()
{
    return programFile;
}
