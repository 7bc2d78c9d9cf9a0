/*
 * Reads the tracks one after another into a single event list, then sorts that list and turns its
 * times into deltas. While reading, deltaTime holds an absolute tick taken from trackTicks, which
 * is what lets the sort merge tracks that play together. All parsing shares one position that
 * moves only forward and stays within length; the readers report failure instead of passing the
 * end. Running out of data ends the reading, but the events gathered so far still make a song.
 */
#include "audio/MidiSongReader.h"

#include <algorithm>

namespace
{
constexpr std::size_t headerSize = 14;
constexpr std::size_t trackCountOffset = 10;
constexpr std::size_t timeDivisionOffset = 12;
constexpr std::uint32_t trackHeaderSize = 8;

std::uint16_t bigEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Expects a sorted list with at least one event. The first keeps its tick, so ticks 0, 96, 96, 240
// become deltas 0, 96, 0, 144.
void absoluteTicksToDeltas(std::vector<StreamEvent>& events)
{
    std::uint32_t previousTick = events.front().deltaTime;
    for (std::size_t i = 1; i < events.size(); ++i)
    {
        const std::uint32_t tick = events[i].deltaTime;
        events[i].deltaTime = tick - previousTick;
        previousTick = tick;
    }
}
}

bool MidiSongReader::read(const void* data, std::size_t length, MidiSong& song)
{
    song = MidiSong{};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || length < headerSize || !std::equal(bytes, bytes + 4, "MThd"))
    {
        return false;
    }

    MidiSongReader reader(bytes, length);
    reader.position = headerSize;
    reader.readTracks(bigEndian16(bytes + trackCountOffset));
    if (reader.events.empty())
    {
        return false;
    }

    // Events of one tick keep the order they were read in: lower tracks first, so the tempo map of
    // the first track takes effect before the notes that share its tick.
    std::stable_sort(reader.events.begin(), reader.events.end(),
                     [](const StreamEvent& a, const StreamEvent& b) { return a.deltaTime < b.deltaTime; });
    absoluteTicksToDeltas(reader.events);

    song.timeDivision = bigEndian16(bytes + timeDivisionOffset);
    song.events = std::move(reader.events);
    return true;
}

MidiSongReader::MidiSongReader(const std::uint8_t* data, std::size_t length) : data(data), length(length) {}

void MidiSongReader::readTracks(std::uint16_t trackCount)
{
    // Tracks follow one another directly; the chunk length is not trusted, the events themselves
    // say where a track ends.
    for (std::uint16_t track = 0; track < trackCount; ++track)
    {
        if (!skip(trackHeaderSize))
        {
            return;
        }
        EventEnd end = EventEnd::Continue;
        while (end == EventEnd::Continue)
        {
            end = readEvent();
        }
        if (end == EventEnd::EndOfData)
        {
            return;
        }
    }
}

MidiSongReader::EventEnd MidiSongReader::readEvent()
{
    std::uint32_t delta = 0;
    if (!readVariableLength(delta) || position >= length)
    {
        return EventEnd::EndOfData;
    }
    trackTicks += delta;

    // A set high bit marks a new status byte. Otherwise the byte is left unread, as the first data
    // byte of a message that reuses the last status.
    if (data[position] & 0x80)
    {
        runningStatus = data[position];
        ++position;
    }
    else if (runningStatus == 0)
    {
        // A data byte with no status before it: what follows cannot be read as events.
        return EventEnd::EndOfData;
    }
    const std::uint8_t status = runningStatus;

    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    // Channel messages are chosen by their high four bits, so 0x93 lands in 0x90; the full status
    // with its channel goes into the event.
    switch (status < 0xF0 ? status & 0xF0 : status)
    {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        if (!readByte(data1) || !readByte(data2))
        {
            return EventEnd::EndOfData;
        }
        // Status goes in the lowest byte: 90 3C 64 becomes 0x00643C90.
        append(status + (data1 << 8) + (data2 << 16));
        return EventEnd::Continue;
    case 0xC0:
    case 0xD0:
        if (!readByte(data1))
        {
            return EventEnd::EndOfData;
        }
        append(status + (data1 << 8));
        return EventEnd::Continue;
    case 0xFF:
        return readMetaEvent();
    case 0xF9:
    case 0xFD:
        return EventEnd::EndOfTrack;
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
        return EventEnd::Continue;
    default: {
        // 0xF0 to 0xF7: system exclusive and common messages, carried with a length and not played.
        std::uint32_t count = 0;
        if (!readVariableLength(count) || !skip(count))
        {
            return EventEnd::EndOfData;
        }
        return EventEnd::Continue;
    }
    }
}

MidiSongReader::EventEnd MidiSongReader::readMetaEvent()
{
    constexpr std::uint8_t endOfTrack = 0x2F;
    constexpr std::uint8_t tempo = 0x51;

    std::uint8_t type = 0;
    std::uint32_t count = 0;
    if (!readByte(type) || !readVariableLength(count) || count > length - position)
    {
        return EventEnd::EndOfData;
    }
    if (type == endOfTrack)
    {
        // Tracks play together, so the next one counts from the start of the song.
        trackTicks = 0;
        position += count;
        return EventEnd::EndOfTrack;
    }
    if (type == tempo && count >= 3)
    {
        const std::uint8_t* b = data + position;
        // The bytes 07 A1 20 give 0x07A120, 500000 microseconds per quarter note, in the low 24
        // bits.
        append(streamTempoFlag + (b[0] << 16) + (b[1] << 8) + b[2]);
    }
    position += count;
    return EventEnd::Continue;
}

bool MidiSongReader::readByte(std::uint8_t& value)
{
    if (position >= length)
    {
        return false;
    }
    value = data[position++];
    return true;
}

// Each byte adds seven bits, highest first, and a set high bit means another follows: 81 48 gives
// (1 << 7) | 0x48 = 200.
bool MidiSongReader::readVariableLength(std::uint32_t& value)
{
    value = 0;
    std::uint8_t byte = 0;
    do
    {
        if (!readByte(byte))
        {
            return false;
        }
        value = (value << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    return true;
}

bool MidiSongReader::skip(std::uint32_t count)
{
    // Compared with what remains rather than by adding to position, so a huge count cannot
    // overflow; position never exceeds length, so the subtraction cannot wrap.
    if (count > length - position)
    {
        return false;
    }
    position += count;
    return true;
}

void MidiSongReader::append(std::uint32_t event)
{
    events.push_back(StreamEvent{trackTicks, 0, event});
}
