#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/MidiStream.h"

// Where a MIDI stream's events go when their time has come: a synthesizer, a device, a record.
class MidiEventOutput
{
public:
    virtual ~MidiEventOutput() = default;
    // Every event is sent, tempo changes included (the timing has already applied them).
    virtual void send(std::uint32_t event) = 0;
};

// The timing of a MIDI stream without a device of its own: the queued buffers, each event after
// its delta in ticks of the time division, tempo events changing the tick length, and the end of
// each buffer. Time is given in units of the caller's clock (milliseconds, samples), unitsPerSecond
// of them to the second. Not thread-safe: the owner guards it.
class MidiStreamTiming
{
public:
    enum class Step
    {
        Played,     // the next event was sent
        BufferDone, // the buffer at the head of the queue has played out and was taken off
        Waiting,    // the next event's time has not come yet
        Idle,       // nothing is queued
    };

    static constexpr std::uint32_t defaultTempo = 500000;

    explicit MidiStreamTiming(std::uint32_t unitsPerSecond);

    // Back to the state of a newly opened stream: nothing queued, no time owed, the default tempo.
    void reset();
    void setTimeDivision(std::uint16_t ticksPerQuarterNote);
    void queue(const MidiStreamBuffer& buffer);
    // Takes the head buffer off the queue at once; false when none is queued.
    bool dropHead();
    std::size_t queuedBuffers() const { return pending.size(); }

    // The stream has this much more time to play.
    void addTime(std::uint64_t units);
    // Time owed while nothing was queued is not kept for a later buffer.
    void forgetTime() { budget = 0; }
    // One step of playing: sends the next event if its time has come, or takes the head buffer off
    // when it has played out.
    Step step(MidiEventOutput& output);
    // How much more time the next step needs before it can send or finish anything: 0 when it can
    // at once, nothing while no buffer is queued.
    std::optional<std::uint64_t> unitsUntilNextStep() const;

    std::uint32_t microsecondsPerQuarterNote() const { return tempo; }

private:
    // The cost of an event's delta in the budget's scale, saturating instead of wrapping.
    std::uint64_t costOf(const StreamEvent& event) const;

    std::uint32_t unitsPerSecond;
    std::deque<MidiStreamBuffer> pending;
    std::uint16_t ticksPerQuarter = 0;
    std::uint32_t tempo = defaultTempo;
    // Position in the head buffer and the time it has been given, scaled so that every tick
    // boundary falls on a whole number: a unit of time is 1000000 * ticksPerQuarter, a tick at
    // tempo t is t * unitsPerSecond.
    std::uint32_t nextEvent = 0;
    std::uint64_t budget = 0;
};
