#pragma once

#include <string>
#include <string_view>

// Checks on texts that come from outside (form values, query values, sign-up fields).

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view text);
// Any byte below 0x20 or 0x7F, NUL included.
bool hasControlBytes(std::string_view text);
// Only the printable ASCII characters from space to '~'.
bool isPrintableAscii(std::string_view text);
// ASCII letters in lower case, every other byte as it is.
std::string asciiLowerCase(std::string_view text);
