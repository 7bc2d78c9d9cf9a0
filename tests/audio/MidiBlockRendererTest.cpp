/*
 * Checks how renderMidiBlock cuts a block of samples at the moments when events fall due. One
 * recorder stands in for both the event output and the synthesis, so a single log shows how
 * sending and rendering interleave. The timing object carries its position from one block to the
 * next, and the return value counts the buffers that played out.
 */
#include "audio/MidiBlockRenderer.h"
#include "platform/StreamEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The status is in the lowest byte, then the pitch and the velocity: 0x90, 0x3C, 0x50.
constexpr std::uint32_t noteOn = 0x503C90;
constexpr std::uint32_t noteOff = 0x003C80;

// Records what reaches the synthesizer in order: each event, and each rendered piece as
// "offset+frames", so that the test sees at which sample of the block every event was sent.
struct Synthesizer : MidiEventOutput, MidiSynthesis
{
    void send(std::uint32_t event) override { log.push_back(event == noteOn ? "on" : "off"); }
    void synthesize(int offset, int frames) override
    {
        log.push_back(std::to_string(offset) + "+" + std::to_string(frames));
    }
    std::vector<std::string> log;
};

// Time in samples at 48 kHz, 96 ticks per quarter note: a tick at the default tempo is 250 samples.
MidiStreamTiming timingOf(const MidiStreamBuffer& buffer)
{
    MidiStreamTiming timing(48000);
    timing.setTimeDivision(96);
    timing.queue(buffer);
    return timing;
}
}

TEST(MidiBlockRenderer, SendsEachEventAtItsSampleAndRendersTheSamplesBetween)
{
    const StreamEvent song[] = {{0, 0, noteOn}, {1, 0, noteOff}, {2, 0, noteOn}};
    MidiStreamTiming timing = timingOf({song, 3});
    Synthesizer synthesizer;

    // The events fall at samples 0, 250 and 750. The block ends at 600, so the last event is left
    // for sample 150 of the next block.
    EXPECT_EQ(renderMidiBlock(timing, true, synthesizer, synthesizer, 600), 0);
    EXPECT_EQ(synthesizer.log, (std::vector<std::string>{"on", "0+250", "off", "250+350"}));

    synthesizer.log.clear();
    EXPECT_EQ(renderMidiBlock(timing, true, synthesizer, synthesizer, 300), 1) << "the buffer played out";
    EXPECT_EQ(synthesizer.log, (std::vector<std::string>{"0+150", "on", "150+150"}));
}

TEST(MidiBlockRenderer, AStoppedStreamStillSoundsButKeepsItsTime)
{
    const StreamEvent song[] = {{4, 0, noteOn}};
    MidiStreamTiming timing = timingOf({song, 1});
    Synthesizer synthesizer;

    EXPECT_EQ(renderMidiBlock(timing, false, synthesizer, synthesizer, 2000), 0);
    EXPECT_EQ(synthesizer.log, (std::vector<std::string>{"0+2000"}));
    // Four ticks of 250 samples are still ahead, although 2000 samples were rendered.
    EXPECT_EQ(timing.unitsUntilNextStep(), 1000u) << "no time passed while stopped";
}

TEST(MidiBlockRenderer, EventsWithoutTimeBetweenThemAreSpreadOverBlocks)
{
    const std::vector<StreamEvent> song(midiStepsPerBlock + 10, StreamEvent{0, 0, noteOn});
    MidiStreamTiming timing = timingOf({song.data(), static_cast<std::uint32_t>(song.size())});
    Synthesizer synthesizer;

    EXPECT_EQ(renderMidiBlock(timing, true, synthesizer, synthesizer, 128), 0);
    // One log entry for each step allowed in a block, and one for the rendering.
    EXPECT_EQ(synthesizer.log.size(), static_cast<std::size_t>(midiStepsPerBlock) + 1);
    EXPECT_EQ(synthesizer.log.back(), "0+128") << "the block is rendered whole";

    synthesizer.log.clear();
    EXPECT_EQ(renderMidiBlock(timing, true, synthesizer, synthesizer, 128), 1);
    // The ten events left over and one rendering.
    EXPECT_EQ(synthesizer.log.size(), 11u) << "the rest follows in the next block";
}
