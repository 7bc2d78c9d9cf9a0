#pragma once

#include <cstdint>

#include "audio/MidiBlockRenderer.h"
#include "audio/MidiStreamTiming.h"
#include "platform/MidiStream.h"

// The MIDI stream on FluidSynth in the page (js-synthesizer). The page's audio callback asks the
// stream for each block of samples (renderBlock): the stream sends every event whose time has
// come to the synthesizer at its sample, timed by MidiStreamTiming in samples, and has the
// synthesizer render the samples between. The callback runs on the program's only thread, between
// two steps of the program, so the listener is told of a finished buffer at the end of the block.
//
// Until the page's synthesizer has its soundfont the page does not ask, so the song waits for it;
// without a soundfont the game goes on without music.
class WebMidiStream : public MidiStream
{
public:
    // sampleRate is the page's audio output's; 0 when the page has no audio, and then the stream
    // cannot be opened, as without a MIDI device.
    explicit WebMidiStream(int sampleRate);

    bool open(MidiStreamListener& listener) override;
    bool setTimeDivision(std::uint16_t ticksPerQuarterNote) override;
    void queue(const MidiStreamBuffer& buffer) override;
    void restart() override;
    void stop() override;
    void close() override;

    // From the page's audio callback: the next frames samples are due.
    void renderBlock(int frames);

private:
    struct ToSynthesizer : MidiEventOutput
    {
        void send(std::uint32_t event) override;
    };
    struct PageSynthesizer : MidiSynthesis
    {
        void synthesize(int offset, int frames) override;
    };

    MidiStreamListener* listener = nullptr;
    int sampleRate;
    // Counts in samples of the page's audio output.
    MidiStreamTiming timing;
    bool running = false;
    ToSynthesizer output;
    PageSynthesizer synthesizer;
};
