#pragma once

#include <filesystem>

#include "online/SettingsFileBackend.h"

// The settings keys as files below the user's XDG configuration directory: $XDG_CONFIG_HOME
// when it is an absolute path, otherwise ~/.config.
class XdgSettings : public SettingsFileBackend
{
public:
    XdgSettings();

    // The configuration directory, or empty when neither variable gives one.
    static std::filesystem::path configDirectory();
    // The data directory: $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share;
    // empty when neither gives one.
    static std::filesystem::path dataDirectory();
};
