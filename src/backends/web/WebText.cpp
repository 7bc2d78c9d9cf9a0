/*
 * Adds or drops carriage returns at line ends.
 */
#include "backends/web/WebText.h"

std::string shownText(std::string_view text)
{
    std::string shown(text);
    std::erase(shown, '\r');
    return shown;
}

std::string keptText(std::string_view utf8)
{
    std::string text;
    for (char c : utf8)
    {
        // Since incoming CRs are dropped below, CR LF does not become CR CR LF.
        if (c == '\n')
            text += '\r';
        if (c != '\r')
            text += c;
    }
    return text;
}
