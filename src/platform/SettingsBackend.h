#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One named value of a settings key. The three types are the ones the program stores: a 32-bit
// number, a text, and raw bytes (the 16-byte computer identifier).
struct SettingsValue
{
    enum class Type
    {
        Number,
        String,
        Binary
    };

    Type type = Type::Number;
    std::uint32_t number = 0;
    std::string bytes; // the text of a String, the bytes of a Binary; unused for a Number

    static SettingsValue ofNumber(std::uint32_t value) { return {Type::Number, value, {}}; }
    static SettingsValue ofString(std::string text) { return {Type::String, 0, std::move(text)}; }
    static SettingsValue ofBinary(std::string data) { return {Type::Binary, 0, std::move(data)}; }
    bool operator==(const SettingsValue&) const = default;
};

// An open settings key: named values that persist between runs.
class SettingsKey
{
public:
    virtual ~SettingsKey() = default;
    // The stored value, or nothing when it is absent or cannot be read.
    virtual std::optional<SettingsValue> read(const std::string& name) = 0;
    // Stores the value under the name, replacing what was there; true once it is stored.
    virtual bool write(const std::string& name, const SettingsValue& value) = 0;
};

// Where settings keys live: the system registry on Windows, small files elsewhere.
class SettingsBackend
{
public:
    virtual ~SettingsBackend() = default;
    // Opens the key, creating it when it does not exist. path is a registry-style path with
    // backslashes ("SOFTWARE\\brimlo\\Sandolin"); className is the registry class given to a new
    // key. Null when the key can neither be opened nor created.
    virtual std::unique_ptr<SettingsKey> openKey(const std::string& path, const std::string& className) = 0;
};
