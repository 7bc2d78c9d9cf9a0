#pragma once

#include "platform/SystemInfo.h"

// The machine as a page sees it: no processor type or system version of its own, random bytes
// from crypto.getRandomValues, and the program's .wasm file as its program file (the page puts a
// copy of the bytes it started from at programFile).
class WebSystemInfo : public SystemInfo
{
public:
    static constexpr const char* programFile = "/sandolin.wasm";

    unsigned processorType() override { return 0; }
    OsVersion osVersion() override { return {}; }
    bool newGuid(std::array<std::uint8_t, 16>& guid) override;
    std::int64_t calendarSeconds() override;
    std::string programFilePath() override { return programFile; }
};
