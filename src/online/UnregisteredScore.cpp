#include "online/UnregisteredScore.h"

#include <limits>

#include "online/SettingsStore.h"
#include "platform/ReplayStore.h"
#include "platform/Service.h"

namespace
{
const char* const scoreSetting = "unregisteredScore";
const char* const playTimeSetting = "unregisteredPlayTime";

ReplayStore* replayStore()
{
    return Service<ReplayStore>::installed() ? &Service<ReplayStore>::get() : nullptr;
}
}

void UnregisteredScore::keep(SettingsStore& settings, const UnregisteredScore& best)
{
    // The replay goes first: a score found without its own game's replay is still registered,
    // while a replay of another game beside it would be sent as its proof.
    if (ReplayStore* store = replayStore())
        store->save(unregisteredReplayName, best.replay);
    settings.writeNumber(playTimeSetting, best.playTime);
    settings.writeNumber(scoreSetting, static_cast<std::uint32_t>(best.score));
}

std::optional<UnregisteredScore> UnregisteredScore::kept(SettingsStore& settings)
{
    const std::uint32_t stored = settings.readNumber(scoreSetting);
    // Nothing kept, or a number no game can reach (written by hand).
    if (stored == 0 || stored > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    UnregisteredScore best;
    best.score = static_cast<std::int32_t>(stored);
    best.playTime = settings.readNumber(playTimeSetting);
    if (ReplayStore* store = replayStore())
        best.replay = store->load(unregisteredReplayName).value_or(std::string());
    return best;
}

void UnregisteredScore::forget(SettingsStore& settings)
{
    settings.writeNumber(scoreSetting, 0);
    settings.writeNumber(playTimeSetting, 0);
    if (ReplayStore* store = replayStore())
        store->save(unregisteredReplayName, std::string());
}
