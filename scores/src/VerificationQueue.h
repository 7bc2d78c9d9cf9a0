#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ScoreDatabase.h"
#include "ScoreStore.h"

// A replay taken from the queue by one worker, with what its registration claims.
struct ClaimedReplay
{
    std::int64_t registration = 0;
    std::int64_t score = 0;
    std::int64_t playMs = 0;
    // The registration's program file, which names the game version that plays the replay.
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
    // Empty when the replay is gone (e.g. replaced meanwhile).
    std::string bytes;
};

// The replays that prove registrations and the verifications still to do, in the database, so
// that any instance (or a worker process of its own) on the same database takes its share, a
// restart loses nothing and nothing waits in memory.
class VerificationQueue
{
public:
    VerificationQueue(ScoreDatabase& database, ScoreStore& store) : database(database), store(store) {}

    // Stores the replay as the proof of the user's newest registration of that computer and score
    // that is not verified yet (replacing a replay it had) and queues its verification, in one
    // transaction. The registration, or nothing when no such registration exists.
    std::optional<std::int64_t> attach(std::int64_t userId, const std::string& computerId, std::int64_t score,
                                       const std::string& replay, std::int64_t now);
    // Takes the oldest verification that no worker holds, for this worker until now + leaseMs.
    std::optional<ClaimedReplay> claim(const std::string& worker, std::int64_t now, std::int64_t leaseMs);
    // Lands the verdict while the worker still holds the verification: the queue row goes, the
    // registration is marked, and the replay is dropped when it is rejected or is no longer the
    // proof of the player's best verified score, in one transaction. False when the verification
    // had passed to another worker or was replaced by a new upload: then nothing changes.
    bool finish(const std::string& worker, std::int64_t registration, Verification verdict);

    struct Depth
    {
        std::int64_t waiting = 0;
        std::int64_t oldestQueuedAt = 0; // 0 when none waits
    };
    Depth depth();
    // The replay of a verified registration, for watching.
    std::optional<std::string> verifiedReplay(std::int64_t registration);
    // Moves the replays an earlier version kept as hexadecimal text in the registrations into
    // the replays table as bytes (those of rejected registrations are dropped).
    void moveTextReplays();

private:
    ScoreDatabase& database;
    ScoreStore& store;
};
