#pragma once

#include "platform/StreamEvent.h"

#include <cstdint>

// A run of stream events handed to the MIDI stream in one piece. The events are not copied: they
// must stay in place until the stream reports the buffer done or is stopped.
struct MidiStreamBuffer
{
    const StreamEvent* events;
    std::uint32_t eventCount;
};

// Told when a queued buffer has finished playing. The call comes from a thread that the stream
// keeps for it, never from the system's own MIDI or audio callback, or, for the buffers that stop
// hands back, from the thread that calls stop. The stream holds none of its locks while it calls,
// so the listener may take a lock of its own that it also holds while it calls the stream.
class MidiStreamListener
{
public:
    virtual ~MidiStreamListener() = default;
    virtual void bufferDone() = 0;
};

// A MIDI event stream on the system's default output device. It opens paused; events play in order,
// each after its delta in ticks of the time division, and tempo events change the tick length.
// Until the first tempo event the stream plays 500000 microseconds per quarter note.
class MidiStream
{
public:
    virtual ~MidiStream() = default;
    // False when there is no MIDI device or it cannot be opened.
    virtual bool open(MidiStreamListener& listener) = 0;
    // Ticks per quarter note; false when the device refuses the value.
    virtual bool setTimeDivision(std::uint16_t ticksPerQuarterNote) = 0;
    // Adds a buffer behind the ones already queued.
    virtual void queue(const MidiStreamBuffer& buffer) = 0;
    // Starts or resumes playback.
    virtual void restart() = 0;
    // Silences the device and hands every queued buffer back as done.
    virtual void stop() = 0;
    virtual void close() = 0;
};
