// A replay file is outside input (a file given on the command line, an upload to the score
// server): any bytes must be read as a replay or refused with a message, and a replay that is read
// must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!ReplayFile::decode(bytes, replay, error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (replay.tickCount() != replay.outcome.ticks || ReplayFile::encode(replay) != bytes)
        std::abort();
    return 0;
}
