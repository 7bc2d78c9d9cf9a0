/*
 * Works on the text's Windows-1252 bytes, not its UTF-8 ones, so an "é" leaves as the single
 * escape "%E9".
 */
#include "online/QueryValue.h"

#include "online/HexText.h"
#include "platform/TextEncoding.h"

std::string escapeQueryValue(const std::string& text)
{
    std::string escaped;
    for (char c : utf8ToWindows1252(text))
    {
        const auto byte = static_cast<unsigned char>(c);
        // Explicit ASCII ranges keep the choice independent of the locale.
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '@';
        if (plain)
        {
            escaped += c;
            continue;
        }
        escaped += '%';
        appendHexByte(escaped, byte);
    }
    return escaped;
}
