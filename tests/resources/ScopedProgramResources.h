#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ProgramResourcesTable.h"
#include "platform/Service.h"

// Installs a table of program resources made in the test for the lifetime of the object.
class ScopedProgramResources
{
public:
    ScopedProgramResources() : installed(table) {}

    void add(ResourceType type, std::uint16_t id, std::vector<std::uint8_t> bytes)
    {
        addEntry(type, id, nullptr, std::move(bytes));
    }
    void addNamed(ResourceType type, const std::string& name, std::vector<std::uint8_t> bytes)
    {
        names.push_back(name);
        addEntry(type, 0, names.back().c_str(), std::move(bytes));
    }
    const std::vector<std::uint8_t>& bytes(std::size_t index) const { return contents[index]; }

private:
    void addEntry(ResourceType type, std::uint16_t id, const char* name, std::vector<std::uint8_t> bytes)
    {
        contents.push_back(std::move(bytes));
        const auto& stored = contents.back();
        entries.push_back(EmbeddedResource{type, id, name, stored.data(), static_cast<std::uint32_t>(stored.size())});
        table = ProgramResourcesTable(entries);
    }

    // Deques keep the bytes and names in place while the table points into them.
    std::deque<std::vector<std::uint8_t>> contents;
    std::deque<std::string> names;
    std::vector<EmbeddedResource> entries;
    ProgramResourcesTable table{entries};
    ScopedService<ProgramResources> installed;
};
