/*
 * Works out the user's configuration and data directories from the environment, and gives the
 * first to SettingsFileBackend as its root when an XdgSettings is made.
 */
#include "backends/linux/XdgSettings.h"

#include <cstdlib>

XdgSettings::XdgSettings() : SettingsFileBackend(configDirectory()) {}

std::filesystem::path XdgSettings::configDirectory()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value counts as unset, so the result is an absolute path or empty.
    if (configHome && configHome[0] == '/')
    {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
    {
        return std::filesystem::path(home) / ".config";
    }
    return {};
}

std::filesystem::path XdgSettings::dataDirectory()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
    {
        return dataHome;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
    {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return {};
}
