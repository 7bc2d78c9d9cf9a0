/*
 * Decides once, at construction, whether a name is a number or a text, and compares names on that
 * basis. A text that fails to parse keeps id 0.
 */
#include "platform/ResourceName.h"

#include <utility>

namespace
{
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "#123" names the numeric id 123 when the digits make a value that fits 16 bits.
bool parseNumericText(const std::string& text, std::uint16_t& id)
{
    // At most five digits follow the "#", so value cannot exceed 99999 and the sum below cannot
    // overflow.
    if (text.size() < 2 || text.size() > 6 || text[0] != '#')
    {
        return false;
    }
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    // "#65535" is an id, while "#65536" stays a plain text.
    if (value > 0xFFFF)
    {
        return false;
    }
    id = static_cast<std::uint16_t>(value);
    return true;
}
}

ResourceName::ResourceName(int id) : numericId(static_cast<std::uint16_t>(id)), numeric(true) {}

ResourceName::ResourceName(const char* text) : ResourceName(std::string(text != nullptr ? text : "")) {}

ResourceName::ResourceName(std::string text) : name(std::move(text))
{
    numeric = parseNumericText(name, numericId);
}

bool ResourceName::sameResourceAs(const ResourceName& other) const
{
    // A number never equals a text, but "#007" and 7 are the same resource.
    if (numeric || other.numeric)
    {
        return numeric && other.numeric && numericId == other.numericId;
    }
    if (name.size() != other.name.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (lowerAscii(name[i]) != lowerAscii(other.name[i]))
        {
            return false;
        }
    }
    return true;
}
