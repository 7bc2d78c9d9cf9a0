#include "backends/linux/desktop/SynthStream.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "audio/MidiBlockRenderer.h"
#include "backends/linux/desktop/SoundFontChoice.h"
#include "online/SettingsStore.h"

namespace
{
// How long stop waits for the callback to answer before it holds the device off and does the
// callback's part itself.
constexpr auto stopAnswerWait = std::chrono::milliseconds(250);
// The song's loudness in the mix, below full scale together with an effect.
constexpr double synthGain = 0.7;

void quietLog(int, const char*, void*) {}
}

// FluidSynth renders into the scratch block, a piece at a time, and the piece is added to the mix.
void SynthStream::SynthToMix::synthesize(int offset, int frames)
{
    if (synth == nullptr)
        return;
    constexpr int scratchFrames = static_cast<int>(sizeof scratch / sizeof scratch[0] / 2);
    for (int done = 0; done < frames;)
    {
        const int piece = std::min(frames - done, scratchFrames);
        std::memset(scratch, 0, sizeof(float) * 2 * static_cast<std::size_t>(piece));
        fluid_synth_write_float(synth, piece, scratch, 0, 2, scratch, 1, 2);
        float* into = out + 2 * static_cast<std::ptrdiff_t>(offset + done);
        for (int i = 0; i < 2 * piece; ++i)
            into[i] += scratch[i];
        done += piece;
    }
}

void SynthStream::EventsToSynth::send(std::uint32_t event)
{
    if (synth == nullptr)
        return;
    const int status = static_cast<int>(event & 0xFF);
    const int data1 = static_cast<int>((event >> 8) & 0x7F);
    const int data2 = static_cast<int>((event >> 16) & 0x7F);
    const int channel = status & 0x0F;
    switch (status & 0xF0)
    {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        // Tempo changes are the timing's; nothing else reaches a stream.
        break;
    }
}

SynthStream::SynthStream(DeviceLock& deviceLock) : device(deviceLock)
{
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietLog, nullptr);
    settings = new_fluid_settings();
    notifier = std::thread([this] { notifyLoop(); });
}

SynthStream::~SynthStream()
{
    {
        std::lock_guard lock(listening);
        quitting = true;
        listener = nullptr;
    }
    wake.notify_all();
    notifier.join();
    if (loader.joinable())
        loader.join();
    if (fluid_synth_t* made = synth.exchange(nullptr))
        delete_fluid_synth(made);
    if (settings != nullptr)
        delete_fluid_settings(settings);
}

bool SynthStream::open(MidiStreamListener& newListener)
{
    if (loading == Loading::NotStarted)
    {
        char* fluidDefault = nullptr;
        fluid_settings_dupstr(settings, "synth.default-soundfont", &fluidDefault);
        const char* configured = SettingsStore::instance().readString("soundFont");
        std::string chosen =
            chooseSoundFont(configured != nullptr ? configured : "", fluidDefault != nullptr ? fluidDefault : "");
        fluid_free(fluidDefault);
        if (chosen.empty())
        {
            loading = Loading::Failed;
            return false;
        }
        loading = Loading::Running;
        loader = std::thread([this, chosen] { load(chosen); });
    }
    {
        std::lock_guard lock(listening);
        listener = &newListener;
        // Completions of an earlier opening are not this one's.
        buffersDone = 0;
    }
    return hand({Request::Kind::Reset, {}, 0});
}

// The soundfont takes a while to read; the game starts meanwhile, and the song with it once it
// is in. One that cannot be read leaves the music silent.
void SynthStream::deviceOpened(int rate)
{
    {
        std::lock_guard lock(deviceState);
        sampleRate = rate > 0 ? rate : -1;
        if (rate > 0)
            timing = MidiStreamTiming(static_cast<std::uint32_t>(rate));
    }
    deviceKnown.notify_all();
}

