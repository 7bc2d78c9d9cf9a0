#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/MidiFileBytes.h"
#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessSettings.h"
#include "backends/linux/desktop/SynthStream.h"
#include "online/SettingsStore.h"
#include "platform/Service.h"

namespace
{
using namespace std::chrono_literals;

// Generous: only a failing test waits this long.
constexpr auto deadline = 30s;
constexpr int sampleRate = 22050;

// The stream reads its soundfont from the settings. A file that is no soundfont is passed over for
// the system's soundfont where the machine has one, and leaves the stream without a synthesizer
// where it has none; the stream keeps its timing, its buffers and its reports either way, which is
// what these tests check, without an audio device.
void useUnreadableSoundFont()
{
    struct Setup
    {
        Setup()
        {
            std::ofstream(path) << "not a soundfont";
            ScopedService<SettingsBackend> installed(settings);
            SettingsStore::instance().open("SOFTWARE\\SynthStreamTest");
            SettingsStore::instance().writeString("soundFont", path.string());
        }
        ~Setup() { std::filesystem::remove(path); }
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("sandolin-synthstream-" + std::to_string(getpid()) + ".sf2");
        HeadlessSettings settings;
    };
    static Setup setup;
}

// The audio device's lock: the test's callback thread holds it while it renders, as SDL does.
struct FakeDevice : SynthStream::DeviceLock
{
    void lock() override
    {
        callback.lock();
        ++holds;
    }
    void unlock() override { callback.unlock(); }
    std::mutex callback;
    std::atomic<int> holds{0};
};

class RecordingListener : public MidiStreamListener
{
public:
    void bufferDone() override
    {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex);
            callers.push_back(std::this_thread::get_id());
            hook = whileTelling;
        }
        changed.notify_all();
        if (hook)
            hook();
    }
    bool waitForCalls(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, deadline, [&] { return callers.size() >= count; });
    }
    std::vector<std::thread::id> calls()
    {
        std::lock_guard lock(mutex);
        return callers;
    }
    std::function<void()> whileTelling;

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread::id> callers;
};

const std::uint32_t noteOn = shortMessage(0x90, 60, 100);
const std::uint32_t noteOff = shortMessage(0x80, 60);
// Half a second at 96 ticks per quarter note and the default tempo.
const StreamEvent halfSecond[] = {{0, 0, noteOn}, {96, 0, noteOff}};
const StreamEvent fiftySeconds[] = {{0, 0, noteOn}, {9600, 0, noteOff}};

// Plays the stream's requests until it renders (its soundfont has been tried), without letting time pass.
bool untilRendering(SynthStream& stream)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!stream.render(nullptr, 0))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void renderFrames(SynthStream& stream, int frames)
{
    std::vector<float> out(2 * 512);
    for (int done = 0; done < frames; done += 512)
        stream.render(out.data(), std::min(512, frames - done));
}

struct OpenStream
{
    OpenStream()
    {
        useUnreadableSoundFont();
        stream.deviceOpened(sampleRate);
        EXPECT_TRUE(stream.open(listener));
        EXPECT_TRUE(stream.setTimeDivision(96));
    }
    FakeDevice device;
    SynthStream stream{device};
    RecordingListener listener;
};

TEST(SynthStream, EachBufferEndsAtItsTimeAndIsReportedOnTheStreamsOwnThread)
{
    OpenStream open;
    open.stream.queue({halfSecond, 2});
    open.stream.queue({halfSecond, 2});
    open.stream.restart();
    ASSERT_TRUE(untilRendering(open.stream));

    renderFrames(open.stream, sampleRate * 3 / 4);
    ASSERT_TRUE(open.listener.waitForCalls(1));
    EXPECT_EQ(open.listener.calls().size(), 1u) << "the second buffer is not done after three quarters of a second";
    renderFrames(open.stream, sampleRate / 2);
    ASSERT_TRUE(open.listener.waitForCalls(2));
    for (std::thread::id caller : open.listener.calls())
        EXPECT_NE(caller, std::this_thread::get_id()) << "the audio callback itself never calls the listener";
    open.stream.stop();
    open.stream.close();
}

