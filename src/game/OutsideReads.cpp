/*
 * Stands between the game and its inputs, and acts by mode: live passes values through, recording
 * also stores them, and playback replaces them with stored ones. beginGame starts a recording, or
 * turns an armed playback into a playing one; endGame returns either to live. Within a recorded
 * game, beginTick opens a sample, sampleKeys adds the keys and endTick appends it, so the three
 * must run in that order.
 */
#include "game/OutsideReads.h"

#include <utility>

#include "game/GameVersion.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"

namespace
{
std::uint8_t bitsOf(const KeySample& keys)
{
    std::uint8_t bits = 0;
    bits |= keys.right ? TickSample::right : 0;
    bits |= keys.down ? TickSample::down : 0;
    bits |= keys.left ? TickSample::left : 0;
    bits |= keys.up ? TickSample::up : 0;
    bits |= keys.space ? TickSample::space : 0;
    bits |= keys.enter ? TickSample::enter : 0;
    return bits;
}

// Filled by position: the order here must be that of KeySample's fields.
KeySample keysOf(std::uint8_t bits)
{
    return {(bits & TickSample::right) != 0, (bits & TickSample::down) != 0,  (bits & TickSample::left) != 0,
            (bits & TickSample::up) != 0,    (bits & TickSample::space) != 0, (bits & TickSample::enter) != 0};
}
}

std::uint32_t OutsideReads::clock(ClockUse use)
{
    const auto index = static_cast<std::size_t>(use);
    // An armed playback already uses recorded readings, so those taken before beginGame count as
    // well.
    if (mode == Mode::playbackArmed || mode == Mode::playing)
    {
        const std::vector<std::uint32_t>& readings = replay.clockReadings[index];
        if (readIndex[index] < readings.size())
            return readings[readIndex[index]++];
        failPlayback("the game read the clock more often than the replay recorded");
        // Repeating the last reading lets the game run on after the fault without time jumping.
        return readings.empty() ? 0 : readings.back();
    }
    const std::uint32_t now = Service<SystemClock>::get().milliseconds();
    if (mode == Mode::recording)
        replay.clockReadings[index].push_back(now);
    return now;
}

KeySample OutsideReads::sampleKeys(KeyboardController& keyboard)
{
    if (mode == Mode::playing)
        return keysOf(current.keys);
    // Once a replay has been played, the keys of the person watching decide nothing.
    if (mode == Mode::playbackArmed || played)
        return {};
    const KeySample keys = keyboard.sampleKeys();
    // Outside an open tick the keys still reach the game but are not recorded.
    if (tickOpen)
        current.keys = bitsOf(keys);
    return keys;
}

void OutsideReads::watchSwitches(bool& music, bool& effects)
{
    musicOn = &music;
    effectsOn = &effects;
}

void OutsideReads::beginTick(KeyboardController& keyboard)
{
    // Taken in every mode, so draws from before a recording do not pile up into its first tick.
    const std::uint32_t draws = std::exchange(drawsSinceTick, 0);
    if (mode == Mode::recording)
    {
        tickOpen = true;
        current = TickSample{};
        current.keyboardRead = keyboard.windowInForeground;
        // A switch that is not watched counts as on.
        current.musicOn = musicOn == nullptr || *musicOn;
        current.effectsOn = effectsOn == nullptr || *effectsOn;
        current.draws = draws;
        return;
    }
    if (mode != Mode::playing)
        return;
    if (runIndex >= replay.ticks.size())
    {
        failPlayback("the game went on past the recorded ticks");
        current = TickSample{};
        // Past the recording, the ticks run as if the window were in the background.
        current.keyboardRead = false;
    }
    else
    {
        current = TickSample::unpack(replay.ticks[runIndex].sample);
        // A run with count 3 supplies three ticks; the third use moves on to the next run.
        if (++usedOfRun == replay.ticks[runIndex].count)
        {
            ++runIndex;
            usedOfRun = 0;
        }
    }
    keyboard.windowInForeground = current.keyboardRead;
    if (musicOn)
        *musicOn = current.musicOn;
    if (effectsOn)
        *effectsOn = current.effectsOn;
    ++gameTicks;
}

void OutsideReads::endTick()
{
    if (!tickOpen)
        return;
    // Closed even when the game ended during the tick; the sample is then dropped.
    tickOpen = false;
    if (mode != Mode::recording)
        return;
    replay.appendTick(current);
    ++gameTicks;
}

void OutsideReads::noteDraw()
{
    ++drawsSinceTick;
}

void OutsideReads::beginGame(bool playFrozen, std::int32_t freezeTicks)
{
    gameTicks = 0;
    if (mode == Mode::playbackArmed)
    {
        mode = Mode::playing;
        return;
    }
    if (mode == Mode::playing)
        return;
    mode = Mode::recording;
    // If a game starts inside an open tick, that tick must not be appended to the new recording.
    tickOpen = false;
    replay = Replay{};
    replay.gameVersion = gameVersion;
    replay.playFrozen = playFrozen;
    replay.playFreezeTicks = freezeTicks;
}

void OutsideReads::endGame(const ReplayOutcome& outcome)
{
    if (mode == Mode::recording)
    {
        replay.outcome = outcome;
        // The recording's own count replaces whatever the caller put in.
        replay.outcome.ticks = replay.tickCount();
        finished = std::move(replay);
        replay = Replay{};
        mode = Mode::live;
    }
    else if (mode == Mode::playing)
    {
        reachedOutcome = outcome;
        reachedOutcome.ticks = gameTicks;
        mode = Mode::live;
    }
}

std::optional<Replay> OutsideReads::takeFinished()
{
    return std::exchange(finished, std::nullopt);
}

void OutsideReads::play(Replay recorded)
{
    replay = std::move(recorded);
    mode = Mode::playbackArmed;
    played = true;
    runIndex = 0;
    usedOfRun = 0;
    readIndex.fill(0);
    fault.clear();
    gameTicks = 0;
}

std::uint32_t OutsideReads::nextDraws() const
{
    // Also 0 after a fault, as ticksLeft is then false.
    if (!ticksLeft())
        return 0;
    return TickSample::unpack(replay.ticks[runIndex].sample).draws;
}

bool OutsideReads::readingsLeft() const
{
    for (std::size_t use = 0; use < clockUseCount; ++use)
    {
        if (readIndex[use] < replay.clockReadings[use].size())
            return true;
    }
    return runIndex < replay.ticks.size();
}

void OutsideReads::failPlayback(const std::string& why)
{
    // The first fault is kept; later ones may only follow from it.
    if (fault.empty())
        fault = why;
}
