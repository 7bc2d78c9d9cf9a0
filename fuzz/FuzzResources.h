#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ProgramResourcesTable.h"
#include "platform/Service.h"

// Serves the fuzzer's bytes to the program's readers as program resources, so that they are read
// exactly as the game reads its own: from a borrowed buffer of exactly that size (a copy, so
// that the sanitizers see every read past its end).
class FuzzResources
{
public:
    void add(ResourceType type, std::uint16_t id, const char* name, const std::uint8_t* data, std::size_t size)
    {
        buffers.emplace_back(data, data + size);
        const std::vector<std::uint8_t>& stored = buffers.back();
        entries.push_back(EmbeddedResource{type, id, name, stored.data(), static_cast<std::uint32_t>(stored.size())});
    }
    void install()
    {
        table = ProgramResourcesTable(entries);
        Service<ProgramResources>::install(&table);
    }
    ~FuzzResources() { Service<ProgramResources>::install(nullptr); }

private:
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<EmbeddedResource> entries;
    ProgramResourcesTable table{entries};
};
