/*
 * Drives MidiStreamTiming by hand: buffers are queued, time is added in units of the rate given to
 * the constructor, and steps are taken until nothing more is due. The event output records the
 * words sent, so both the moment and the order of events can be checked. Adding time plays nothing
 * by itself; events go out when step is called. Tempo changes, the passage between buffers,
 * dropping, resetting and extreme deltas each have a test.
 */
#include "audio/MidiStreamTiming.h"
#include "platform/StreamEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SentEvents : MidiEventOutput
{
    void send(std::uint32_t event) override { sent.push_back(event); }
    std::vector<std::uint32_t> sent;
};

constexpr std::uint32_t noteOn = 0x503C90;
constexpr std::uint32_t noteOff = 0x003C80;
// The flag in the top byte marks a tempo event, and the low 24 bits hold the microseconds per
// quarter note.
constexpr std::uint32_t quarterOf250ms = streamTempoFlag + 250000;

// Runs every step that needs no more time; the steps in order.
std::vector<MidiStreamTiming::Step> stepsDue(MidiStreamTiming& timing, MidiEventOutput& output)
{
    std::vector<MidiStreamTiming::Step> steps;
    for (;;)
    {
        const MidiStreamTiming::Step step = timing.step(output);
        // These two results mean that nothing more can happen without time or a new buffer, so
        // they end the loop and are left out of the list.
        if (step == MidiStreamTiming::Step::Waiting || step == MidiStreamTiming::Step::Idle)
            return steps;
        steps.push_back(step);
    }
}
}

TEST(MidiStreamTiming, PlaysEachEventAfterItsDeltaAtTheCurrentTempo)
{
    // Time in samples at 48 kHz, 96 ticks per quarter note.
    MidiStreamTiming timing(48000);
    timing.setTimeDivision(96);
    const StreamEvent song[] = {{0, 0, noteOn}, {96, 0, noteOff}, {0, 0, quarterOf250ms}, {48, 0, noteOn}};
    timing.queue({song, 4});
    SentEvents output;

    EXPECT_EQ(timing.unitsUntilNextStep(), 0u);
    EXPECT_EQ(timing.step(output), MidiStreamTiming::Step::Played);
    // A quarter note at the default 500000 us is 24000 samples.
    EXPECT_EQ(timing.unitsUntilNextStep(), 24000u);
    timing.addTime(23999);
    EXPECT_EQ(timing.step(output), MidiStreamTiming::Step::Waiting);
    EXPECT_EQ(timing.unitsUntilNextStep(), 1u);
    timing.addTime(1);
    // The note off and the tempo event, whose delta is 0, fall due at the same sample.
    EXPECT_EQ(stepsDue(timing, output).size(), 2u);
    EXPECT_EQ(timing.microsecondsPerQuarterNote(), 250000u);
    // Half a quarter note at the new tempo: 6000 samples.
    EXPECT_EQ(timing.unitsUntilNextStep(), 6000u);
    timing.addTime(6000);
    EXPECT_EQ(timing.step(output), MidiStreamTiming::Step::Played);
    EXPECT_EQ(output.sent, (std::vector<std::uint32_t>{noteOn, noteOff, quarterOf250ms, noteOn}));
}

TEST(MidiStreamTiming, MovesFromBufferToBufferAndReportsEachOneDone)
{
    // At 1000 units per second a unit is a millisecond, so 96 ticks at the default tempo are 500
    // units.
    MidiStreamTiming timing(1000);
    timing.setTimeDivision(96);
    const StreamEvent first[] = {{0, 0, noteOn}, {96, 0, noteOff}};
    const StreamEvent second[] = {{96, 0, noteOn}};
    timing.queue({first, 2});
    timing.queue({second, 1});
    SentEvents output;
    using Step = MidiStreamTiming::Step;

    EXPECT_EQ(stepsDue(timing, output), (std::vector<Step>{Step::Played}));
    // Time left over after a buffer's last event counts towards the next buffer's first.
    timing.addTime(600);
    // The note off uses 500 of the 600 units. The remaining 100 count towards the second buffer,
    // which leaves 400 of its 500.
    EXPECT_EQ(stepsDue(timing, output), (std::vector<Step>{Step::Played, Step::BufferDone}));
    EXPECT_EQ(timing.queuedBuffers(), 1u);
    EXPECT_EQ(timing.unitsUntilNextStep(), 400u);
    timing.addTime(400);
    EXPECT_EQ(stepsDue(timing, output), (std::vector<Step>{Step::Played, Step::BufferDone}));
    EXPECT_EQ(timing.step(output), Step::Idle);
    // With an empty queue there is no next step, which is different from a step due in 0 units.
    EXPECT_FALSE(timing.unitsUntilNextStep().has_value());
    EXPECT_EQ(output.sent.size(), 3u);
}

TEST(MidiStreamTiming, DroppingAndResettingForgetTheQueueAndTheTempo)
{
    MidiStreamTiming timing(1000);
    timing.setTimeDivision(96);
    const StreamEvent song[] = {{0, 0, quarterOf250ms}, {96, 0, noteOn}};
    timing.queue({song, 2});
    timing.queue({song, 2});
    SentEvents output;
    // Plays the tempo event, so the head buffer is dropped while it waits for its second event;
    // that wait must go with it.
    timing.step(output);
    EXPECT_TRUE(timing.dropHead());
    EXPECT_EQ(timing.queuedBuffers(), 1u);
    // The next buffer starts at its own first event.
    EXPECT_EQ(timing.unitsUntilNextStep(), 0u);

    timing.reset();
    EXPECT_EQ(timing.queuedBuffers(), 0u);
    EXPECT_FALSE(timing.dropHead());
    EXPECT_EQ(timing.microsecondsPerQuarterNote(), MidiStreamTiming::defaultTempo);
}

TEST(MidiStreamTiming, HugeDeltasWaitInsteadOfWrappingRound)
{
    MidiStreamTiming timing(48000);
    timing.setTimeDivision(1);
    // The largest tempo and the largest delta together. Multiplied with the rate of 48000 they
    // give about 3.5e21, more than 64 bits hold, so a plain product would wrap and could make the
    // note due far too early.
    const StreamEvent song[] = {{0, 0, streamTempoFlag + 0xFFFFFF}, {0xFFFFFFFF, 0, noteOn}};
    timing.queue({song, 2});
    SentEvents output;
    timing.step(output);
    timing.addTime(48000ull * 3600);
    EXPECT_EQ(timing.step(output), MidiStreamTiming::Step::Waiting);
}
