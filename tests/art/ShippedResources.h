#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/Image8.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"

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

// resources/sprites.zip, opened as the game opens its archive.
class OpenArchive : public ResourceArchive
{
public:
    OpenArchive() { openFrom(path("sprites.zip").c_str()); }
};

// Every frame of an animation file in the archive, read with the game's decoder; fails the test
// when a frame does not decode or when bytes are left after the last one.
inline std::vector<Image8> decodeWholeFile(const ResourceArchive& archive, const std::string& name)
{
    std::vector<Image8> frames;
    ResourceStream stream;
    if (!archive.open(name.c_str(), stream))
    {
        ADD_FAILURE() << name << " is not in the archive";
        return frames;
    }
    const std::uint16_t count = stream.readU16BE();
    for (std::uint16_t i = 0; i < count; ++i)
    {
        Image8 frame;
        if (!frame.decode(stream))
        {
            ADD_FAILURE() << name << ": frame " << i << " does not decode";
            return frames;
        }
        frames.push_back(std::move(frame));
    }
    EXPECT_EQ(stream.cursor(), stream.size()) << name << " must end right after its last frame";
    return frames;
}
}
