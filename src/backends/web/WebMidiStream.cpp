/*
 * Plays queued MIDI buffers block by block: renderBlock has the shared renderer send due events
 * and synthesize samples through two small adapters to the page. Opening resets the timing but
 * leaves the stream stopped until restart. The listener hears of each finished buffer once the
 * block or the stop is complete.
 */
#include "backends/web/WebMidiStream.h"

#include "audio/MidiBlockRenderer.h"
#include "backends/web/WebPage.h"

void WebMidiStream::ToSynthesizer::send(std::uint32_t event)
{
    webPage::sendMidi(event);
}

void WebMidiStream::PageSynthesizer::synthesize(int offset, int frames)
{
    webPage::renderMusic(offset, frames);
}

// The timing gets a rate of at least 1 even without audio; open still refuses, as it tests the
// rate that was passed in.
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
    // Buffers are counted while the queue empties and reported afterwards, so one that the
    // listener queues in reply is not dropped by this loop.
    std::size_t handedBack = 0;
    while (timing.dropHead())
        ++handedBack;
    timing.forgetTime();
    webPage::silenceMusic();
    // The listener is tested each round because bufferDone may close the stream, which clears it.
    for (; handedBack > 0 && listener != nullptr; --handedBack)
        listener->bufferDone();
}

void WebMidiStream::close()
{
    running = false;
    listener = nullptr;
    timing.reset();
    // Unlike stop, close reports no buffers: the listener is already forgotten.
    webPage::silenceMusic();
}

void WebMidiStream::renderBlock(int frames)
{
    if (frames <= 0)
        return;
    // The renderer's result is the number of buffers finished in this block, each reported by its
    // own call.
    for (int buffersDone = renderMidiBlock(timing, running, output, synthesizer, frames);
         buffersDone > 0 && listener != nullptr; --buffersDone)
        listener->bufferDone();
}
