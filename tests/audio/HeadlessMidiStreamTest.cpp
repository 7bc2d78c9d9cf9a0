#include "MidiFileBytes.h"

#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "platform/Service.h"

#include <gtest/gtest.h>

namespace
{
class PlayedOnTheClock : public testing::Test
{
protected:
    void load(const Bytes& song)
    {
        player.load(song.data(), song.size());
        player.play();
        ASSERT_EQ(player.state(), MusicPlayer::State::Playing);
    }

    HeadlessMidiStream stream;
    ScopedService<MidiStream> installed{stream};
    MusicPlayer player;
};
}

TEST_F(PlayedOnTheClock, FollowsTheTempoEventsAndLoopsWithoutAGap)
{
    // 250 ms per quarter note; a note from 0 to 96 and one more at 192, then back to the start.
    load(midiHeader(2, 96) + midiTrack({0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) +
         midiTrack({0x00, 0x90, 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x00, 0x60, 0x90, 0x3E, 0x50}));

    const struct
    {
        std::uint32_t milliseconds;
        std::uint64_t played;
    } steps[] = {
        {0, 2},            // the tempo and the first note at once
        {249, 2},          // one tick short of the note off
        {1, 3},            // 250 ms
        {249, 3},  {1, 6}, // 500 ms: the last note, then the song again from its first event
        {500, 10}, {1000, 18},
    };
    for (const auto& step : steps)
    {
        stream.advance(step.milliseconds);
        EXPECT_EQ(stream.eventsPlayed(), step.played) << "after " << step.milliseconds << " ms more";
    }
    EXPECT_EQ(stream.microsecondsPerQuarterNote(), 250000u);
}

TEST_F(PlayedOnTheClock, PlaysHalfASecondPerQuarterNoteBeforeAnyTempoEvent)
{
    load(midiHeader(1, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x00, 0x60, 0x90, 0x3E, 0x50}));
    stream.advance(499);
    EXPECT_EQ(stream.eventsPlayed(), 1u);
    stream.advance(1);
    EXPECT_EQ(stream.eventsPlayed(), 2u);
    EXPECT_EQ(stream.lastEventPlayed(), shortMessage(0x80, 0x3C, 0x00));
}

TEST_F(PlayedOnTheClock, ASongThatTakesNoTimeDoesNotHangTheClock)
{
    load(midiHeader(1, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50}));
    stream.advance(1000);
    stream.advance(1000);
    EXPECT_GE(stream.eventsPlayed(), 2u);
    EXPECT_EQ(stream.queuedBuffers(), MusicPlayer::buffersAhead);
}

TEST_F(PlayedOnTheClock, NothingPlaysOnceStopped)
{
    load(midiHeader(1, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x00}));
    stream.advance(0);
    player.stop();
    stream.advance(1000);
    EXPECT_EQ(stream.eventsPlayed(), 1u);
}
