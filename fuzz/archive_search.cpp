// Searches an archive made of the input for a few member names and walks all of its members.
#include <cstddef>
#include <cstdint>

#include "FuzzResources.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResources resources;
    resources.add(ResourceType::RcData, 288, nullptr, data, size);
    resources.install();
    ResourceArchive archive;
    if (archive.openFrom(288))
    {
        for (const char* name : {"kunder.ani", "game.pal", "a", ""})
        {
            ResourceStream member;
            if (archive.open(name, member) && member.size() != 0 && member.data() == nullptr)
            {
                __builtin_trap();
            }
        }
        // Every member the walk visits opens by its name, and the walk goes on where it was.
        std::size_t visited = 0;
        archive.walkMembers([&](const ArchiveMember& member) {
            ResourceStream copy;
            if (!archive.open(member.name, copy))
            {
                __builtin_trap();
            }
            return ++visited < 64;
        });
    }
    return 0;
}