void SynthStream::load(std::string soundFont)
{
    // Reading the soundfont must not hold up the game, which starts meanwhile: this thread, and
    // the helpers the synthesizer starts from it, run at the lowest priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    int rate = 0;
    {
        std::unique_lock lock(deviceState);
        deviceKnown.wait(lock, [this] { return sampleRate != 0; });
        rate = sampleRate;
    }
    if (rate < 0)
    {
        loading = Loading::Failed;
        return;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", synthGain);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // The song is a small band: reverb and chorus would cost more than the whole game.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* made = new_fluid_synth(settings);
    if (made == nullptr || fluid_synth_sfload(made, soundFont.c_str(), 1) == FLUID_FAILED)
    {
        if (made != nullptr)
            delete_fluid_synth(made);
        loading = Loading::Failed;
        return;
    }
    // Linear interpolation sounds the same at this rate and costs a fraction of the default.
    fluid_synth_set_interp_method(made, -1, FLUID_INTERP_LINEAR);
    synth = made;
    loading = Loading::Ready;
}

bool SynthStream::setTimeDivision(std::uint16_t ticksPerQuarterNote)
{
    return hand({Request::Kind::TimeDivision, {}, ticksPerQuarterNote});
}

void SynthStream::queue(const MidiStreamBuffer& buffer)
{
    hand({Request::Kind::Queue, buffer, 0});
}

void SynthStream::restart()
{
    hand({Request::Kind::Restart, {}, 0});
}

bool SynthStream::hand(const Request& request)
{
    std::lock_guard lock(producers);
    return requests.push(request);
}

// The buffers must be out of the callback's hands when stop returns: their events may go away.
void SynthStream::stop()
{
    std::uint32_t ticket = 0;
    {
        std::lock_guard lock(producers);
        ticket = ++stopsAsked;
        if (!requests.push({Request::Kind::Stop, {}, ticket}))
            ticket = 0;
    }
    bool deviceRuns = false;
    {
        std::lock_guard lock(deviceState);
        deviceRuns = sampleRate > 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + stopAnswerWait;
    while (deviceRuns && ticket != 0 && stopsAnswered.load() < ticket && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ticket == 0 || stopsAnswered.load() < ticket)
    {
        // The callback does not run (no device yet, or it stopped): its part is done here, with
        // the device held off.
        std::lock_guard lock(deviceState);
        device.lock();
        takeRequests();
        if (ticket == 0)
        {
            running = false;
            std::uint32_t dropped = 0;
            while (timing.dropHead())
                ++dropped;
            droppedByStop = dropped;
        }
        device.unlock();
    }
    std::unique_lock lock(listening);
    tellDone(lock, droppedByStop.exchange(0));
}

// A call to the listener that is under way ends first: once close returns, the listener is not
// called again.
void SynthStream::close()
{
    std::unique_lock lock(listening);
    listener = nullptr;
    listenerIdle.wait(lock, [this] { return listenerCalls == 0; });
}

// The listener takes its own lock, which it may hold while it opens or drives this stream, so it
// is told with the lock released; the count of calls under way lets close wait for them.
void SynthStream::tellDone(std::unique_lock<std::mutex>& lock, std::uint32_t count)
{
    MidiStreamListener* told = listener;
    if (told == nullptr || count == 0)
        return;
    ++listenerCalls;
    lock.unlock();
    for (; count > 0; --count)
        told->bufferDone();
    lock.lock();
    if (--listenerCalls == 0)
        listenerIdle.notify_all();
}

void SynthStream::takeRequests()
{
    while (std::optional<Request> request = requests.pop())
    {
        switch (request->kind)
        {
        case Request::Kind::Reset:
            timing.reset();
            running = false;
            break;
        case Request::Kind::TimeDivision:
            timing.setTimeDivision(static_cast<std::uint16_t>(request->value));
            break;
        case Request::Kind::Queue:
            timing.queue(request->buffer);
            break;
        case Request::Kind::Restart:
            running = true;
            break;
        case Request::Kind::Stop: {
            running = false;
            std::uint32_t dropped = 0;
            while (timing.dropHead())
                ++dropped;
            if (output.synth != nullptr)
                fluid_synth_all_sounds_off(output.synth, -1);
            droppedByStop = dropped;
            stopsAnswered = request->value;
            break;
        }
        }
    }
}

bool SynthStream::render(float* out, int frames)
{
    takeRequests();
    const Loading state = loading.load();
    if (state == Loading::Running || state == Loading::NotStarted)
        return false;
    output.synth = synth.load();
    const bool sounding = output.synth != nullptr && fluid_synth_get_active_voice_count(output.synth) > 0;
    if (!(running && timing.queuedBuffers() > 0) && !sounding)
        return false;

    mix.synth = output.synth;
    mix.out = out;
    if (const int played = renderMidiBlock(timing, running, output, mix, frames); played > 0)
    {
        buffersDone.fetch_add(static_cast<std::uint32_t>(played));
        wake.notify_one();
    }
    return true;
}

void SynthStream::notifyLoop()
{
    std::unique_lock lock(listening);
    while (true)
    {
        wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return quitting || buffersDone.load() > 0; });
        if (quitting)
            return;
        tellDone(lock, buffersDone.exchange(0));
    }
}
