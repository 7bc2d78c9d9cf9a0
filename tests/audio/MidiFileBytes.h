#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Small Standard MIDI Files put together byte by byte for the tests.
using Bytes = std::vector<std::uint8_t>;

inline Bytes midiHeader(std::uint16_t trackCount, std::uint16_t ticksPerQuarter)
{
    return Bytes{'M',
                 'T',
                 'h',
                 'd',
                 0,
                 0,
                 0,
                 6,
                 0,
                 1,
                 static_cast<std::uint8_t>(trackCount >> 8),
                 static_cast<std::uint8_t>(trackCount),
                 static_cast<std::uint8_t>(ticksPerQuarter >> 8),
                 static_cast<std::uint8_t>(ticksPerQuarter)};
}

// A track chunk around the given event bytes, closed with an end-of-track event.
inline Bytes midiTrack(std::initializer_list<std::uint8_t> events)
{
    const std::uint32_t size = static_cast<std::uint32_t>(events.size()) + 4;
    Bytes track{'M',
                'T',
                'r',
                'k',
                static_cast<std::uint8_t>(size >> 24),
                static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8),
                static_cast<std::uint8_t>(size)};
    track.insert(track.end(), events);
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The event word of a channel message as the stream takes it.
constexpr std::uint32_t shortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0)
{
    return status + (data1 << 8) + (data2 << 16);
}
