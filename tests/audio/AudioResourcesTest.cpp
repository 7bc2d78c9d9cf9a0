/*
 * Checks the song and the sound effects as they lie in the resources directory. The song is loaded
 * by a MusicPlayer, its merged events are examined for tempo, length, programs and unfinished
 * notes, and it is then played on a headless stream whose clock the test moves by hand. The
 * fixture's setup must leave the player Ready, or the test body does not run. The effects bypass
 * the player: their bytes are compared field by field with a table.
 */
#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "platform/Service.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
std::vector<std::uint8_t> resourceFile(const std::string& name)
{
    // A file that cannot be opened gives an empty vector, not an error, so callers check the size
    // before they index into it.
    std::ifstream file(std::string(SANDOLIN_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t little32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24
    // would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t little16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

double secondsOf(const MusicPlayer& player)
{
    double microseconds = 0;
    std::uint32_t tempo = 500000;
    for (const StreamEvent& e : player.events())
    {
        // The delta is counted before the event is looked at, since the ticks leading up to a
        // tempo event still pass at the old tempo. At 96 ticks per quarter note and 500000 us, a
        // delta of 96 adds half a second.
        microseconds += static_cast<double>(e.deltaTime) * tempo / player.timeDivision();
        if ((e.event & 0xFF000000) == streamTempoFlag)
        {
            tempo = e.event & 0xFFFFFF;
        }
    }
    return microseconds / 1e6;
}

class SongResource : public testing::Test
{
protected:
    void SetUp() override
    {
        bytes = resourceFile("song.mid");
        ASSERT_FALSE(bytes.empty());
        player.load(bytes.data(), bytes.size());
        ASSERT_EQ(player.state(), MusicPlayer::State::Ready);
    }

    std::vector<std::uint8_t> bytes;
    HeadlessMidiStream stream;
    // Members are destroyed in reverse order, so the player goes first, while the stream and its
    // registration still exist.
    ScopedService<MidiStream> installed{stream};
    MusicPlayer player;
};
}

TEST_F(SongResource, IsAFormatOneFileOfTenTracksAtNinetySixTicksPerQuarterNote)
{
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(std::memcmp(bytes.data(), "MThd", 4), 0);
    // MIDI header fields are big-endian, unlike those of the wave files below.
    EXPECT_EQ((bytes[8] << 8) | bytes[9], 1);
    EXPECT_EQ((bytes[10] << 8) | bytes[11], 10);
    EXPECT_EQ(player.timeDivision(), 96);
}

TEST_F(SongResource, LastsAboutTwoMinutesAndEndsEveryNoteBeforeItLoops)
{
    const auto& events = player.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().event & 0xFF000000, streamTempoFlag) << "the song must set its tempo first";

    std::uint64_t tick = 0;
    // Counts the open notes by channel and pitch, so that a note struck twice needs two releases
    // to return to 0.
    std::map<std::pair<int, int>, int> sounding;
    std::array<bool, 16> programSet{};
    for (const StreamEvent& e : events)
    {
        tick += e.deltaTime;
        if ((e.event & 0xFF000000) == streamTempoFlag)
        {
            continue;
        }
        const int status = e.event & 0xF0;
        const int channel = e.event & 0x0F;
        const int pitch = (e.event >> 8) & 0x7F;
        const int velocity = (e.event >> 16) & 0x7F;
        if (status == 0xC0 && tick == 0)
        {
            programSet[channel] = true;
        }
        // A note on with velocity 0 is a note off by the MIDI standard, so it belongs in the other
        // branch.
        if (status == 0x90 && velocity > 0)
        {
            ++sounding[{channel, pitch}];
        }
        else if (status == 0x80 || (status == 0x90 && velocity == 0))
        {
            --sounding[{channel, pitch}];
        }
    }
    EXPECT_GT(secondsOf(player), 100.0);
    EXPECT_LT(secondsOf(player), 140.0);
    for (const auto& [note, count] : sounding)
    {
        EXPECT_EQ(count, 0) << "channel " << note.first + 1 << " pitch " << note.second << " still sounds at the loop";
    }
    for (int channel : {0, 1, 2, 3, 4, 5, 6, 7, 9})
    {
        EXPECT_TRUE(programSet[channel]) << "channel " << channel + 1 << " has no program at the start";
    }
}

TEST_F(SongResource, PlaysRoundOnTheClockInItsOwnTimeAndComesBackToItsStart)
{
    player.play();
    const std::size_t buffers =
        (player.events().size() + MusicPlayer::eventsPerBuffer - 1) / MusicPlayer::eventsPerBuffer;
    // The limit of 5000 ticks is 200 s, well past the 140 s allowed above, so a song that stalls
    // fails the test instead of hanging it.
    std::size_t ticks = 0;
    // Game ticks of 40 ms until the last buffer has finished: the first one is queued again while
    // the last one plays, and the buffer after it when the last one ends.
    while (ticks < 5000)
    {
        stream.advance(40);
        ++ticks;
        std::size_t queued = 0;
        for (const auto& record : stream.calls())
        {
            queued += record.call == HeadlessMidiStream::Call::Queue ? 1 : 0;
        }
        // Play queues buffersAhead buffers and each finished one queues another, so this total
        // means that as many buffers have finished as the song has.
        if (queued == buffers + MusicPlayer::buffersAhead)
        {
            break;
        }
    }
    // The song's events, then those of its first tick again, with no pause between.
    EXPECT_GT(stream.eventsPlayed(), player.events().size());
    // The loop can notice the end only on a whole tick, hence a tolerance of one tick.
    EXPECT_NEAR(ticks * 0.04, secondsOf(player), 0.04);
}

TEST(EffectResources, AreMonoPcmWavesOfTheExpectedFormat)
{
    const struct
    {
        const char* file;
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint32_t dataBytes;
    } effects[] = {
        {"shatter.wav", 11025, 8, 9280},
        {"slide.wav", 22050, 16, 10258},
        {"jingle.wav", 22050, 16, 23376},
        {"fizz.wav", 11025, 16, 58162},
    };
    for (const auto& effect : effects)
    {
        SCOPED_TRACE(effect.file);
        const std::vector<std::uint8_t> wave = resourceFile(effect.file);
        ASSERT_GE(wave.size(), 44u);
        EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
        EXPECT_EQ(little32(wave.data() + 4), wave.size() - 8);
        EXPECT_EQ(std::memcmp(wave.data() + 8, "WAVEfmt ", 8), 0);
        // The data chunk is looked for at byte 36, which holds only if the format chunk is 16
        // bytes long: 20 + 16 = 36.
        ASSERT_EQ(little32(wave.data() + 16), 16u);
        EXPECT_EQ(little16(wave.data() + 20), 1) << "PCM";
        EXPECT_EQ(little16(wave.data() + 22), 1) << "one channel";
        EXPECT_EQ(little32(wave.data() + 24), effect.rate);
        EXPECT_EQ(little16(wave.data() + 34), effect.bits);
        EXPECT_EQ(std::memcmp(wave.data() + 36, "data", 4), 0);
        EXPECT_EQ(little32(wave.data() + 40), effect.dataBytes);
        EXPECT_GE(wave.size(), 44u + effect.dataBytes);
    }
}
