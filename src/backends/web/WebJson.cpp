/*
 * Escapes quotes, backslashes and control characters, and copies every other byte as it is, so
 * multi-byte UTF-8 characters pass through whole.
 */
#include "backends/web/WebJson.h"

#include <cstdio>

std::string jsonString(std::string_view utf8)
{
    std::string literal = "\"";
    for (char c : utf8)
    {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            literal += '\\';
            literal += c;
        }
        else if (byte < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            literal += escape;
        }
        else
        {
            literal += c;
        }
    }
    return literal + "\"";
}
