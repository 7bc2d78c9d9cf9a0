#pragma once

#include "platform/StreamEvent.h"
#include "platform/MidiStream.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Plays one song, converted once into stream events, on the system's MIDI stream, looping forever.
// The song is handed out in buffers of at most eventsPerBuffer events. The stream always holds
// buffersAhead of them: each completion, reported on another thread, queues one more, so the next
// buffer is already queued when the current one ends and the song never pauses, however late the
// platform hands the completion over.
class MusicPlayer : private MidiStreamListener
{
public:
    enum class State : std::int32_t
    {
        Empty = 0,
        Ready = 1,
        Failed = 2,
        Playing = 3,
        Stopped = 4
    };

    // One stream buffer holds at most 64 KB.
    static constexpr std::size_t eventsPerBuffer = 5400;
    static constexpr std::size_t buffersAhead = 2;

    MusicPlayer() = default;
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Reads a Standard MIDI File of length bytes; ends Ready, or Failed when the data holds no song.
    // Once Failed, the player stays silent and ignores further loads.
    void load(const void* data, std::size_t length);
    // Starts the song from its first event; only when Ready or Stopped.
    void play();
    // Silences a playing song, or releases a stream that was opened but refused its settings.
    void stop();

    State state() const;
    std::uint16_t timeDivision() const;
    // The song in play order with deltas in ticks; the stream buffers point into it. Only load changes it.
    const std::vector<StreamEvent>& events() const;

    // The lower-case name of a state, as the headless program prints it.
    static const char* stateName(State state);

private:
    void bufferDone() override;
    void buildBuffers();
    void queueNextBuffer();

    // Guards everything below against the stream's completion thread.
    mutable std::mutex mutex;
    State currentState = State::Empty;
    MidiStream* stream = nullptr; // set while the stream is open; the platform keeps it alive
    std::uint16_t songTimeDivision = 0;
    std::vector<StreamEvent> songEvents;
    std::vector<MidiStreamBuffer> buffers;
    std::size_t nextBuffer = 0;
};