// Stop hands back every queued buffer before it returns, whether the audio callback answers it
// or, when the callback does not run, stop does the callback's part with the device held off.
TEST(SynthStream, StopHandsBackEveryQueuedBufferBeforeItReturns)
{
    for (const bool callbackRuns : {true, false})
    {
        SCOPED_TRACE(callbackRuns ? "with the callback running" : "without a callback");
        OpenStream open;
        for (int i = 0; i < 3; ++i)
            open.stream.queue({fiftySeconds, 2});
        open.stream.restart();

        std::atomic<bool> running{callbackRuns};
        std::thread callback([&] {
            std::vector<float> out(2 * 64);
            while (running)
            {
                {
                    std::lock_guard lock(open.device.callback);
                    open.stream.render(out.data(), 64);
                }
                std::this_thread::yield();
            }
        });
        open.stream.stop();
        const std::vector<std::thread::id> calls = open.listener.calls();
        EXPECT_EQ(calls.size(), 3u);
        for (std::thread::id caller : calls)
            EXPECT_EQ(caller, std::this_thread::get_id()) << "stop tells of the buffers it hands back itself";
        if (!callbackRuns)
        {
            EXPECT_EQ(open.device.holds, 1) << "without a callback, stop holds the device off";
        }
        running = false;
        callback.join();
        open.stream.close();
    }
}

TEST(SynthStream, CloseWaitsForACallToTheListenerThatIsUnderWay)
{
    OpenStream open;
    std::promise<void> inside;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    open.listener.whileTelling = [&, released] {
        inside.set_value();
        released.wait();
    };
    open.stream.queue({halfSecond, 2});
    open.stream.restart();
    ASSERT_TRUE(untilRendering(open.stream));
    renderFrames(open.stream, sampleRate);
    ASSERT_EQ(inside.get_future().wait_for(deadline), std::future_status::ready);

    std::atomic<bool> closed{false};
    std::thread closer([&] {
        open.stream.close();
        closed = true;
    });
    // Give a close that does not wait every chance to return while the call is held.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(closed);
    release.set_value();
    closer.join();
    EXPECT_TRUE(closed);
}

// Counts the buffers the player queues on the stream beneath.
struct CountingStream : MidiStream
{
    explicit CountingStream(SynthStream& stream) : inner(stream) {}
    bool open(MidiStreamListener& listener) override { return inner.open(listener); }
    bool setTimeDivision(std::uint16_t ticks) override { return inner.setTimeDivision(ticks); }
    void queue(const MidiStreamBuffer& buffer) override
    {
        ++queued;
        inner.queue(buffer);
    }
    void restart() override { inner.restart(); }
    void stop() override { inner.stop(); }
    void close() override { inner.close(); }
    SynthStream& inner;
    std::atomic<int> queued{0};
};

// The player holds its lock while it opens and feeds the stream, and the stream's thread calls
// the player when a buffer ends: music switched on and off while buffers keep ending neither
// deadlocks nor takes the two locks in opposite orders.
TEST(SynthStream, TheMusicSwitchedOnAndOffWhileBuffersEndNeitherDeadlocksNorInvertsLocks)
{
    useUnreadableSoundFont();
    FakeDevice device;
    SynthStream synth(device);
    synth.deviceOpened(sampleRate);
    CountingStream stream(synth);
    ScopedService<MidiStream> installed(stream);

    // One note without time: each buffer ends as soon as the callback takes it.
    const Bytes song = midiHeader(1, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50});
    MusicPlayer player;
    player.load(song.data(), song.size());

    std::atomic<bool> running{true};
    std::thread callback([&] {
        std::vector<float> out(2 * 64);
        while (running)
        {
            {
                std::lock_guard lock(device.callback);
                synth.render(out.data(), 64);
            }
            std::this_thread::yield();
        }
    });
    constexpr int rounds = 300;
    for (int round = 0; round < rounds; ++round)
    {
        player.play();
        // Let the song run until a completion has queued a buffer of its own.
        const int before = stream.queued;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (stream.queued < before + 3 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        player.stop();
    }
    running = false;
    callback.join();

    EXPECT_EQ(player.state(), MusicPlayer::State::Stopped);
    EXPECT_GE(stream.queued, rounds * 3) << "completions kept queueing the next buffer";
}
}
