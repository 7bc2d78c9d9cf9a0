#pragma once

#include "platform/SystemInfo.h"

// The machine as Windows describes it: GetSystemInfo, GetVersion, CoCreateGuid, the calendar
// clock and the program's own file from GetModuleFileNameW.
class Win32SystemInfo : public SystemInfo
{
public:
    unsigned processorType() override;
    OsVersion osVersion() override;
    bool newGuid(std::array<std::uint8_t, 16>& guid) override;
    std::int64_t calendarSeconds() override;
    std::string programFilePath() override;
};
