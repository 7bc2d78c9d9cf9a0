#pragma once

#include <cstdint>
#include <string>

#include "SimOptions.h"
#include "game/Replay.h"

// What playing a replay on the headless platform gave.
struct SimReplayResult
{
    enum class Status
    {
        // The replay was played; reproduced says whether it gave its recorded outcome.
        played,
        // The file could not be read, or a frame not written.
        fileError,
        // The bytes are no replay this program plays.
        refused,
    };
    Status status = Status::played;
    bool reproduced = false;
    ReplayOutcome outcome;
    // From the replay's header: who recorded it.
    std::string gameVersion;
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
    // Why the file was refused, or why the game did not reproduce.
    std::string problem;
};

// Plays a recorded game on the headless platform exactly as it was recorded: the real program
// starts, the game starts from the intro, and every recorded tick runs with its recorded keys,
// switches and clock readings (and, when frames are wanted, the frames drawn before it; a frame
// is written after each wanted tick, numbered from the game's first tick).
class SimReplay
{
public:
    static SimReplayResult playFile(const SimOptions& options, const std::string& path);
    static SimReplayResult play(const SimOptions& options, const std::string& bytes);
    // The result as one line of JSON: score, level, lives, ticks, play time, game over, the
    // recording program's version, integrity value and length and, when verifying, whether the
    // outcome was reproduced.
    static std::string json(const SimReplayResult& result, bool verifying);
};
