#include "audio/MusicPlayer.h"

#include "audio/MidiSong.h"
#include "audio/MidiSongReader.h"
#include "platform/Service.h"

#include <algorithm>

MusicPlayer::~MusicPlayer()
{
    stop();
}

void MusicPlayer::load(const void* data, std::size_t length)
{
    if (state() == State::Failed)
    {
        return;
    }
    stop();

    MidiSong song;
    const bool readable = MidiSongReader::read(data, length, song);

    std::lock_guard lock(mutex);
    buffers.clear();
    songEvents = std::move(song.events);
    songTimeDivision = song.timeDivision;
    currentState = readable ? State::Ready : State::Failed;
}

void MusicPlayer::play()
{
    std::lock_guard lock(mutex);
    if (currentState != State::Ready && currentState != State::Stopped)
    {
        return;
    }
    currentState = State::Playing;

    // Without an installed stream there is no MIDI output, which is the same as no device.
    MidiStream* opened = Service<MidiStream>::installed() ? &Service<MidiStream>::get() : nullptr;
    if (opened == nullptr || !opened->open(*this))
    {
        currentState = State::Failed;
        return;
    }
    stream = opened;
    if (!stream->setTimeDivision(songTimeDivision))
    {
        // The open stream is released by the next stop.
        currentState = State::Failed;
        return;
    }

    buildBuffers();
    nextBuffer = 0;
    for (std::size_t queued = 0; queued < buffersAhead; ++queued)
    {
        queueNextBuffer();
    }
    stream->restart();
}

void MusicPlayer::stop()
{
    MidiStream* closing = nullptr;
    {
        // Once the state has left Playing under the lock, no completion can queue another buffer:
        // one already being handled finishes first, and the buffers that the stop below hands
        // back as done find the player Stopped.
        std::lock_guard lock(mutex);
        if (currentState == State::Playing)
        {
            currentState = State::Stopped;
        }
        else if (currentState != State::Failed)
        {
            return;
        }
        closing = stream;
        stream = nullptr;
    }
    if (closing == nullptr)
    {
        return;
    }
    // The stream may report its buffers done from inside stop, so the lock must not be held here.
    closing->stop();
    closing->close();

    std::lock_guard lock(mutex);
    buffers.clear();
}

MusicPlayer::State MusicPlayer::state() const
{
    std::lock_guard lock(mutex);
    return currentState;
}

std::uint16_t MusicPlayer::timeDivision() const
{
    std::lock_guard lock(mutex);
    return songTimeDivision;
}

const std::vector<StreamEvent>& MusicPlayer::events() const
{
    return songEvents;
}

const char* MusicPlayer::stateName(State state)
{
    switch (state)
    {
    case State::Empty:
        return "empty";
    case State::Ready:
        return "ready";
    case State::Failed:
        return "failed";
    case State::Playing:
        return "playing";
    case State::Stopped:
        return "stopped";
    }
    return "failed";
}

void MusicPlayer::bufferDone()
{
    std::lock_guard lock(mutex);
    if (currentState == State::Playing)
    {
        queueNextBuffer();
    }
}

void MusicPlayer::buildBuffers()
{
    buffers.clear();
    for (std::size_t first = 0; first < songEvents.size(); first += eventsPerBuffer)
    {
        const std::size_t count = std::min(eventsPerBuffer, songEvents.size() - first);
        buffers.push_back(MidiStreamBuffer{songEvents.data() + first, static_cast<std::uint32_t>(count)});
    }
}

void MusicPlayer::queueNextBuffer()
{
    stream->queue(buffers[nextBuffer]);
    // The song loops: its first event follows straight after its last one.
    nextBuffer = (nextBuffer + 1) % buffers.size();
}
