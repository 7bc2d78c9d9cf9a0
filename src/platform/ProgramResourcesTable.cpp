/*
 * Scans the table in order and returns the first entry whose type and name both match. The bytes
 * are not copied, so the result points at the entry's own data.
 */
#include "platform/ProgramResourcesTable.h"

ProgramResourcesTable::ProgramResourcesTable(std::span<const EmbeddedResource> entries) : entries(entries) {}

std::optional<ResourceBytes> ProgramResourcesTable::find(const ResourceName& name, ResourceType type) const
{
    for (const EmbeddedResource& entry : entries)
    {
        if (entry.type != type)
        {
            continue;
        }
        const ResourceName entryName = entry.name != nullptr ? ResourceName(entry.name) : ResourceName(entry.id);
        if (entryName.sameResourceAs(name))
        {
            return ResourceBytes{entry.data, entry.size};
        }
    }
    return std::nullopt;
}
