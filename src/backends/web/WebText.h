#pragma once

#include <string>
#include <string_view>

// The program's texts (lines ending in CR LF) as the page shows them (lines ending in LF), and
// back; both are UTF-8.
std::string shownText(std::string_view text);
std::string keptText(std::string_view utf8);
