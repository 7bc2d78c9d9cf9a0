#pragma once

#include "backends/web/WebMidiStream.h"
#include "platform/EffectPlayer.h"

// The program's sound in the page: one WebAudio output that mixes the effect voice (the embedded
// WAVE resources, decoded by the browser once) with the song from FluidSynth. The browser starts
// the output at the user's first gesture; until then, and in a browser without WebAudio, the game
// goes on silently.
class WebSound : public EffectPlayer
{
public:
    WebSound();

    MidiStream& music() { return stream; }
    // A new effect replaces the one playing.
    void play(int resourceId) override;

    // From the page's audio callback: the next frames samples of music are due.
    void renderMusic(int frames) { stream.renderBlock(frames); }

    // The sound of the running program, which the page's audio callback reaches.
    static WebSound* current;

private:
    WebMidiStream stream;
};
