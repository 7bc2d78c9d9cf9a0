// Searches an archive made of the input for a few member names and walks all of its members.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzResources.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResources resources;
    resources.add(ResourceType::RcData, 288, nullptr, data, size);
    resources.install();
    if (openArchive(288))
    {
        for (const char* name : {"kunder.ani", "game.pal", "a", ""})
        {
            ResourceStream member;
            if (member.open(name) && member.size() != 0 && member.data() == nullptr)
            {
                __builtin_trap();
            }
        }
        // The walk and the search share the archive's cursor, so members are opened after it.
        std::vector<ArchiveMember> members;
        ResourceArchive::instance().walkMembers([&](const ArchiveMember& member) {
            members.push_back(member);
            return members.size() < 64;
        });
        for (const ArchiveMember& member : members)
        {
            ResourceStream copy;
            if (!copy.open(member.name))
            {
                __builtin_trap();
            }
        }
    }
    closeArchive();
    return 0;
}
