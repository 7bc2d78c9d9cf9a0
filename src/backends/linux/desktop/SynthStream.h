#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio/MidiBlockRenderer.h"
#include "audio/MidiStreamTiming.h"
#include "backends/linux/desktop/CommandRing.h"
#include "platform/MidiStream.h"

// The MIDI stream on FluidSynth, played inside the audio callback. The main thread hands the
// callback its requests through a lock-free ring and never touches the synthesizer; the callback
// sends each event to the synthesizer at its sample, timed by MidiStreamTiming, and reports the
// end of each buffer to a notification thread of its own, which tells the listener.
class SynthStream : public MidiStream
{
public:
    // Holds the device's callback off while the callback cannot answer (a stopped device).
    class DeviceLock
    {
    public:
        virtual ~DeviceLock() = default;
        virtual void lock() = 0;
        virtual void unlock() = 0;
    };

    explicit SynthStream(DeviceLock& device);
    ~SynthStream() override;
    SynthStream(const SynthStream&) = delete;
    SynthStream& operator=(const SynthStream&) = delete;

    bool open(MidiStreamListener& listener) override;
    bool setTimeDivision(std::uint16_t ticksPerQuarterNote) override;
    void queue(const MidiStreamBuffer& buffer) override;
    void restart() override;
    void stop() override;
    void close() override;

    // From the thread that opens the audio device, before the device starts: its sample rate, or
    // 0 when there is no device.
    void deviceOpened(int sampleRate);

    // Audio callback only: adds frames of interleaved stereo to out. False when it rendered
    // nothing at all (no music playing and no note still sounding).
    bool render(float* out, int frames);

private:
    struct Request
    {
        enum class Kind : std::uint8_t
        {
            Reset,
            TimeDivision,
            Queue,
            Restart,
            Stop
        } kind;
        MidiStreamBuffer buffer;
        std::uint32_t value;
    };

    enum class Loading
    {
        NotStarted,
        Running,
        Ready,
        Failed
    };

    struct EventsToSynth : MidiEventOutput
    {
        void send(std::uint32_t event) override;
        fluid_synth_t* synth = nullptr;
    };

    // The synthesizer's sound added to the callback's block of interleaved stereo.
    struct SynthToMix : MidiSynthesis
    {
        void synthesize(int offset, int frames) override;
        fluid_synth_t* synth = nullptr;
        float* out = nullptr;
        float scratch[2 * 4096] = {};
    };

    bool hand(const Request& request);
    void takeRequests();
    void load(std::string soundFont);
    void notifyLoop();
    void tellDone(std::unique_lock<std::mutex>& lock, std::uint32_t count);

    DeviceLock& device;
    // 0 until the device is open; -1 when there is none.
    std::mutex deviceState;
    std::condition_variable deviceKnown;
    int sampleRate = 0;
    fluid_settings_t* settings = nullptr;
    // Published by the loading thread once the soundfont is in; then the callback's alone.
    std::atomic<fluid_synth_t*> synth{nullptr};
    std::atomic<Loading> loading{Loading::NotStarted};
    std::thread loader;

    std::mutex producers;
    CommandRing<Request, 256> requests;

    // The callback's own state; the timing counts in samples once the device's rate is known.
    MidiStreamTiming timing{1};
    EventsToSynth output;
    bool running = false;
    SynthToMix mix;

    std::atomic<std::uint32_t> stopsAnswered{0};
    std::atomic<std::uint32_t> droppedByStop{0};
    std::uint32_t stopsAsked = 0;

    // Buffers done, counted by the callback, told to the listener by the notification thread.
    std::atomic<std::uint32_t> buffersDone{0};
    std::mutex listening;
    std::condition_variable wake;
    MidiStreamListener* listener = nullptr;
    // The listener is told outside the lock; close waits until no call to it is under way.
    int listenerCalls = 0;
    std::condition_variable listenerIdle;
    bool quitting = false;
    std::thread notifier;
};
