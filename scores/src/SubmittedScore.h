#pragma once

#include <cstdint>
#include <string>

// One registration as the game sent it, every value unscrambled and every number parsed.
struct SubmittedScore
{
    std::string userName;
    std::string password;
    std::int32_t gameId = 0;
    std::int32_t score = 0; // negative when the game's guard reported tampering
    std::int32_t scorePlayTime = 0;
    std::int32_t totalPlayTime = 0;
    std::int32_t speedCount = 0;
    std::string systemDescription;
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
    std::string computerId;
    std::int32_t valueCell = 0;
    std::int32_t checkCell = 0;
};
