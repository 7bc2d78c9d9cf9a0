#pragma once

#include <cstdint>

// This game's number at the score server and on the maker's web site, sent with every
// registration and in the addresses of the maker's pages.
inline constexpr std::int32_t gameNumber = 33;
