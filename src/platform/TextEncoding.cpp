/*
 * Converts text between UTF-8 and Windows-1252 and cuts or trims it. One table of the bytes 0x80
 * to 0x9F serves both directions: it is indexed to decode a byte and searched to encode a code
 * point. Bytes outside that range equal their code points. No input makes a conversion fail: what
 * cannot be represented still produces output. The functions share no changing state.
 */
#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>

namespace
{
// Code points of the bytes 0x80..0x9F; 0 marks the five bytes that Windows-1252 leaves unassigned.
constexpr std::array<char32_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t codePointOf(unsigned char byte)
{
    // Byte 0x80 gives entry 0, U+20AC. A result of 0 for a byte in this range means unassigned,
    // which the caller must tell apart from a real NUL byte.
    if (byte >= 0x80 && byte < 0xA0)
        return upperControlRange[byte - 0x80];
    return byte;
}

// Writes one to three bytes, enough because no Windows-1252 character lies above U+FFFF. U+20AC
// becomes E2 82 AC: the top 4 bits, then 6, then 6.
void appendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80)
    {
        out += static_cast<char>(point);
    }
    else if (point < 0x800)
    {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

char windows1252Byte(char32_t point)
{
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF))
        return static_cast<char>(point);
    // Point 0 has already returned above, so the zeros of the unassigned entries can never match
    // here.
    for (std::size_t index = 0; index < upperControlRange.size(); ++index)
    {
        if (upperControlRange[index] == point)
            return static_cast<char>(0x80 + index);
    }
    return '?';
}
}

std::string windows1252ToUtf8(std::string_view text)
{
    std::string out;
    // Only a lower bound: each byte from 0x80 up grows to two or three.
    out.reserve(text.size());
    for (char byte : text)
    {
        const char32_t point = codePointOf(static_cast<unsigned char>(byte));
        // An unassigned byte keeps its Latin-1 meaning rather than vanishing.
        appendUtf8(out, point != 0 ? point : static_cast<unsigned char>(byte));
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view text)
{
    std::string out;
    std::size_t index = 0;
    while (index < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[index]);
        int continuationBytes = 0;
        char32_t point = lead;
        if ((lead & 0xE0) == 0xC0)
        {
            continuationBytes = 1;
            point = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            continuationBytes = 2;
            point = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            continuationBytes = 3;
            point = lead & 0x07;
        }
        // The sum is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before any read past it. A lone continuation byte has no length and
        // is refused too.
        bool wellFormed = (lead < 0x80 || continuationBytes > 0) && index + continuationBytes < text.size();
        for (int next = 1; wellFormed && next <= continuationBytes; ++next)
        {
            const auto byte = static_cast<unsigned char>(text[index + next]);
            if ((byte & 0xC0) != 0x80)
                wellFormed = false;
            else
                point = (point << 6) | (byte & 0x3F);
        }
        // Overlong forms would smuggle in characters such as NUL under another spelling.
        constexpr char32_t smallestOfLength[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
        if (wellFormed && point < smallestOfLength[continuationBytes])
            wellFormed = false;
        if (!wellFormed)
        {
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken one survives. A cut-off E2 82 therefore gives two question
            // marks.
            out += '?';
            ++index;
            continue;
        }
        out += windows1252Byte(point);
        index += 1 + continuationBytes;
    }
    return out;
}

std::string firstCharacters(std::string_view utf8, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at)
    {
        // Every byte but a continuation byte (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && characters++ == maxCharacters)
            return std::string(utf8.substr(0, at));
    }
    return std::string(utf8);
}

std::string trimmedBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return, an empty or all-blank text would make substr throw, since its start
    // would be npos.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}
