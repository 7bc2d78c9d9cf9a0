/*
 * Feeds small hand-made MIDI files to MidiSongReader::read and compares the resulting song with
 * the expected event list. The files are put together from the helpers in MidiFileBytes.h, and
 * nearly all of them pass through readExact, which leaves no spare bytes behind the data. The
 * cases cover merging tracks by tick, variable-length deltas, refused data, files cut at every
 * byte and malformed events. Damage in a file does not discard the events read before it; a read
 * fails when no event at all was found.
 */
#include "MidiFileBytes.h"

#include "audio/MidiSongReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// Holds what the tests compare of a StreamEvent; eventsOf checks the stream id separately, as it
// is expected to be 0 throughout.
struct Event
{
    std::uint32_t delta;
    std::uint32_t word;
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages; the word is
// in hex so that status and data bytes can be told apart.
void PrintTo(const Event& e, std::ostream* os)
{
    *os << "{" << e.delta << ", 0x" << std::hex << e.word << std::dec << "}";
}

std::vector<Event> eventsOf(const MidiSong& song)
{
    std::vector<Event> result;
    for (const StreamEvent& e : song.events)
    {
        EXPECT_EQ(e.streamId, 0u);
        result.push_back({e.deltaTime, e.event});
    }
    return result;
}

// Reads from a heap block of exactly the data's size, so that a read past the end is caught by the
// sanitizers instead of landing in the vector's spare capacity.
bool readExact(const Bytes& bytes, MidiSong& song)
{
    // For empty input this is still a non-null pointer, so a null pointer needs its own check
    // further down.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return MidiSongReader::read(copy.get(), bytes.size(), song);
}

// Tempo map in the first track, notes in the second, with events of both at tick 0 and tick 96.
const Bytes twoTrackSong = midiHeader(2, 96) +
                           midiTrack({0x00, 0xFF, 0x03, 0x03, 'S',  'u',  'n',   // track name: skipped
                                      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000 us per quarter note
                                      0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) // 250000 at tick 96
                           + midiTrack({0x00, 0xC1, 0x19,                        // program change, one data byte
                                        0x00, 0x91, 0x40, 0x64,                  // note on
                                        0x30, 0x41, 0x60,                        // running status: note on at 48
                                        0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,      // system exclusive: skipped
                                        0x30, 0x81, 0x40, 0x00,                  // note off at 96
                                        0x00, 0xEF, 0x00, 0x40,                  // pitch bend on channel 16
                                        0x00, 0xFE,                              // active sensing: nothing stored
                                        0x10, 0xD1, 0x22});                      // channel pressure at 112
}

TEST(MidiSongReader, MergesTracksInTickOrderWithTrackOrderWithinATick)
{
    MidiSong song;
    ASSERT_TRUE(readExact(twoTrackSong, song));
    EXPECT_EQ(song.timeDivision, 96);
    // Deltas count from the previous event of the merged song, not of the track. At tick 96 the
    // tempo from the first track comes before the note off from the second and carries the whole
    // delta of 48; the two events after it in the same tick have 0.
    EXPECT_THAT(eventsOf(song), testing::ElementsAre(
                                    Event{0, streamTempoFlag + 500000}, Event{0, shortMessage(0xC1, 0x19)},
                                    Event{0, shortMessage(0x91, 0x40, 0x64)}, Event{48, shortMessage(0x91, 0x41, 0x60)},
                                    Event{48, streamTempoFlag + 250000}, Event{0, shortMessage(0x81, 0x40, 0x00)},
                                    Event{0, shortMessage(0xEF, 0x00, 0x40)}, Event{16, shortMessage(0xD1, 0x22)}));
}

TEST(MidiSongReader, OneEventSongKeepsItsAbsoluteTick)
{
    MidiSong song;
    // The delta takes two bytes with seven bits each: 0x87 0x68 is 7 * 128 + 104 = 1000.
    ASSERT_TRUE(readExact(midiHeader(1, 480) + midiTrack({0x87, 0x68, 0x90, 0x3C, 0x50}), song));
    EXPECT_EQ(song.timeDivision, 480);
    EXPECT_THAT(eventsOf(song), testing::ElementsAre(Event{1000, shortMessage(0x90, 0x3C, 0x50)}));
}

TEST(MidiSongReader, EachTrackCountsTicksFromItsOwnStart)
{
    // The first track's note lies at tick 3 * 128 = 384 and the second's at 100. The later track
    // therefore comes first, and the other note follows after 384 - 100 = 284 ticks.
    const Bytes song3 =
        midiHeader(2, 96) + midiTrack({0x83, 0x00, 0x90, 0x3C, 0x50}) + midiTrack({0x64, 0x90, 0x3E, 0x50});
    MidiSong song;
    ASSERT_TRUE(readExact(song3, song));
    EXPECT_THAT(eventsOf(song), testing::ElementsAre(Event{100, shortMessage(0x90, 0x3E, 0x50)},
                                                     Event{284, shortMessage(0x90, 0x3C, 0x50)}));
}

TEST(MidiSongReader, RefusesDataThatHoldsNoSong)
{
    // Each case must leave the song without events. In the last one a complete note follows the
    // stray data bytes, but without a status to apply to them the track ends there and the note is
    // not reached.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96} + midiTrack({0x00, 0x90, 1, 2})},
        {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0}},
        {"no tracks", midiHeader(0, 96) + midiTrack({0x00, 0x90, 1, 2})},
        {"only meta events", midiHeader(1, 96) + midiTrack({0x00, 0xFF, 0x01, 0x02, 'h', 'i'})},
        {"data byte before any status", midiHeader(1, 96) + midiTrack({0x00, 0x3C, 0x50, 0x00, 0x90, 0x3C, 0x50})},
    };
    for (const auto& c : cases)
    {
        MidiSong song;
        EXPECT_FALSE(readExact(c.bytes, song)) << c.name;
        EXPECT_TRUE(song.events.empty()) << c.name;
    }
    MidiSong song;
    EXPECT_FALSE(MidiSongReader::read(nullptr, 100, song));
}

