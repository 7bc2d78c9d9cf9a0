/*
 * Turns settings values into lines of text and back. Parsing splits each line at its first two
 * tabs into name, type and data and checks the data by its type; a line that fails at any step is
 * kept whole. Formatting writes the header, the values in the map's order and then the kept lines,
 * so an unread line survives a round trip but may move towards the end. Both directions rely on
 * the escaping: a tab or line feed inside a name or string is never written raw, so the separators
 * stay unambiguous.
 */
#include "online/SettingsFile.h"

#include <cstdint>
#include <utility>

#include "online/HexText.h"

namespace
{
const std::string_view header = "sandolin-settings 1\n";

void appendEscaped(std::string_view text, std::string& out)
{
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Bytes from 0x80 up are no control bytes, so UTF-8 text passes unchanged, while 0x07
            // becomes "\x07".
            if (byte < 0x20 || byte == 0x7F)
            {
                out += "\\x";
                appendHexByte(out, byte);
            }
            else
            {
                out += c;
            }
        }
    }
}

// The strict inverse of appendEscaped: one bad place gives nothing rather than part of a string,
// and parse then keeps the line as unread.
std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        // appendEscaped writes no raw control byte. A third tab on a string line, for one, is
        // refused here.
        if (byte < 0x20 || byte == 0x7F)
        {
            return std::nullopt;
        }
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none.
        if (++i == text.size())
        {
            return std::nullopt;
        }
        switch (text[i])
        {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // Both digits must lie inside the text: in "\x4" the x is at 1 and the second digit
            // would be at 3, which is the size.
            if (i + 2 >= text.size())
            {
                return std::nullopt;
            }
            const int escapedByte = hexByteValue(text[i + 1], text[i + 2]);
            if (escapedByte < 0)
            {
                return std::nullopt;
            }
            out += static_cast<char>(escapedByte);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Takes digits only, without sign or space. Ten digits are enough for 4294967295 and cannot
// overflow the 64-bit sum, so 4294967296 is still computed correctly and then refused by the range
// check.
std::optional<std::uint32_t> parseNumber(std::string_view text)
{
    if (text.empty() || text.size() > 10)
    {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu)
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Empty text is an even number of digits and gives an empty value, not a failure.
std::optional<std::string> parseBinary(std::string_view text)
{
    if (text.size() % 2 != 0)
    {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int byte = hexByteValue(text[i], text[i + 1]);
        if (byte < 0)
        {
            return std::nullopt;
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::optional<SettingsValue> parseValue(std::string_view type, std::string_view data)
{
    if (type == "number")
    {
        if (const std::optional<std::uint32_t> number = parseNumber(data))
        {
            return SettingsValue::ofNumber(*number);
        }
    }
    else if (type == "string")
    {
        if (std::optional<std::string> text = unescaped(data))
        {
            return SettingsValue::ofString(std::move(*text));
        }
    }
    else if (type == "binary")
    {
        if (std::optional<std::string> bytes = parseBinary(data))
        {
            return SettingsValue::ofBinary(std::move(*bytes));
        }
    }
    return std::nullopt;
}
}

namespace SettingsFile
{
std::optional<Contents> parse(std::string_view text)
{
    if (text.size() > maximumSize)
    {
        return std::nullopt;
    }
    Contents contents;
    // Compared without its line feed, because line ends are stripped before the comparison.
    const std::string_view headerLine = header.substr(0, header.size() - 1);
    bool first = true;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        // The length includes the line feed, so a line kept as unread carries its own ending, and
        // each pass removes at least one byte.
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view whole = text.substr(0, length);
        text.remove_prefix(length);
        const bool wasFirst = std::exchange(first, false);
        // The last line may lack its line feed, and an editor may have ended the lines with
        // CR LF: neither is part of a value (a value's own CR is written escaped).
        std::string_view line = whole;
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the first line can be the header. A different first line is read like any other, so
        // values without a header still load.
        if (wasFirst && line == headerLine)
        {
            continue;
        }
        const std::size_t firstTab = line.find('\t');
        // Without a first tab this is npos as well, so one test below covers both.
        const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        std::optional<std::string> name;
        std::optional<SettingsValue> value;
        if (secondTab != std::string_view::npos)
        {
            name = unescaped(line.substr(0, firstTab));
            value = parseValue(line.substr(firstTab + 1, secondTab - firstTab - 1), line.substr(secondTab + 1));
        }
        // The tests come before the moves, since emplace needs both parts. It does not replace an
        // existing entry, so of two lines with one name the first counts and the second stays
        // unread.
        if (!name || name->empty() || !value || !contents.values.emplace(std::move(*name), std::move(*value)).second)
        {
            contents.unreadLines.emplace_back(whole);
        }
    }
    return contents;
}

std::string format(const SettingsValues& values, const std::vector<std::string>& unreadLines)
{
    std::string text(header);
    for (const auto& [name, value] : values)
    {
        appendEscaped(name, text);
        switch (value.type)
        {
        case SettingsValue::Type::Number:
            text += "\tnumber\t" + std::to_string(value.number);
            break;
        case SettingsValue::Type::String:
            text += "\tstring\t";
            appendEscaped(value.bytes, text);
            break;
        case SettingsValue::Type::Binary:
            text += "\tbinary\t";
            for (char c : value.bytes)
            {
                appendHexByte(text, static_cast<unsigned char>(c));
            }
            break;
        }
        text += '\n';
    }
    // These lines bring their own endings. Standing after the values, an unread line cannot
    // override a value of the same name when the text is parsed again.
    for (const std::string& line : unreadLines)
    {
        text += line;
    }
    return text;
}
}
