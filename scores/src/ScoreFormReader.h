#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SubmittedScore.h"
#include "online/OnlineConfig.h"

// Reads the body of a registration form: the fields f1 to fi, each once, every value but f2
// scrambled with the shared key. The form must be consistent with itself: fa is the score
// followed by the user name, fb is the program length plus the score, and every number is one.
class ScoreFormReader
{
public:
    static constexpr std::size_t maximumUserName = 128;
    static constexpr std::size_t maximumPassword = 18;
    static constexpr std::size_t maximumText = 256;

    // The registration, or nothing with a short reason in problem.
    static std::optional<SubmittedScore> read(std::string_view body, const ScrambleKey& key, std::string& problem);
};

// The inverse of the game's value scrambling: pairs of hex digits, each byte XOR the key byte at
// its position. Nothing for an odd length or a character that is no hex digit.
std::optional<std::string> unscrambleValue(std::string_view hex, const ScrambleKey& key);

// A decimal number as the game writes it with "%d" or "%u": an optional '-' (signed only), then
// one to ten digits, within the type's range.
std::optional<std::int32_t> parseSigned32(std::string_view text);
std::optional<std::uint32_t> parseUnsigned32(std::string_view text);
