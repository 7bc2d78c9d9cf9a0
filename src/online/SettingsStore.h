#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/SettingsBackend.h"

// The program's own settings key: language, total play time, the last registered user name.
// Opened once at start-up; without an open key every read yields nothing and every write fails,
// so the program runs on with its defaults.
class SettingsStore
{
public:
    static constexpr std::size_t stringCapacity = 1024;

    // The store of the program that the process runs: its settings key is one per machine and
    // user, and the platform layers read their own settings (the sound font) from it.
    static SettingsStore& instance();

    SettingsStore() = default;
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the key below the installed SettingsBackend, creating it when needed.
    bool open(const std::string& path);
    bool isOpen() const { return key != nullptr; }
    // The named number, or 0 when it is absent, not a number or unreadable.
    std::uint32_t readNumber(const std::string& name);
    // The named text, or null when it is absent, not a text, unreadable or longer than 1023
    // characters. The text lives in a buffer shared by every readString call: copy it at once.
    const char* readString(const std::string& name);
    bool writeNumber(const std::string& name, std::uint32_t value);
    bool writeString(const std::string& name, const std::string& text);
    // Stores a text of the program (UTF-8, as every text while it runs) in Windows-1252, the form
    // the program has always stored texts in; characters Windows-1252 cannot hold become '?'.
    bool writeText(const std::string& name, const std::string& text);

private:
    std::unique_ptr<SettingsKey> key;
    char stringBuffer[stringCapacity] = {};
};
