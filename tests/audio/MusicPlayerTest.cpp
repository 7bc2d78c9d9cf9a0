/*
 * Follows MusicPlayer through its states and checks each call it makes on the stream. The headless
 * stream logs the calls and finishes a buffer when told to, so a test can step through a song
 * without waiting. Loading a song that can be read makes the player Ready without touching the
 * stream; play opens it, sets the time division, queues buffers and then restarts it; each
 * finished buffer leads to the next being queued. The remaining tests cover stopping, loading
 * again, failures and destruction while playing.
 */
#include "MidiFileBytes.h"

#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "platform/Service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using Call = HeadlessMidiStream::Call;

// A one-track song of the given number of note events, one tick apart.
Bytes songOfEvents(std::size_t count)
{
    Bytes events;
    for (std::size_t i = 0; i < count; ++i)
    {
        // A delta of one tick and a note on. The pitch wraps at 128, because a data byte of 0x80
        // or more would be read as a status.
        events.insert(events.end(), {0x01, 0x90, static_cast<std::uint8_t>(i % 128), 0x40});
    }
    // The added 4 are the bytes of the end-of-track event. The heading is built here because
    // midiTrack takes an initializer list, which cannot have a length chosen at run time.
    const std::uint32_t size = static_cast<std::uint32_t>(events.size()) + 4;
    Bytes track{'M',
                'T',
                'r',
                'k',
                static_cast<std::uint8_t>(size >> 24),
                static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8),
                static_cast<std::uint8_t>(size)};
    return midiHeader(1, 96) + track + events + Bytes{0x00, 0xFF, 0x2F, 0x00};
}

std::vector<Call> callsOf(const HeadlessMidiStream& stream)
{
    std::vector<Call> calls;
    for (const auto& record : stream.calls())
    {
        calls.push_back(record.call);
    }
    return calls;
}

// The index of each queued buffer's first event in the player's song.
std::vector<std::size_t> queuedStarts(const HeadlessMidiStream& stream, const MusicPlayer& player)
{
    std::vector<std::size_t> starts;
    for (const auto& record : stream.calls())
    {
        if (record.call == Call::Queue)
        {
            // The subtraction is meaningful only while the player still holds the song whose
            // buffers were queued, since the queued pointers lead into its event list. Call this
            // before another song is loaded.
            starts.push_back(static_cast<std::size_t>(record.buffer.events - player.events().data()));
        }
    }
    return starts;
}

class MusicPlayerTest : public testing::Test
{
protected:
    HeadlessMidiStream stream;
    // Each test's player is a local variable, so it is destroyed before this registration and the
    // stream.
    ScopedService<MidiStream> installed{stream};
};
}

TEST_F(MusicPlayerTest, PlaysTheSongInBuffersKeepingTheNextOneQueuedAndLoops)
{
    MusicPlayer player;
    EXPECT_EQ(player.state(), MusicPlayer::State::Empty);
    // One event more than two full buffers: 10801 events make buffers of 5400, 5400 and 1.
    const Bytes song = songOfEvents(2 * MusicPlayer::eventsPerBuffer + 1);
    player.load(song.data(), song.size());
    ASSERT_EQ(player.state(), MusicPlayer::State::Ready);
    EXPECT_TRUE(callsOf(stream).empty());

    player.play();
    EXPECT_EQ(player.state(), MusicPlayer::State::Playing);
    // Both buffers are queued before the restart, so the stream has a following buffer from the
    // first moment.
    EXPECT_THAT(callsOf(stream),
                testing::ElementsAre(Call::Open, Call::SetTimeDivision, Call::Queue, Call::Queue, Call::Restart));
    EXPECT_EQ(stream.calls()[1].timeDivision, 96);
    EXPECT_EQ(stream.queuedBuffers(), 2u);

    // Two buffers from play and one for each of the four finishes make six, which is twice round
    // the three buffers of the song.
    for (int finished = 0; finished < 4; ++finished)
    {
        ASSERT_TRUE(stream.finishBuffer());
        EXPECT_EQ(stream.queuedBuffers(), 2u) << "the next buffer is queued before the current one ends";
    }
    EXPECT_THAT(queuedStarts(stream, player), testing::ElementsAre(0, 5400, 10800, 0, 5400, 10800));
    std::vector<std::uint32_t> sizes;
    for (const auto& record : stream.calls())
    {
        if (record.call == Call::Queue)
        {
            sizes.push_back(record.buffer.eventCount);
        }
    }
    EXPECT_THAT(sizes, testing::ElementsAre(5400, 5400, 1, 5400, 5400, 1));

    // Calling play every tick while playing changes nothing.
    player.play();
    // Five calls came from the first play and four from the finished buffers; the second play adds
    // none.
    EXPECT_EQ(stream.calls().size(), 9u);
}

TEST_F(MusicPlayerTest, ASongOfOneFullBufferIsQueuedAgainWhenItFinishes)
{
    MusicPlayer player;
    // The exact buffer size is the edge case: no empty second buffer may follow, so the same
    // buffer fills both places in the queue.
    const Bytes song = songOfEvents(MusicPlayer::eventsPerBuffer);
    player.load(song.data(), song.size());
    player.play();
    stream.finishBuffer();
    stream.finishBuffer();
    EXPECT_THAT(queuedStarts(stream, player), testing::ElementsAre(0, 0, 0, 0));
}

