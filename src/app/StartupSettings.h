#pragma once

#include <cstdint>
#include <string>

class ButtonBar;
class GuardedCounter;
class MenuHost;
class SettingsStore;
class StringTable;
struct DialogRequests;
struct OnlineConfig;
struct RegistrationRecord;

// The start-up and exit steps that bring back what the program keeps between runs: the language,
// the user name of the last registration and the total play time.

// "SOFTWARE\brimlo\" and the title, every space of the path replaced by an underscore.
std::string settingsKeyPath(const std::string& title);
// Opens (creating it if needed) the program's settings key; without it the defaults are used.
bool openSettings(SettingsStore& settings, const std::string& title);

// Clears the registration record and keeps the best score's storage in it, fills in the game's
// number and the remembered user name, brings back the best score an earlier run could not
// register (with its play time and replay), and reads the stored play time.
void prepareRegistration(RegistrationRecord& record, GuardedCounter& bestScore, SettingsStore& settings,
                         DialogRequests& requests, std::uint32_t& storedPlayTime);

// Lets the table translate the window's menu and the panel, then loads the stored language
// (English when none is stored or the number names no language).
void loadStoredLanguage(StringTable& strings, MenuHost* windowMenu, ButtonBar* panel, SettingsStore& settings,
                        const OnlineConfig& online);

// At exit: this run's play time is added to the stored total (wrapping at 2^32). The total is read
// again first, so that another instance that ended meanwhile keeps its own play time in it.
void savePlayTime(SettingsStore& settings, std::uint32_t runPlayTime);
