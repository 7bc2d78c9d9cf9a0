#pragma once

#include <string_view>

// What the server accepts as an account's fields. Addresses and passwords are plain ASCII,
// because the game sends what its dialog took in its own 8-bit code page: only ASCII is the
// same there and in a browser's form.
namespace AccountRules
{
inline constexpr std::size_t maximumEmail = 64; // the game's dialog takes 64 characters
inline constexpr std::size_t minimumPassword = 6;
inline constexpr std::size_t maximumPassword = 16; // the game's dialog takes 16 characters
inline constexpr std::size_t maximumDisplayName = 40; // characters

bool isEmailAddress(std::string_view text);
bool isPassword(std::string_view text);
// Valid UTF-8 without control characters, 1 to maximumDisplayName characters, not only spaces.
bool isDisplayName(std::string_view text);
}
