#pragma once

#include <cstdint>
#include <span>

#include "platform/ProgramResources.h"

// One resource compiled into the program: a numeric id (or, when name is not null, a text name)
// of one type, with its bytes.
struct EmbeddedResource
{
    ResourceType type;
    std::uint16_t id;
    const char* name;
    const std::uint8_t* data;
    std::uint32_t size;
};

// Program resources served from a table of resources compiled into the executable, for builds
// without Win32 resources. Names are matched as FindResourceA matches them.
class ProgramResourcesTable : public ProgramResources
{
public:
    explicit ProgramResourcesTable(std::span<const EmbeddedResource> entries);

    std::optional<ResourceBytes> find(const ResourceName& name, ResourceType type) const override;

private:
    std::span<const EmbeddedResource> entries;
};

// The files under resources/ that existed at build time, compiled into the library
// sandolin_resources. Programs install it as their ProgramResources service.
ProgramResourcesTable& builtInProgramResources();
