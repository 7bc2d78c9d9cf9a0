#pragma once

#include <cstdint>
#include <optional>

#include "platform/ResourceName.h"

// The resource types the program carries, with the values of the Win32 resource types where they
// have one (RT_RCDATA, RT_GROUP_ICON, RT_ICON); WAVE is the named type "WAVE".
enum class ResourceType : int
{
    Icon = 3,
    RcData = 10,
    IconGroup = 14,
    Wave = 0x57415645
};

// The bytes of one program resource, borrowed: they stay valid for the life of the process and
// are never freed or written.
struct ResourceBytes
{
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

// Finds the program's own resources by name and type, as FindResourceA, LoadResource and
// LockResource do on Windows.
class ProgramResources
{
public:
    virtual ~ProgramResources() = default;
    virtual std::optional<ResourceBytes> find(const ResourceName& name, ResourceType type) const = 0;
};
