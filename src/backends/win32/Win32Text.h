#pragma once

#include <string>

// The program's texts are Windows-1252. Everything shown on screen goes through the wide
// functions, converted here, so that accented letters read right whatever the system's code page;
// what the user types comes back as Windows-1252 (characters it cannot hold become '?').
std::wstring widenText(const std::string& windows1252);
std::string narrowText(const std::wstring& utf16);
std::string narrowText(const wchar_t* utf16, std::size_t length);
