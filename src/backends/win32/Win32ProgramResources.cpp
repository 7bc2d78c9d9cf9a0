/*
 * Looks a resource up in the running executable's own module and hands back a pointer into it with
 * the size, or nullopt when any step fails.
 */
#include "backends/win32/Win32ProgramResources.h"

#include <windows.h>

namespace
{
// The resource type as FindResourceA takes it: a numeric type, or the name of a named one.
const char* typeName(ResourceType type)
{
    if (type == ResourceType::Wave)
        return "WAVE";
    return MAKEINTRESOURCEA(static_cast<int>(type));
}
}

std::optional<ResourceBytes> Win32ProgramResources::find(const ResourceName& name, ResourceType type) const
{
    HMODULE module = GetModuleHandleA(nullptr);
    const char* resourceName = name.isNumeric() ? MAKEINTRESOURCEA(name.id()) : name.text().c_str();
    HRSRC found = FindResourceA(module, resourceName, typeName(type));
    if (found == nullptr)
        return std::nullopt;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return std::nullopt;
    // The bytes stay in the module's mapped image: nothing is copied or freed here, and the
    // pointer holds as long as the program runs.
    return ResourceBytes{static_cast<const std::uint8_t*>(data), static_cast<std::uint32_t>(size)};
}
