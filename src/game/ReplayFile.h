#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/Replay.h"
#include "platform/ReplayStore.h"

// The replay file: "SNDR", the format version (16 bits), the game version, the program file's
// integrity value and length, the outcome, the play scene's freeze at the start, the four clock
// sequences (a count, the first value, then differences), the tick samples as runs (sample,
// count), and the CRC-32 of everything before it. Numbers after the fixed header are LEB128
// variable-length, signed ones zigzag coded, so a 10-minute game takes a few kilobytes.
class ReplayFile
{
public:
    static constexpr std::uint16_t formatVersion = 1;
    static constexpr std::size_t maxSize = ReplayStore::maxBytes;
    static constexpr std::size_t maxGameVersionLength = 32;
    // About a week of play: more is no game but a file made to keep a verifier busy.
    static constexpr std::uint32_t maxTicks = 1u << 24;

    static std::string encode(const Replay& replay);
    // The bytes of a replay file, or false with a message for the user that says what is there
    // instead: nothing, a folder, a file that cannot be read, or one too large to be a replay
    // (with its size). Reads at most one byte more than a replay may have.
    static bool read(const std::filesystem::path& path, std::string& bytes, std::string& error);
    // False with a message for the user when the bytes are no replay this program can read: too
    // short or cut off, too large, another format or format version, a broken checksum, or values
    // that do not fit together. The game version is read, not judged (see versionProblem).
    static bool decode(const std::string& bytes, Replay& replay, std::string& error);
    // Empty when the replay was recorded by this game version, otherwise why it cannot be played.
    static std::string versionProblem(const Replay& replay);
};
