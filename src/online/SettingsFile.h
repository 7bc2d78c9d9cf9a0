#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SettingsBackend.h"

// The text form of one settings key's values, for platforms that keep settings in files:
//
//   sandolin-settings 1
//   language<TAB>number<TAB>2
//   lastLogin<TAB>string<TAB>anna@example.org
//   ID<TAB>binary<TAB>00112233445566778899AABBCCDDEEFF
//
// one value a line, each line ended by a line feed. Names and strings escape backslash, tab,
// line feed, carriage return and the other control bytes (\\, \t, \n, \r, \xHH); other bytes
// stand as they are.
using SettingsValues = std::map<std::string, SettingsValue>;

namespace SettingsFile
{
// Files larger than this are not settings files of the program.
inline constexpr std::size_t maximumSize = 1 << 20;

// The values, or nothing when the text is not a well-formed settings file (a wrong first line, an
// unknown type, a bad number or escape, a name given twice, a missing final line feed).
std::optional<SettingsValues> parse(std::string_view text);
std::string format(const SettingsValues& values);
}
