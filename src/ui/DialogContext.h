#pragma once

#include <cstdint>

class GameAccess;
class GuardedCounter;
class SettingsStore;
class StringTable;
struct DialogRequests;
struct OnlineConfig;
struct RegistrationRecord;

// Everything the dialogs work with; the main loop fills it once.
struct DialogContext
{
    StringTable& strings;
    DialogRequests& requests;
    RegistrationRecord& record;
    SettingsStore& settings;
    const OnlineConfig& online;
    GameAccess& game;
    GuardedCounter& bestScore;
    // Play time of all earlier runs.
    const std::uint32_t& storedPlayTime;
};
