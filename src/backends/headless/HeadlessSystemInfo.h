#pragma once

#include <cstdint>
#include <string>

#include "platform/SystemInfo.h"

// A fixed machine for repeatable runs: a Pentium with version 5.1 build 2600, GUIDs from a
// counted sequence, and a calendar clock that advances by one second every thousand reads, so
// that measuring the machine costs no real time and gives the same count every run.
class HeadlessSystemInfo : public SystemInfo
{
public:
    static constexpr std::int64_t readsPerSecond = 1000;
    static constexpr std::int64_t clockStart = 1'000'000'000;

    // programFile is what programFilePath reports; empty means no file.
    explicit HeadlessSystemInfo(std::string programFile = {});

    unsigned processorType() override;
    OsVersion osVersion() override;
    bool newGuid(std::array<std::uint8_t, 16>& guid) override;
    std::int64_t calendarSeconds() override;
    std::string programFilePath() override;

private:
    std::string programFile;
    std::uint32_t guidsMade = 0;
    std::int64_t clockReads = 0;
};
