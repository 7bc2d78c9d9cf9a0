#pragma once

#include "audio/MidiSong.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns a Standard MIDI File into one time-ordered array of stream events: channel messages and
// tempo changes are kept, everything else is skipped. The reader never looks past the given length:
// a file that claims more tracks than it holds, or whose last track runs off the end, yields the
// events read up to that point.
class MidiSongReader
{
public:
    // False when the data is not a MIDI file or holds no event to play; song is then left empty.
    static bool read(const void* data, std::size_t length, MidiSong& song);

private:
    enum class EventEnd
    {
        Continue,
        EndOfTrack,
        EndOfData
    };

    MidiSongReader(const std::uint8_t* data, std::size_t length);

    void readTracks(std::uint16_t trackCount);
    EventEnd readEvent();
    EventEnd readMetaEvent();
    bool readByte(std::uint8_t& value);
    bool readVariableLength(std::uint32_t& value);
    bool skip(std::uint32_t count);
    void append(std::uint32_t event);

    const std::uint8_t* data;
    std::size_t length;
    std::size_t position = 0;
    // The absolute tick of the current track; it starts again at 0 after each end-of-track event.
    std::uint32_t trackTicks = 0;
    // Kept across tracks: a track may begin in the running status the previous one left.
    std::uint8_t runningStatus = 0;
    std::vector<StreamEvent> events;
};
