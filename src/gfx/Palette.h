#pragma once

#include <array>
#include <cstdint>

#include "platform/ResourceName.h"

class ResourceSource;

// 256 opaque ARGB colours for the 8-bit pictures. A new palette holds the default ramp, white
// down towards black, in entries 0..235 and opaque black above.
class Palette
{
public:
    Palette();
    virtual ~Palette() = default;

    // Sets |count| entries from first on to a gradient from (r0, g0, b0) towards (r1, g1, b1),
    // stepping in single precision; the end colour itself is not reached. Entries outside 0..255
    // are not written.
    void fillGradient(int first, int count, int r0, int g0, int b0, int r1, int g1, int b1);
    // Replaces all 256 entries from a RIFF palette file of source; does nothing when it cannot be
    // opened. Entries past the end of a short file become opaque black.
    void loadFile(const ResourceSource& source, const ResourceName& name);

    std::uint32_t entry(std::size_t i) const { return entries[i % 256]; }

    std::array<std::uint32_t, 256> entries;
};