TEST_F(MusicPlayerTest, StoppingSilencesTheStreamAndPlayRestartsFromTheFirstEvent)
{
    MusicPlayer player;
    const Bytes song = songOfEvents(2 * MusicPlayer::eventsPerBuffer);
    player.load(song.data(), song.size());
    player.play();
    stream.finishBuffer();
    // The song has two buffers, both queued by play, so the first finish already goes round to the
    // start.
    ASSERT_THAT(queuedStarts(stream, player), testing::ElementsAre(0, 5400, 0));

    player.stop();
    EXPECT_EQ(player.state(), MusicPlayer::State::Stopped);
    EXPECT_FALSE(stream.isOpen());
    EXPECT_THAT(callsOf(stream), testing::ElementsAre(Call::Open, Call::SetTimeDivision, Call::Queue, Call::Queue,
                                                      Call::Restart, Call::Queue, Call::Stop, Call::Close));
    // The buffers handed back by the stop queued nothing; a stop every tick does nothing more.
    player.stop();
    EXPECT_EQ(stream.calls().size(), 8u);

    player.play();
    EXPECT_EQ(player.state(), MusicPlayer::State::Playing);
    // The log keeps the three entries from before the stop. The last two show that play begins
    // again at event 0 and does not go on with 5400, which would have been next.
    EXPECT_THAT(queuedStarts(stream, player), testing::ElementsAre(0, 5400, 0, 0, 5400));
}

TEST_F(MusicPlayerTest, LoadingAgainStopsTheSongAndKeepsThePlayerUsable)
{
    MusicPlayer player;
    const Bytes first = songOfEvents(3);
    const Bytes second = songOfEvents(5);
    player.load(first.data(), first.size());
    player.play();
    // Loading while the first song plays must close the stream, since its queued buffers belong to
    // the song being replaced.
    player.load(second.data(), second.size());
    EXPECT_EQ(player.state(), MusicPlayer::State::Ready);
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(player.events().size(), 5u);
}

TEST_F(MusicPlayerTest, FailuresLeaveThePlayerSilent)
{
    const Bytes good = songOfEvents(3);
    const Bytes notMidi{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // Not a MIDI file: Failed, and a later good song is ignored.
    {
        MusicPlayer player;
        player.load(notMidi.data(), notMidi.size());
        EXPECT_EQ(player.state(), MusicPlayer::State::Failed);
        // Failed is final: neither the good song nor play leads out of it, and the stream is not
        // even opened.
        player.load(good.data(), good.size());
        player.play();
        EXPECT_EQ(player.state(), MusicPlayer::State::Failed);
        EXPECT_TRUE(stream.calls().empty());
    }
    // No device: Failed on play, nothing to release.
    {
        HeadlessMidiStream noDevice;
        noDevice.refuseOpen(true);
        // Puts this stream in place of the fixture's for the rest of the block, so the player made
        // below uses it.
        ScopedService<MidiStream> use(noDevice);
        MusicPlayer player;
        player.load(good.data(), good.size());
        player.play();
        EXPECT_EQ(player.state(), MusicPlayer::State::Failed);
        player.stop();
        player.play();
        // A single Open shows that the later stop and play leave the device alone after the
        // failure.
        EXPECT_THAT(callsOf(noDevice), testing::ElementsAre(Call::Open));
    }
    // The device refuses the time division: Failed, and the open stream is released once.
    {
        HeadlessMidiStream refusing;
        refusing.refuseTimeDivision(true);
        ScopedService<MidiStream> use(refusing);
        MusicPlayer player;
        player.load(good.data(), good.size());
        player.play();
        EXPECT_EQ(player.state(), MusicPlayer::State::Failed);
        // The failure itself does not close the stream. The first stop does that although the
        // state is Failed, and the second finds nothing left to release.
        EXPECT_TRUE(refusing.isOpen());
        player.stop();
        player.stop();
        EXPECT_FALSE(refusing.isOpen());
        EXPECT_THAT(callsOf(refusing),
                    testing::ElementsAre(Call::Open, Call::SetTimeDivision, Call::Stop, Call::Close));
    }
}

TEST(MusicPlayer, WithoutAnyMidiOutputThePlayerFails)
{
    // This test has no fixture and needs the service to be absent; a stream left installed by
    // another test would make the result meaningless.
    ASSERT_FALSE(Service<MidiStream>::installed());
    MusicPlayer player;
    const Bytes good = songOfEvents(3);
    player.load(good.data(), good.size());
    player.play();
    EXPECT_EQ(player.state(), MusicPlayer::State::Failed);
}

TEST_F(MusicPlayerTest, DestroyingAPlayingPlayerClosesTheStream)
{
    {
        // The inner scope destroys the player while the stream is still alive, so the calls made
        // by its destructor can be read afterwards.
        MusicPlayer player;
        const Bytes song = songOfEvents(3);
        player.load(song.data(), song.size());
        player.play();
    }
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(callsOf(stream).back(), Call::Close);
}

TEST(MusicPlayer, StateNamesForTheHeadlessProgram)
{
    const std::pair<MusicPlayer::State, const char*> names[] = {
        {MusicPlayer::State::Empty, "empty"},     {MusicPlayer::State::Ready, "ready"},
        {MusicPlayer::State::Failed, "failed"},   {MusicPlayer::State::Playing, "playing"},
        {MusicPlayer::State::Stopped, "stopped"},
    };
    for (const auto& [state, name] : names)
    {
        // Compares the text itself, because two equal names need not share one address.
        EXPECT_STREQ(MusicPlayer::stateName(state), name);
    }
}
