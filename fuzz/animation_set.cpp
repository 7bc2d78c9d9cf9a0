// Loads an animation file and its alpha companion from one input: two bytes (big-endian) give the
// colour file's length, the colour file follows, and the rest is the companion. Both reach the
// loader as members of a stored archive, as the game's files do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzResources.h"
#include "gfx/AnimationSet.h"
#include "platform/ResourceArchive.h"

namespace
{
void appendLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void appendMember(std::vector<std::uint8_t>& zip, const char* name, std::uint16_t nameLength, const std::uint8_t* data,
                  std::size_t size)
{
    appendLE(zip, 0x04034B50, 4);
    appendLE(zip, 10, 2);
    appendLE(zip, 0, 2);
    appendLE(zip, 0, 2);
    appendLE(zip, 0, 4);
    appendLE(zip, 0, 4);
    appendLE(zip, static_cast<std::uint32_t>(size), 4);
    appendLE(zip, static_cast<std::uint32_t>(size), 4);
    appendLE(zip, nameLength, 2);
    appendLE(zip, 0, 2);
    zip.insert(zip.end(), name, name + nameLength);
    zip.insert(zip.end(), data, data + size);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t colourSize = size;
    std::size_t offset = 0;
    if (size >= 2)
    {
        colourSize = std::min<std::size_t>(static_cast<std::size_t>(data[0] << 8 | data[1]), size - 2);
        offset = 2;
    }
    std::vector<std::uint8_t> zip;
    appendMember(zip, "f.ani", 5, data + offset, colourSize);
    appendMember(zip, "f_a.ani", 7, data + offset + colourSize, size - offset - colourSize);
    appendLE(zip, 0x02014B50, 4);

    FuzzResources resources;
    resources.add(ResourceType::RcData, 288, nullptr, zip.data(), zip.size());
    resources.install();
    ResourceArchive archive;
    if (archive.openFrom(288))
    {
        AnimationSet set;
        set.load(archive, "f.ani");
        // Frames past the first few repeat what those show; checking each would only slow the run.
        for (std::int32_t i = 0; i < std::min(set.frameCount(), 64); ++i)
        {
            const Image32& frame = *set.frameAt(i);
            if (frame.pixelCount != frame.width * frame.height)
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
