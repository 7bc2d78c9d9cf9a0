#pragma once

#include <string>
#include <string_view>

// The program's texts are Windows-1252; scripts, logs and JSON speak UTF-8.

std::string windows1252ToUtf8(std::string_view text);
// Characters that Windows-1252 cannot hold, and malformed UTF-8 bytes, become '?'.
std::string utf8ToWindows1252(std::string_view text);
