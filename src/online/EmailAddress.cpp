/*
 * Trims typed addresses and judges their form by simple character and label rules, without looking
 * anything up. The check does not trim, so an address with blanks around it fails unless it was
 * trimmed first.
 */
#include "online/EmailAddress.h"

namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Printable ASCII that an address's name part may hold, and any byte of a UTF-8 character.
bool fitsName(unsigned char c)
{
    // Bytes from 0x80 up are accepted singly; whether they form valid UTF-8 is not checked.
    if (c >= 0x80)
        return true;
    if (c <= 0x20 || c == 0x7F)
        return false;
    for (char excluded : std::string_view("@\"(),:;<>[]\\"))
        if (c == static_cast<unsigned char>(excluded))
            return false;
    return true;
}

bool fitsDomainLabel(std::string_view label)
{
    if (label.empty() || label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool letterOrDigit =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (!letterOrDigit && byte != '-' && byte < 0x80)
            return false;
    }
    return true;
}
}

std::string trimmedAddress(std::string_view typed)
{
    std::size_t start = 0;
    std::size_t end = typed.size();
    while (start < end && isSpace(typed[start]))
        ++start;
    while (end > start && isSpace(typed[end - 1]))
        --end;
    return std::string(typed.substr(start, end - start));
}

bool isPlausibleEmailAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    // Rejects a missing "@", an empty name and a second "@", so the rest can split the text at
    // this one place.
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : address.substr(0, at))
        if (!fitsName(static_cast<unsigned char>(c)))
            return false;
    const std::string_view domain = address.substr(at + 1);
    std::size_t labels = 0;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t dot = domain.find('.', start);
        // For "example.com" the first pass takes "example" and the second "com", where npos as the
        // length means the rest. An empty domain, a doubled dot or a trailing dot yields an empty
        // label, which is refused.
        const std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!fitsDomainLabel(label))
            return false;
        ++labels;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return labels >= 2;
}
