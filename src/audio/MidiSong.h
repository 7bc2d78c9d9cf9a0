#pragma once

#include "platform/StreamEvent.h"

#include <cstdint>
#include <vector>

// A song ready for the stream: every event of every track in play order, each with its delta in
// ticks from the one before (the first from the start of the song).
struct MidiSong
{
    std::uint16_t timeDivision = 0; // ticks per quarter note
    std::vector<StreamEvent> events;
};
