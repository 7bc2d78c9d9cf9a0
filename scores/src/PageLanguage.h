#pragma once

#include <string_view>

// The three languages of the game, and so of its pages.
enum class PageLanguage
{
    English,
    French,
    German,
};

// The language of the browser's Accept-Language header ("de-CH, fr;q=0.8, en;q=0.5"): the one
// with the highest weight among English, French and German, the earlier on a tie; English when
// none is asked for.
PageLanguage chooseLanguage(std::string_view acceptLanguage);
const char* languageCode(PageLanguage language);
