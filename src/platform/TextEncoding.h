#pragma once

#include <string>
#include <string_view>

// Texts are UTF-8 in the program and wherever they cross the platform interfaces. Windows-1252 is
// the form of the built-in string tables in their sources and of the bytes that are stored or
// sent (settings values, the registration form, the pages' query values), as the program has
// always stored and sent them.

std::string windows1252ToUtf8(std::string_view text);
// Characters that Windows-1252 cannot hold, and malformed UTF-8 bytes, become '?'.
std::string utf8ToWindows1252(std::string_view text);
// The first maxCharacters characters of a UTF-8 text; a character's bytes stay together.
std::string firstCharacters(std::string_view utf8, std::size_t maxCharacters);
// The text without the spaces and tabs at its start and end.
std::string trimmedBlanks(std::string_view text);
