#pragma once

#include <string>
#include <string_view>

// A UTF-8 text as a JSON string literal, quotes included, for the descriptions that the page
// builds its menu and dialogs from.
std::string jsonString(std::string_view utf8);
