/*
 * Reads and writes named values through the key object that open obtains from the installed
 * SettingsBackend. Reads check the stored type and turn a missing or mismatched value into 0 or
 * null, while writes hand back the key's own result. Text read is copied into the store's buffer,
 * so the next successful readString overwrites it.
 */
#include "online/SettingsStore.h"

#include <cstring>

#include "platform/Service.h"
#include "platform/TextEncoding.h"

namespace
{
// A registry key's class string; kept so that a Windows registry key looks as it always has.
const char* const settingsKeyClass = "REG_DWORD";
}

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

bool SettingsStore::open(const std::string& path)
{
    // The old key goes first, so a failed open leaves the store closed rather than on the previous
    // path.
    key.reset();
    if (Service<SettingsBackend>::installed())
    {
        key = Service<SettingsBackend>::get().openKey(path, settingsKeyClass);
    }
    return key != nullptr;
}

std::uint32_t SettingsStore::readNumber(const std::string& name)
{
    if (!key)
    {
        return 0;
    }
    const std::optional<SettingsValue> value = key->read(name);
    if (!value || value->type != SettingsValue::Type::Number)
    {
        return 0;
    }
    return value->number;
}

const char* SettingsStore::readString(const std::string& name)
{
    if (!key)
    {
        return nullptr;
    }
    const std::optional<SettingsValue> value = key->read(name);
    // A text of 1023 bytes still fits, with its terminating null in the last place; one of 1024 is
    // refused.
    if (!value || value->type != SettingsValue::Type::String || value->bytes.size() >= stringCapacity)
    {
        return nullptr;
    }
    std::memcpy(stringBuffer, value->bytes.data(), value->bytes.size());
    stringBuffer[value->bytes.size()] = '\0';
    return stringBuffer;
}

bool SettingsStore::writeNumber(const std::string& name, std::uint32_t value)
{
    return key && key->write(name, SettingsValue::ofNumber(value));
}

bool SettingsStore::writeString(const std::string& name, const std::string& text)
{
    return key && key->write(name, SettingsValue::ofString(text));
}

bool SettingsStore::writeText(const std::string& name, const std::string& text)
{
    return writeString(name, utf8ToWindows1252(text));
}
