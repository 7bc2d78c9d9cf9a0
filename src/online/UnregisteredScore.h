#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SettingsStore;

// A best score the score server has not taken yet. It is kept beside the settings (its score and
// play time as settings, its game's replay in the replay store) as soon as it is set, so that a
// failed registration, a cancelled dialog or the program's end cannot lose it: the next run offers
// it again until it is registered or beaten.
struct UnregisteredScore
{
    std::int32_t score = 0;
    // Milliseconds played in the game that set it.
    std::uint32_t playTime = 0;
    // The game's replay file; empty when there is none.
    std::string replay;

    // Keeps it in place of the one kept before.
    static void keep(SettingsStore& settings, const UnregisteredScore& best);
    // The one an earlier run kept, if any.
    static std::optional<UnregisteredScore> kept(SettingsStore& settings);
    // It has been registered: nothing is offered any more.
    static void forget(SettingsStore& settings);
};

// The replay store's name of the kept score's game.
inline constexpr const char* unregisteredReplayName = "unregistered.sndr";
