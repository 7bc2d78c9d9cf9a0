/*
 * Splits a block at the samples where events fall due: it sends what is due, renders up to the
 * next event, then credits the rendered frames to the timing, which makes that event due in the
 * next round.
 */
#include "audio/MidiBlockRenderer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

int renderMidiBlock(MidiStreamTiming& timing, bool running, MidiEventOutput& events, MidiSynthesis& sound, int frames)
{
    int steps = 0;
    int done = 0;
    int buffersDone = 0;
    while (done < frames)
    {
        while (running && steps < midiStepsPerBlock)
        {
            const MidiStreamTiming::Step step = timing.step(events);
            if (step == MidiStreamTiming::Step::Waiting || step == MidiStreamTiming::Step::Idle)
                break;
            ++steps;
            if (step == MidiStreamTiming::Step::BufferDone)
                ++buffersDone;
        }
        // Up to the next event's sample, or the rest of the block once the step limit is reached.
        int chunk = frames - done;
        if (running)
        {
            // With 512 frames and a single event due in 100, the rounds render 100 and 412; a wait
            // of 0 is ignored because a zero chunk would never end the loop.
            if (std::optional<std::uint64_t> until = timing.unitsUntilNextStep(); until && *until > 0)
                chunk = static_cast<int>(std::min<std::uint64_t>(*until, static_cast<std::uint64_t>(chunk)));
        }
        sound.synthesize(done, chunk);
        if (running)
            timing.addTime(static_cast<std::uint64_t>(chunk));
        done += chunk;
    }
    if (running && timing.queuedBuffers() == 0)
        timing.forgetTime();
    return buffersDone;
}
