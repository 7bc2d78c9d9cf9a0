#pragma once

#include <string>
#include <string_view>

// The program's texts (Windows-1252, lines ending in CR LF) as the page shows them (UTF-8, lines
// ending in LF), and back.
std::string shownText(std::string_view text);
std::string keptText(std::string_view utf8);
