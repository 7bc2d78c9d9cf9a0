#pragma once

#include "audio/MidiStreamTiming.h"

// The sound of a synthesizer that a MIDI stream drives: it renders the next frames sample frames
// of its output into the caller's block, starting offset frames into it.
class MidiSynthesis
{
public:
    virtual ~MidiSynthesis() = default;
    virtual void synthesize(int offset, int frames) = 0;
};

// Plays one block of a MIDI stream whose timing counts in sample frames, for a platform whose
// audio output asks for blocks of samples: every event whose time has come goes to events at its
// sample, and the synthesizer renders the samples between. While the stream is not running the
// synthesizer still renders (notes die away) and no time passes. Returns how many queued buffers
// played out in the block, for the platform to tell its listener.
int renderMidiBlock(MidiStreamTiming& timing, bool running, MidiEventOutput& events, MidiSynthesis& sound, int frames);

// One block sends at most this many events (and buffer ends); the rest wait for the next block.
// The music player keeps some ten thousand events queued, and a song whose events carry no time
// between them would otherwise have all of them sent inside one audio callback, which must return
// within its block's time. The shipped song sends a few events per block.
inline constexpr int midiStepsPerBlock = 4096;
