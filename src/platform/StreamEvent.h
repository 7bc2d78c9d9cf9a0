#pragma once

#include <cstdint>

// One event of a MIDI stream in the short form the system's stream player takes: a channel message
// packed as status + (data1 << 8) + (data2 << 16), or a tempo change flagged in the top byte.
struct StreamEvent
{
    std::uint32_t deltaTime;
    std::uint32_t streamId;
    std::uint32_t event;
};

static_assert(sizeof(StreamEvent) == 12, "stream buffers are handed to the system as packed 12-byte events");

// The flag that marks an event word as a tempo change; the low 24 bits hold microseconds per quarter note.
constexpr std::uint32_t streamTempoFlag = 0x01000000;
