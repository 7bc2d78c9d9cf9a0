#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the game logic reads from the clock, one sequence each: the random seed of a level, the
// level's start (for the time bonus), the moment a customer is pushed out (the bonus itself) and
// the play clock's edges.
enum class ClockUse : std::uint8_t
{
    seed,
    levelStart,
    timeBonus,
    playClock,
};
inline constexpr std::size_t clockUseCount = 4;

// What one tick read from outside, packed into one number: the six keys of the sample, whether the
// keyboard was read at all (the window was in the foreground), the music and effect switches, and
// how many frames were drawn since the previous tick.
struct TickSample
{
    // Bits of keys, in the order the keyboard reads them.
    enum Key : std::uint8_t
    {
        right = 1,
        down = 2,
        left = 4,
        up = 8,
        space = 16,
        enter = 32,
    };
    static constexpr std::uint32_t drawLimit = 15;

    std::uint8_t keys = 0;
    bool keyboardRead = true;
    bool musicOn = true;
    bool effectsOn = true;
    std::uint32_t draws = 0;

    std::uint32_t packed() const;
    static TickSample unpack(std::uint32_t value);
    // Packed values above this are no tick sample.
    static constexpr std::uint32_t packedLimit = (drawLimit << 9) | 0x1FFu;
};

// Equal tick samples in a row.
struct TickRun
{
    std::uint32_t sample = 0;
    std::uint32_t count = 0;
};

// How a recorded game ended and where it stood.
struct ReplayOutcome
{
    // False for a game left for a new one (or ended otherwise) before its last life was lost.
    bool gameOver = false;
    std::int32_t score = 0;
    std::int32_t level = 0;
    std::int32_t lives = 0;
    std::uint32_t ticks = 0;
    std::uint32_t playTimeMs = 0;

    bool operator==(const ReplayOutcome&) const = default;
};

// One game from its start to its end, as far as it depends on anything outside the program: every
// tick's sample, every clock reading of the rules, and the state of the play scene's freeze that a
// game can inherit from the one before. Playing these back on any platform repeats the game.
struct Replay
{
    std::string gameVersion;
    // The recording program's file, as a score registration reports it.
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
    ReplayOutcome outcome;
    bool playFrozen = false;
    std::int32_t playFreezeTicks = 0;
    std::array<std::vector<std::uint32_t>, clockUseCount> clockReadings;
    std::vector<TickRun> ticks;

    void appendTick(const TickSample& sample);
    std::uint32_t tickCount() const;
};
