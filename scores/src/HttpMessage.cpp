/*
 * Finds header fields by a linear scan in the order they were added, folding only the ASCII
 * letters, so "Content-Length" and "content-length" match whatever the locale.
 */
#include "HttpMessage.h"

namespace
{
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
}

const std::string* HttpHeaders::find(std::string_view name) const
{
    for (const auto& [key, value] : fields)
        if (sameName(key, name))
            return &value;
    return nullptr;
}

std::string HttpHeaders::value(std::string_view name) const
{
    const std::string* found = find(name);
    // An absent field and a present but empty one both give an empty string; has() tells them
    // apart.
    return found ? *found : std::string();
}
