/*
 * Reads the score server's answer into a result code, a version notice and the text. The trimmed
 * reply must begin with a number, and the fields are filled only after that check, so a failed
 * parse leaves the caller's object untouched. The check is needed because the number reader gives
 * 0 for text without digits, which would look like a real code.
 */
#include "online/ScoreReply.h"

#include <algorithm>
#include <limits>

namespace
{
bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && isWhiteSpace(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

// The decimal number at the start of text after white space; 0 without digits. Values beyond
// the 32-bit range are held at its ends.
std::int32_t leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && isDigit(text[i]); ++i)
    {
        // Capping at every step keeps the product within 64 bits however many digits follow. The
        // cap is 2147483648, so that -2147483648 can still be reached; without a minus sign the
        // final clamp lowers it to 2147483647.
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool startsWithNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        text.remove_prefix(1);
    }
    return !text.empty() && isDigit(text.front());
}
}

bool ScoreReply::parse(std::string_view reply, ScoreReply& parsed)
{
    const std::string_view text = trimmed(reply);
    if (!startsWithNumber(text))
    {
        return false;
    }
    parsed.resultCode = leadingNumber(text);
    const std::size_t lineFeed = text.find('\n');
    // "0\n3" gives code 0 and notice 3; a second line without digits gives notice 0.
    parsed.versionNotice = lineFeed == std::string_view::npos ? 0 : leadingNumber(text.substr(lineFeed + 1));
    parsed.text = std::string(text.substr(0, 255));
    return true;
}
