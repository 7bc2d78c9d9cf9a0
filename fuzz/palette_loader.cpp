// Loads a palette from the input, read as a program resource.
#include <cstddef>
#include <cstdint>

#include "FuzzResources.h"
#include "gfx/Palette.h"
#include "platform/ResourceSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResources resources;
    resources.add(ResourceType::RcData, 0, "p.pal", data, size);
    // Must come after add, because the table is built from the entries present at this point.
    resources.install();
    Palette palette;
    palette.loadFile(ProgramResourceSource(), "p.pal");
    // Whatever the bytes were, every entry must be opaque: 0xFF102030 passes, 0x00102030 stops the
    // run.
    for (std::uint32_t entry : palette.entries)
    {
        if (entry >> 24 != 0xFF)
        {
            __builtin_trap();
        }
    }
    return 0;
}
