#include "backends/web/WebText.h"

#include "ui/TextEncoding.h"

std::string shownText(std::string_view text)
{
    std::string utf8 = windows1252ToUtf8(text);
    std::erase(utf8, '\r');
    return utf8;
}

std::string keptText(std::string_view utf8)
{
    std::string text;
    for (char c : utf8)
    {
        if (c == '\n')
            text += '\r';
        if (c != '\r')
            text += c;
    }
    return utf8ToWindows1252(text);
}