TEST(MidiSongReader, ReadsOnlyAsFarAsTheDataGoes)
{
    const Bytes complete = midiHeader(2, 96) + midiTrack({0x00, 0x90, 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x00}) +
                           midiTrack({0x00, 0x91, 0x40, 0x50, 0x60, 0x81, 0x40, 0x00});
    MidiSong whole;
    ASSERT_TRUE(readExact(complete, whole));
    ASSERT_EQ(whole.events.size(), 4u);

    // A header that claims more tracks than the data holds.
    Bytes liar = complete;
    // Byte 11 is the low byte of the track count, which changes from 2 to 200.
    liar[11] = 200;
    MidiSong song;
    ASSERT_TRUE(readExact(liar, song));
    EXPECT_EQ(eventsOf(song), eventsOf(whole));

    // Every cut of the file: exactly the events that are complete before the cut are read.
    const std::size_t eventEnds[] = {26, 30, 46, 50};
    // The header takes 14 bytes and each track heading 8, so the first event ends at 14 + 8 + 4 =
    // 26 and the second at 30. The end-of-track event and the next heading take 12 more, which
    // puts the other two ends at 46 and 50.
    for (std::size_t cut = 0; cut < complete.size(); ++cut)
    {
        const Bytes prefix(complete.begin(), complete.begin() + static_cast<std::ptrdiff_t>(cut));
        std::size_t expected = 0;
        for (std::size_t end : eventEnds)
        {
            expected += cut >= end ? 1 : 0;
        }
        EXPECT_EQ(readExact(prefix, song), expected > 0) << "cut at " << cut;
        // The same song object serves every cut, so this also shows that a read replaces the old
        // events, even when it fails.
        EXPECT_EQ(song.events.size(), expected) << "cut at " << cut;
    }
}

TEST(MidiSongReader, SkipsMalformedMetaAndSystemEventsSafely)
{
    // The number is what must survive the damage. A tempo of one byte is skipped by its length, so
    // the note behind it is kept. The lengths 0x7F and 0x8F 0x7F claim 127 and 2047 bytes that are
    // not there. 0xF9 ends its own track only, so the second track still adds its note.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::size_t events;
    } cases[] = {
        {"tempo shorter than three bytes is not kept",
         midiHeader(1, 96) + midiTrack({0x00, 0xFF, 0x51, 0x01, 0x07, 0x00, 0x90, 0x3C, 0x50}), 1},
        {"meta length beyond the data ends the song",
         midiHeader(1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x00, 0x90, 0x3C, 0x50, 0x00, 0xFF, 0x01, 0x7F, 'x'},
         1},
        {"system exclusive beyond the data ends the song",
         midiHeader(1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x00, 0x90, 0x3C, 0x50, 0x00, 0xF0, 0x8F, 0x7F}, 1},
        {"delta that never ends",
         midiHeader(1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x00, 0x90, 0x3C, 0x50, 0xFF, 0xFF, 0xFF}, 1},
        {"0xF9 ends the track",
         midiHeader(2, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 6, 0x00, 0x90, 0x3C, 0x50, 0x00, 0xF9} +
             midiTrack({0x00, 0x91, 0x3C, 0x50}),
         2},
    };
    for (const auto& c : cases)
    {
        MidiSong song;
        EXPECT_TRUE(readExact(c.bytes, song)) << c.name;
        EXPECT_EQ(song.events.size(), c.events) << c.name;
    }
}
