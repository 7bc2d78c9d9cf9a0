/*
 * Picks the page language from a browser's Accept-Language header. chooseLanguage walks the
 * comma-separated entries from left to right, and weightOf turns each entry's parameter into an
 * integer from 0 to 1000, or -1 for one to be ignored. The best entry so far is held in two local
 * variables, so nothing is shared between calls. languageCode goes the other way, from the enum to
 * the code that a page writes into its lang attribute.
 */
#include "PageLanguage.h"

#include <string>

#include "TextChecks.h"

namespace
{
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The weight of "q=0.8" in thousandths; 1000 without one, -1 when malformed.
int weightOf(std::string_view parameters)
{
    // Blanks are cut only at the two ends: "q = 0.8" keeps its inner blanks and counts as
    // malformed.
    parameters = trimmed(parameters);
    if (parameters.empty())
        return 1000;
    // The minimum of three characters also guarantees that value[0] exists below.
    if (parameters.size() < 3 || (parameters[0] != 'q' && parameters[0] != 'Q') || parameters[1] != '=')
        return -1;
    std::string_view value = parameters.substr(2);
    int whole = 0;
    if (value[0] == '1')
        whole = 1000;
    else if (value[0] != '0')
        return -1;
    value.remove_prefix(1);
    if (value.empty())
        return whole;
    // At most a dot and three digits may follow the whole part; a second parameter, as in
    // "q=0.8;x=1", is therefore refused too.
    if (value[0] != '.' || value.size() > 4)
        return -1;
    // Integer arithmetic keeps ties exact: "0.85" adds 8 * 100 and 5 * 10, which makes 850.
    int fraction = 0;
    int scale = 100;
    for (char c : value.substr(1))
    {
        if (c < '0' || c > '9')
            return -1;
        fraction += (c - '0') * scale;
        scale /= 10;
    }
    // "1.000" passes as 1000, while "1.5" gives 1500 and is refused.
    const int weight = whole + fraction;
    return weight > 1000 ? -1 : weight;
}
}

PageLanguage chooseLanguage(std::string_view header)
{
    PageLanguage best = PageLanguage::English;
    // Starting at 0 with a strict comparison below means that "q=0" and malformed entries can't
    // win, and that the earlier of two equal entries stays.
    int bestWeight = 0;
    while (!header.empty())
    {
        const std::size_t comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const std::size_t semicolon = entry.find(';');
        const std::string tag = asciiLowerCase(trimmed(entry.substr(0, semicolon)));
        const int weight =
            weightOf(semicolon == std::string_view::npos ? std::string_view() : entry.substr(semicolon + 1));
        // Only the part before the first '-' counts, so "de-CH" is matched as "de"; without a '-',
        // find gives npos and substr keeps the whole tag.
        const std::string primary = tag.substr(0, tag.find('-'));
        PageLanguage language;
        if (primary == "en")
            language = PageLanguage::English;
        else if (primary == "fr")
            language = PageLanguage::French;
        else if (primary == "de")
            language = PageLanguage::German;
        else
            continue;
        if (weight > bestWeight)
        {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

const char* languageCode(PageLanguage language)
{
    switch (language)
    {
    case PageLanguage::French:
        return "fr";
    case PageLanguage::German:
        return "de";
    default:
        return "en";
    }
}
