#include "AccountRules.h"

#include "TextChecks.h"

bool AccountRules::isEmailAddress(std::string_view text)
{
    if (text.size() < 3 || text.size() > maximumEmail || !isPrintableAscii(text))
        return false;
    const std::size_t at = text.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == text.size() || text.find('@', at + 1) != std::string_view::npos)
        return false;
    return text.find_first_of(" <>\"'(),;:\\[]") == std::string_view::npos;
}

bool AccountRules::isPassword(std::string_view text)
{
    return text.size() >= minimumPassword && text.size() <= maximumPassword && isPrintableAscii(text);
}

bool AccountRules::isDisplayName(std::string_view text)
{
    if (!isValidUtf8(text) || hasControlBytes(text) || text.find_first_not_of(' ') == std::string_view::npos)
        return false;
    std::size_t characters = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters <= maximumDisplayName;
}
