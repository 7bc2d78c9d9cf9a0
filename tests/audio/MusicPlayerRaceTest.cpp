#include "MidiFileBytes.h"

#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "platform/Service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace
{
using Call = HeadlessMidiStream::Call;

const Bytes song = midiHeader(1, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x00});

bool queuedAfterStop(const std::vector<HeadlessMidiStream::Record>& calls)
{
    bool stopped = false;
    for (const auto& record : calls)
    {
        stopped = stopped || record.call == Call::Stop;
        if (stopped && record.call == Call::Queue)
        {
            return true;
        }
    }
    return false;
}
}

// The completion notification arrives on the stream's thread while the main thread stops the
// music. A completion that is already queueing the next buffer when the stop begins must finish
// before the stream is stopped and closed, never after.
TEST(MusicPlayerRace, StopWaitsForACompletionThatIsQueueing)
{
    HeadlessMidiStream stream;
    ScopedService<MidiStream> installed(stream);
    MusicPlayer player;
    player.load(song.data(), song.size());
    player.play();

    std::promise<void> completionInside;
    std::promise<void> releaseCompletion;
    std::shared_future<void> released = releaseCompletion.get_future().share();
    stream.onQueue([&, released] {
        completionInside.set_value();
        released.wait();
    });

    std::thread completion([&] { stream.finishBuffer(); });
    completionInside.get_future().wait();

    std::atomic<bool> stopReturned{false};
    std::thread stopper([&] {
        player.stop();
        stopReturned = true;
    });
    // Give a stop that does not wait every chance to run through while the completion is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stopReturned);
    releaseCompletion.set_value();
    completion.join();
    stopper.join();
    stream.onQueue(nullptr);

    EXPECT_EQ(player.state(), MusicPlayer::State::Stopped);
    EXPECT_FALSE(queuedAfterStop(stream.calls()));
    EXPECT_EQ(stream.queuedBuffers(), 0u);
}

// Completions hammered from another thread while the main thread switches the music on and off,
// as a player toggling the menu would: no buffer is ever queued on a stopped stream.
TEST(MusicPlayerRace, CompletionsDuringRepeatedStopAndPlayNeverQueueOnAStoppedStream)
{
    HeadlessMidiStream stream;
    ScopedService<MidiStream> installed(stream);
    MusicPlayer player;
    player.load(song.data(), song.size());

    std::atomic<bool> running{true};
    std::thread completions([&] {
        while (running)
        {
            stream.finishBuffer();
        }
    });
    for (int round = 0; round < 2000; ++round)
    {
        player.play();
        player.stop();
    }
    running = false;
    completions.join();

    // Within each open–close span, every queue lies between the open and the stop.
    bool open = false;
    bool stopped = false;
    for (const auto& record : stream.calls())
    {
        switch (record.call)
        {
        case Call::Open:
            open = true;
            stopped = false;
            break;
        case Call::Stop:
            stopped = true;
            break;
        case Call::Close:
            open = false;
            break;
        case Call::Queue:
            ASSERT_TRUE(open && !stopped);
            break;
        default:
            break;
        }
    }
}
