#pragma once

#include "platform/ProgramResources.h"

// The program's own resources, found with FindResourceA and used in place through LoadResource
// and LockResource.
class Win32ProgramResources : public ProgramResources
{
public:
    std::optional<ResourceBytes> find(const ResourceName& name, ResourceType type) const override;
};
