/*
 * Looks up page texts by key and language and fills their "{}" places. The two overloads with
 * values start from the plain lookup and work on a copy, so the table stays unchanged.
 */
#include "PageTexts.h"

#include <cstring>

const char* pageText(PageLanguage language, PageTextKey key)
{
    // The enum's value is the index into texts, so the order of PageLanguage and of each row must
    // agree.
    for (const PageTextRow& row : pageTextRows)
        if (std::strcmp(row.key, key.key()) == 0)
            return row.texts[static_cast<int>(language)];
    return key.key();
}

std::string pageText(PageLanguage language, PageTextKey key, const std::string& value)
{
    std::string text = pageText(language, key);
    const std::size_t at = text.find("{}");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string pageText(PageLanguage language, PageTextKey key, const std::string& first, const std::string& second)
{
    std::string text = pageText(language, key);
    const std::size_t at = text.find("{}");
    if (at == std::string::npos)
        return text;
    text.replace(at, 2, first);
    // The search resumes after the inserted value, so a "{}" inside first is left alone. For
    // account_place, "3rd" and "1,250" give "You are 3rd of 1,250."
    const std::size_t next = text.find("{}", at + first.size());
    if (next != std::string::npos)
        text.replace(next, 2, second);
    return text;
}
