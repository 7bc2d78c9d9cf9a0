/*
 * Splits a web address into scheme with host, path, and the rest from the first ? or #, then
 * rebuilds it piece by piece. The first part is copied as it stands, the path has its dot segments
 * resolved before it is escaped, and the rest is escaped without resolving. The result reaches the
 * caller's string once its length has been checked.
 */
#include "online/UrlCanonicalizer.h"

#include <vector>

#include "online/HexText.h"

namespace
{
bool isUnsafe(unsigned char c)
{
    if (c <= 0x20 || c >= 0x7F)
    {
        return true;
    }
    switch (c)
    {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

void appendEscaped(std::string_view text, std::string& out)
{
    for (char c : text)
    {
        // A plain char may be signed; as an unsigned byte, 0xE9 is compared as 233 and not as a
        // negative number.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnsafe(byte))
        {
            out += '%';
            appendHexByte(out, byte);
        }
        else
        {
            out += c;
        }
    }
}

// "/a/./b/../c" becomes "/a/c"; ".." above the root is dropped.
std::string resolvedPath(std::string_view path)
{
    if (path.empty())
    {
        return {};
    }
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> segments;
    bool endsWithSlash = false;
    std::size_t start = absolute ? 1 : 0;
    // The <= gives the empty piece after a final slash its own turn, so "/a/" yields "a" and ""
    // and keeps its slash when joined.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
        {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == ".")
        {
            endsWithSlash = last;
        }
        else if (segment == "..")
        {
            if (!segments.empty())
            {
                segments.pop_back();
            }
            // A dot segment at the end stands for a directory: "/a/b/.." becomes "/a/".
            endsWithSlash = last;
        }
        else
        {
            segments.push_back(segment);
            endsWithSlash = false;
        }
        start = end + 1;
    }
    std::string resolved = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (i > 0)
        {
            resolved += '/';
        }
        resolved += segments[i];
    }
    if (endsWithSlash && !segments.empty())
    {
        resolved += '/';
    }
    return resolved;
}
}

bool canonicalizeWebAddress(std::string_view address, std::size_t capacity, std::string& canonical)
{
    std::string out;
    std::string_view rest = address;
    const std::size_t schemeEnd = rest.find("://");
    // Without "://" the address counts as path from its first character, so "host/a/../b" becomes
    // "host/b".
    if (schemeEnd != std::string_view::npos)
    {
        const std::size_t authorityEnd = rest.find_first_of("/?#", schemeEnd + 3);
        const std::size_t split = authorityEnd == std::string_view::npos ? rest.size() : authorityEnd;
        out.append(rest.substr(0, split));
        rest.remove_prefix(split);
    }
    const std::size_t pathEnd = rest.find_first_of("?#");
    const std::string_view path = rest.substr(0, pathEnd);
    appendEscaped(resolvedPath(path), out);
    if (pathEnd != std::string_view::npos)
    {
        out += rest[pathEnd];
        appendEscaped(rest.substr(pathEnd + 1), out);
    }
    if (out.size() > capacity)
    {
        // The caller's string keeps its old content here.
        return false;
    }
    canonical = std::move(out);
    return true;
}
