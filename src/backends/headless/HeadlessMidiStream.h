#pragma once

#include "audio/MidiStreamTiming.h"
#include "platform/MidiStream.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// A MIDI stream without a device. It keeps the buffers it is given and plays them on a clock that
// the headless program or a test moves: advance plays the events whose time has come, finishBuffer
// ends the buffer at the head of the queue at once. Either way the listener is told on the calling
// thread, as a system's notification thread would tell it. Every call is recorded.
class HeadlessMidiStream : public MidiStream
{
public:
    enum class Call
    {
        Open,
        SetTimeDivision,
        Queue,
        Restart,
        Stop,
        Close
    };

    struct Record
    {
        Call call;
        MidiStreamBuffer buffer;    // for Queue
        std::uint16_t timeDivision; // for SetTimeDivision
    };

    bool open(MidiStreamListener& listener) override;
    bool setTimeDivision(std::uint16_t ticksPerQuarterNote) override;
    void queue(const MidiStreamBuffer& buffer) override;
    void restart() override;
    void stop() override;
    void close() override;

    // Stand-ins for a missing device and for one that refuses the time division.
    void refuseOpen(bool refuse);
    void refuseTimeDivision(bool refuse);
    // Runs inside every queue call before the buffer is taken, on the queueing thread.
    void onQueue(std::function<void()> hook);

    // Plays for this many milliseconds of the stream's own time, following its tempo events.
    void advance(std::uint32_t milliseconds);
    // The buffer at the head of the queue finishes now; false when none is queued.
    bool finishBuffer();

    std::vector<Record> calls() const;
    std::size_t queuedBuffers() const;
    bool isOpen() const;
    // Everything played since the stream was created.
    std::uint64_t eventsPlayed() const;
    std::uint32_t lastEventPlayed() const;
    std::uint32_t microsecondsPerQuarterNote() const;

private:
    // Counts what the timing sends, as a device would play it.
    struct PlayedEvents : MidiEventOutput
    {
        void send(std::uint32_t event) override
        {
            lastEvent = event;
            ++played;
        }
        std::uint64_t played = 0;
        std::uint32_t lastEvent = 0;
    };

    void notify(MidiStreamListener* listener);

    mutable std::mutex mutex;
    std::vector<Record> log;
    // The stream's own time is counted in milliseconds.
    MidiStreamTiming timing{1000};
    PlayedEvents recorder;
    MidiStreamListener* listener = nullptr;
    std::function<void()> queueHook;
    bool opened = false;
    bool running = false;
    bool openRefused = false;
    bool timeDivisionRefused = false;
};
