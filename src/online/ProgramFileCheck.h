#pragma once

#include <cstdint>
#include <string>

// The integrity value and length of the program's own file, which let the score server
// recognise an altered program. The integrity value is the file's CRC-32.
struct ProgramFileCheck
{
    std::uint32_t integrity = 0;
    std::uint32_t length = 0; // in bytes, modulo 2^32

    // path is UTF-8. Both are 0 when the file cannot be opened.
    static ProgramFileCheck of(const std::string& path);
};
