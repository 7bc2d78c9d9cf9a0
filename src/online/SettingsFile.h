#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// stand as they are. Read back, lines may also end in CR LF and the last one may lack its line
// feed, as a file edited by hand may.
using SettingsValues = std::map<std::string, SettingsValue>;

namespace SettingsFile
{
// Files larger than this are not settings files of the program.
inline constexpr std::size_t maximumSize = 1 << 20;

// What a settings file holds: the value of every line that reads well, and every other line
// (a wrong first line, an unknown type, a bad number or escape, a name given again) as it
// stands, line end included, so that what a user or a later version
// of the program wrote is written back unchanged.
struct Contents
{
    SettingsValues values;
    std::vector<std::string> unreadLines;
};

// The contents, or nothing for a text larger than maximumSize.
std::optional<Contents> parse(std::string_view text);
// The values, then the unread lines byte for byte.
std::string format(const SettingsValues& values, const std::vector<std::string>& unreadLines = {});
}
