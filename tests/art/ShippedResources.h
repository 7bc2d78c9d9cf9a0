#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ResourceArchive.h"

// The generated resource files as committed under resources/, read the way the game reads them.
namespace shipped
{
inline std::string path(const std::string& file)
{
    return std::string(SANDOLIN_SOURCE_DIR) + "/resources/" + file;
}

// The whole file, or nothing when it is missing.
inline std::vector<std::uint8_t> bytes(const std::string& file)
{
    std::ifstream in(path(file), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t u16le(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return data.at(at) | data.at(at + 1) << 8;
}

inline std::uint32_t u32le(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return u16le(data, at) | u16le(data, at + 2) << 16;
}

// Opens resources/sprites.zip as the process-wide archive for the lifetime of the object.
class OpenArchive
{
public:
    OpenArchive() { opened = openArchive(path("sprites.zip").c_str()); }
    ~OpenArchive() { closeArchive(); }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    bool isOpen() const { return opened; }

private:
    bool opened = false;
};
}
