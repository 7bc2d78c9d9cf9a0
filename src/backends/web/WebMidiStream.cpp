#include "backends/web/WebMidiStream.h"

#include <algorithm>

#include "backends/web/WebPage.h"

namespace
{
// A block never sends more events than this; the rest wait for the next block.
constexpr int stepsPerBlock = 4096;
}

void WebMidiStream::ToSynthesizer::send(std::uint32_t event)
{
    webPage::sendMidi(event);
}

WebMidiStream::WebMidiStream(int rate) : sampleRate(rate), timing(static_cast<std::uint32_t>(rate > 0 ? rate : 1)) {}

bool WebMidiStream::open(MidiStreamListener& streamListener)
{
    if (sampleRate <= 0)
        return false;
    listener = &streamListener;
    running = false;
    timing.reset();
    return true;
}

bool WebMidiStream::setTimeDivision(std::uint16_t ticksPerQuarterNote)
{
    if (ticksPerQuarterNote == 0)
        return false;
    timing.setTimeDivision(ticksPerQuarterNote);
    return true;
}

void WebMidiStream::queue(const MidiStreamBuffer& buffer)
{
    timing.queue(buffer);
}

void WebMidiStream::restart()
{
    running = true;
}

// Every queued buffer is handed back as done, as the system's stream does when it is stopped.
void WebMidiStream::stop()
{
    running = false;
    std::size_t handedBack = 0;
    while (timing.dropHead())
        ++handedBack;
    timing.forgetTime();
    webPage::silenceMusic();
    for (; handedBack > 0 && listener != nullptr; --handedBack)
        listener->bufferDone();
}

void WebMidiStream::close()
{
    running = false;
    listener = nullptr;
    timing.reset();
    webPage::silenceMusic();
}

void WebMidiStream::renderBlock(int frames)
{
    if (frames <= 0)
        return;
    int steps = 0;
    int done = 0;
    int buffersDone = 0;
    while (done < frames)
    {
        while (running && steps < stepsPerBlock)
        {
            const MidiStreamTiming::Step step = timing.step(output);
            if (step == MidiStreamTiming::Step::Waiting || step == MidiStreamTiming::Step::Idle)
                break;
            ++steps;
            if (step == MidiStreamTiming::Step::BufferDone)
                ++buffersDone;
        }
        int chunk = frames - done;
        if (running)
        {
            if (std::optional<std::uint64_t> until = timing.unitsUntilNextStep(); until && *until > 0)
                chunk = static_cast<int>(std::min<std::uint64_t>(*until, static_cast<std::uint64_t>(chunk)));
        }
        webPage::renderMusic(done, chunk);
        if (running)
            timing.addTime(static_cast<std::uint64_t>(chunk));
        done += chunk;
    }
    if (running && timing.queuedBuffers() == 0)
        timing.forgetTime();
    for (; buffersDone > 0 && listener != nullptr; --buffersDone)
        listener->bufferDone();
}
