/*
 * Keeps one identifier in memory for the process, filled from the settings key or from a new GUID,
 * and formats it as text. ensureComputerId has to run before the text is asked for, or the text
 * shows zeros. It returns quietly when a service or the key is unavailable, leaving the identifier
 * as it was.
 */
#include "online/MachineIdentity.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/Service.h"
#include "platform/SettingsBackend.h"
#include "platform/SystemInfo.h"

namespace
{
const char* const identityKeyPath = "SOFTWARE\\brim-lo\\ComputerID";
const char* const identityKeyClass = "classx";
const char* const identityValueName = "ID";

std::uint32_t littleEndian(const ComputerId& id, std::size_t offset, std::size_t length)
{
    std::uint32_t value = 0;
    // Runs from the highest byte down, so bytes 78 56 34 12 (hexadecimal) give 0x12345678 on any
    // processor.
    for (std::size_t i = length; i-- > 0;)
    {
        value = value << 8 | id[offset + i];
    }
    return value;
}
}

ComputerId& computerId()
{
    static ComputerId id{};
    return id;
}

void ensureComputerId()
{
    if (!Service<SettingsBackend>::installed())
    {
        return;
    }
    std::unique_ptr<SettingsKey> key = Service<SettingsBackend>::get().openKey(identityKeyPath, identityKeyClass);
    if (!key)
    {
        return;
    }
    ComputerId& id = computerId();
    const std::optional<SettingsValue> stored = key->read(identityValueName);
    // A stored value of another type or length is treated as absent and gets overwritten below.
    if (stored && stored->type == SettingsValue::Type::Binary && stored->bytes.size() == id.size())
    {
        std::copy(stored->bytes.begin(), stored->bytes.end(), id.begin());
        return;
    }
    ComputerId fresh{};
    if (!Service<SystemInfo>::installed() || !Service<SystemInfo>::get().newGuid(fresh))
    {
        return;
    }
    // Set before the write, so the new identifier serves this run even if storing fails.
    id = fresh;
    key->write(identityValueName, SettingsValue::ofBinary(std::string(id.begin(), id.end())));
}

std::string computerIdText(const ComputerId& id)
{
    char text[64];
    // The result is 40 characters, which fits the buffer with its terminator. id[8] is padded to
    // four digits: 0xAB prints as "00AB".
    std::snprintf(text, sizeof text, "%8.8X-%4.4X-%4.4X-%4.4X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X",
                  static_cast<unsigned>(littleEndian(id, 0, 4)), static_cast<unsigned>(littleEndian(id, 4, 2)),
                  static_cast<unsigned>(littleEndian(id, 6, 2)), static_cast<unsigned>(id[8]),
                  static_cast<unsigned>(id[9]), static_cast<unsigned>(id[10]), static_cast<unsigned>(id[11]),
                  static_cast<unsigned>(id[12]), static_cast<unsigned>(id[13]), static_cast<unsigned>(id[14]),
                  static_cast<unsigned>(id[15]), 0u);
    return text;
}

std::string computerIdText()
{
    return computerIdText(computerId());
}
