#pragma once

#include <array>
#include <cstdint>
#include <string>

struct OsVersion
{
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
};

// What the program asks the system about itself and the machine it runs on.
class SystemInfo
{
public:
    virtual ~SystemInfo() = default;
    // The processor type in Windows' numbering: 386, 486, 586 (Pentium), 4000 (MIPS R4000),
    // 21064 (Alpha), 8664 (x86-64) or another number for anything else.
    virtual unsigned processorType() = 0;
    virtual OsVersion osVersion() = 0;
    // A fresh random GUID in memory order; false when the system cannot make one.
    virtual bool newGuid(std::array<std::uint8_t, 16>& guid) = 0;
    // The calendar clock in whole seconds.
    virtual std::int64_t calendarSeconds() = 0;
    // The path of the running program's own file as UTF-8, or empty when unknown.
    virtual std::string programFilePath() = 0;
};
