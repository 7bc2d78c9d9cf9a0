#pragma once

#include <string>
#include <string_view>

// What the server accepts as an account's fields. Addresses and passwords are plain ASCII,
// because the game sends what its dialog took in its own 8-bit code page: only ASCII is the
// same there and in a browser's form.
namespace AccountRules
{
inline constexpr std::size_t maximumEmail = 64; // the game's dialog takes 64 characters
inline constexpr std::size_t minimumPassword = 6;
inline constexpr std::size_t maximumPassword = 16;    // the game's dialog takes 16 characters
inline constexpr std::size_t minimumDisplayName = 2;  // characters
inline constexpr std::size_t maximumDisplayName = 24; // characters

bool isEmailAddress(std::string_view text);
bool isPassword(std::string_view text);
// The name as it is kept: plain spaces trimmed from both ends.
std::string trimmedDisplayName(std::string_view text);
// A trimmed name of valid UTF-8, minimumDisplayName to maximumDisplayName characters, without
// control, format (bidirectional marks and overrides, zero-width characters), separator or
// invisible filler characters, and without spaces other than the plain one; that ICU's spoof
// checker finds written in one script (or Latin with the scripts of Chinese, Japanese or Korean
// writing), with one kind of digits, no mark twice over one letter and no mark without a letter.
bool isDisplayName(std::string_view text);
// The key that makes names unique without regard to case: the name in lower case.
std::string displayNameKey(std::string_view name);
// What the name looks like (ICU's skeleton of its key): two names with the same skeleton can be
// mistaken for each other, e.g. "User 1" and "Us\u0435r 1" or "rn" and "m".
std::string displayNameSkeleton(std::string_view name);
}
