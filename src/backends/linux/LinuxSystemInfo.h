#pragma once

#include <string>

#include "platform/SystemInfo.h"

// The machine as the kernel describes it (uname), GUIDs from the kernel's random source, the
// system's calendar clock and /proc/self/exe.
class LinuxSystemInfo : public SystemInfo
{
public:
    unsigned processorType() override;
    OsVersion osVersion() override;
    bool newGuid(std::array<std::uint8_t, 16>& guid) override;
    std::int64_t calendarSeconds() override;
    std::string programFilePath() override;

    // The Windows processor number for a kernel machine name ("i686" is a Pentium, "x86_64" is
    // 8664); 0 for machines Windows has no number for.
    static unsigned processorTypeOfMachine(const std::string& machine);
    // The first three numbers of a kernel release such as "6.1.0-18-amd64"; missing ones are 0.
    static OsVersion versionOfRelease(const std::string& release);
};
