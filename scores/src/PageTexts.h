#pragma once

#include <string>

#include "PageLanguage.h"

// The texts of the server's pages and mails in the game's three languages, by key. Texts with
// "{}" take one value, which the caller inserts (escaped for a page).
const char* pageText(PageLanguage language, const char* key);
// The text with its "{}" replaced by value.
std::string pageText(PageLanguage language, const char* key, const std::string& value);
