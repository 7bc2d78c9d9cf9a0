#pragma once

#include <string>

// The program's texts are UTF-8. Everything shown on screen goes through the wide functions,
// converted here, so that every letter reads right whatever the system's code page; what the user
// types comes back as UTF-8.
std::wstring widenText(const std::string& utf8);
std::string narrowText(const std::wstring& utf16);
std::string narrowText(const wchar_t* utf16, std::size_t length);
