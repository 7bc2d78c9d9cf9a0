#pragma once

#include <string>
#include <vector>

#include "PageLanguage.h"

// The texts of the server's pages and mails in the game's three languages, by key. Texts with
// "{}" take one value, which the caller inserts (escaped for a page).
const char* pageText(PageLanguage language, const char* key);
// The text with its "{}" replaced by value.
std::string pageText(PageLanguage language, const char* key, const std::string& value);
// The text with its first "{}" replaced by first and its second by second.
std::string pageText(PageLanguage language, const char* key, const std::string& first, const std::string& second);
// Every key of the texts, e.g. for checking that each language has a text for it.
std::vector<const char*> pageTextKeys();
// The text of a key in a language, or nothing when the key is missing or the text is empty.
const char* pageTextOrNull(PageLanguage language, const char* key);
