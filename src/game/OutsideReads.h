#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/Replay.h"
#include "platform/KeyboardController.h"

// The one place through which the game reads what decides it: the keys of every tick, the
// millisecond clock of its rules, the foreground state and the sound switches. Between a game's
// start and its end it records all of it; given a replay, it hands the recorded values back
// instead, so that the same game runs again. The engine's pacing reads the clock directly: it
// decides when a tick runs, never what it does.
class OutsideReads : public KeySampler
{
public:
    // The millisecond clock as the rules read it.
    std::uint32_t clock(ClockUse use);
    KeySample sampleKeys(KeyboardController& keyboard) override;
    // The game's sound switches, recorded and played back with each tick.
    void watchSwitches(bool& music, bool& effects);

    // Around every tick: before its input sample, and after its update.
    void beginTick(KeyboardController& keyboard);
    void endTick();
    void noteDraw();

    // A game starts: recording begins here (with the play scene's freeze it inherits), or, when a
    // replay is being played back, its ticks start from the next tick.
    void beginGame(bool playFrozen, std::int32_t freezeTicks);
    // Whether a game is being recorded or played back right now.
    bool inGame() const { return mode == Mode::recording || mode == Mode::playing; }
    std::uint32_t ticksOfGame() const { return gameTicks; }
    // The game ended: a recording becomes the finished replay; a playback ends.
    void endGame(const ReplayOutcome& outcome);
    // The replay of the game that ended last, once.
    std::optional<Replay> takeFinished();

    // From the next game start on, the game is this replay.
    void play(Replay replay);
    bool playingBack() const { return mode == Mode::playbackArmed || mode == Mode::playing; }
    // The played game reached its recorded end (or gave up on a fault).
    bool playbackEnded() const { return played && mode == Mode::live; }
    // Recorded ticks to play: none once the playback has left the recording, since every tick after
    // the first divergence is a tick of another game.
    bool ticksLeft() const { return mode == Mode::playing && runIndex < replay.ticks.size() && fault.empty(); }
    // How many frames were drawn before the next recorded tick.
    std::uint32_t nextDraws() const;
    // Why the playback no longer matches the recording (it asked for values the replay lacks);
    // empty while it matches.
    const std::string& playbackFault() const { return fault; }
    // Values the replay holds that the playback never asked for.
    bool readingsLeft() const;
    // The outcome the playback reached at its end.
    const ReplayOutcome& playedOutcome() const { return reachedOutcome; }

private:
    enum class Mode
    {
        live,
        recording,
        playbackArmed,
        playing,
    };
    void failPlayback(const std::string& why);

    Mode mode = Mode::live;
    bool* musicOn = nullptr;
    bool* effectsOn = nullptr;
    std::uint32_t drawsSinceTick = 0;
    std::uint32_t gameTicks = 0;

    // Recording: the sample of the tick under way.
    bool tickOpen = false;
    TickSample current;
    Replay replay;
    std::optional<Replay> finished;

    // Playback.
    bool played = false;
    std::size_t runIndex = 0;
    std::uint32_t usedOfRun = 0;
    std::array<std::size_t, clockUseCount> readIndex{};
    std::string fault;
    ReplayOutcome reachedOutcome;
};
