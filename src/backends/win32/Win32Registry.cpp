/*
 * Opens one settings path as a pair of registry keys, a writable one under HKEY_CURRENT_USER and a
 * read-only one under HKEY_LOCAL_MACHINE, and wraps both in a RegistryKey. Reads ask the first key
 * and turn to the second only for a name the first lacks; writes go to the first alone. Either
 * handle may be null, so a path that opens in just one place still gives a key.
 */
#include "backends/win32/Win32Registry.h"

#include <vector>

#include <windows.h>

namespace
{
// More than any value the program stores; a larger value is not read at all.
constexpr DWORD largestValue = 64 * 1024;

std::optional<SettingsValue> readValue(HKEY key, const std::string& name)
{
    if (key == nullptr)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this query only reports the type and size; the second one below fetches the
    // data.
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size > largestValue)
        return std::nullopt;
    // One byte more than the value, so that even an empty value gets a real buffer: with a null
    // pointer the second query would again report only the size.
    std::vector<BYTE> data(size + 1, 0);
    DWORD read = size;
    // A value that has grown since the first query no longer fits, fails here and reads as absent.
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &read) != ERROR_SUCCESS || read > size)
        return std::nullopt;
    switch (type)
    {
    case REG_DWORD: {
        if (read != 4)
            return std::nullopt;
        // The bytes are joined lowest first: 10 27 00 00 gives 0x2710, which is 10000. The top
        // byte is made unsigned before its shift, because 0x80 or more moved up by 24 bits does
        // not fit an int.
        const std::uint32_t number =
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
        return SettingsValue::ofNumber(number);
    }
    case REG_SZ: {
        // A stored text may or may not carry its terminating NUL; it ends at the first one.
        std::string text(reinterpret_cast<const char*>(data.data()), read);
        const std::size_t end = text.find('\0');
        if (end != std::string::npos)
            text.resize(end);
        return SettingsValue::ofString(std::move(text));
    }
    case REG_BINARY:
        return SettingsValue::ofBinary(std::string(reinterpret_cast<const char*>(data.data()), read));
    default:
        return std::nullopt;
    }
}

class RegistryKey : public SettingsKey
{
public:
    // Takes over both handles; the destructor closes them, and copying is deleted so that neither
    // is closed twice.
    RegistryKey(HKEY user, HKEY earlier) : user(user), earlier(earlier) {}
    ~RegistryKey() override
    {
        if (user)
            RegCloseKey(user);
        if (earlier)
            RegCloseKey(earlier);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    std::optional<SettingsValue> read(const std::string& name) override
    {
        std::optional<SettingsValue> value = readValue(user, name);
        if (!value && !exists(user, name))
            value = readValue(earlier, name);
        return value;
    }

    bool write(const std::string& name, const SettingsValue& value) override
    {
        if (user == nullptr)
            return false;
        switch (value.type)
        {
        case SettingsValue::Type::Number: {
            const DWORD number = value.number;
            return RegSetValueExA(user, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                  sizeof number) == ERROR_SUCCESS;
        }
        case SettingsValue::Type::String:
            // The size of a REG_SZ counts its terminating NUL: "abc" is stored as 4 bytes.
            return RegSetValueExA(user, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.bytes.c_str()),
                                  static_cast<DWORD>(value.bytes.size() + 1)) == ERROR_SUCCESS;
        case SettingsValue::Type::Binary:
            return RegSetValueExA(user, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(value.bytes.data()),
                                  static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
        }
        return false;
    }

private:
    // A value of the user's that is there but unreadable is not replaced by the older one.
    static bool exists(HKEY key, const std::string& name)
    {
        return key != nullptr &&
               RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }

    HKEY user;
    HKEY earlier;
};
}

std::unique_ptr<SettingsKey> Win32Registry::openKey(const std::string& path, const std::string& className)
{
    HKEY user = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, const_cast<char*>(className.c_str()),
                        REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &user,
                        nullptr) != ERROR_SUCCESS)
        user = nullptr;
    HKEY earlier = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &earlier) != ERROR_SUCCESS)
        earlier = nullptr;
    // With only the HKEY_LOCAL_MACHINE key open, reads still work and write() returns false.
    if (user == nullptr && earlier == nullptr)
        return nullptr;
    return std::make_unique<RegistryKey>(user, earlier);
}
