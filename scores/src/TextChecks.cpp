/*
 * Judges and folds text byte by byte in single passes that keep no state and ignore the locale, so
 * the functions can be called in any order.
 */
#include "TextChecks.h"

#include <cstdint>

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        // Widened from an unsigned byte, since a signed char of 0x80 or more would turn negative
        // and break the comparisons.
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        else
            return false;
        // i is below the size here, so the subtraction cannot wrap, and text[i + k] below stays
        // inside the text.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool hasControlBytes(std::string_view text)
{
    for (char c : text)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        // Bytes from 0x80 up pass, so accented letters in UTF-8 are not refused.
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

bool isPrintableAscii(std::string_view text)
{
    for (char c : text)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    // Empty text passes too.
    return true;
}

std::string asciiLowerCase(std::string_view text)
{
    std::string lower(text);
    // Multi-byte UTF-8 characters survive, as their bytes all lie above 'Z'.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
