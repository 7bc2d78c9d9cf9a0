/*
 * Turns the body of a posted score form into a SubmittedScore, or into nothing with the problem in
 * words. The fields are first split, unscrambled and checked as text, then the numbers are parsed,
 * and last the fields that repeat others are compared with them. The first failure ends the
 * reading, so a form is returned only when every check has passed.
 */
#include "ScoreFormReader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>

#include "TextChecks.h"
#include "online/HexText.h"

namespace
{
constexpr std::array<const char*, 19> fieldNames = {"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9",
                                                    "fa", "fb", "fc", "fd", "fe", "ff",  "fg", "fh", "fi"};

std::optional<std::int64_t> parseDecimal(std::string_view text, bool signAllowed)
{
    bool negative = false;
    if (signAllowed && !text.empty() && text.front() == '-')
    {
        negative = true;
        text.remove_prefix(1);
    }
    // Ten digits are enough for any 32-bit number and cannot overflow the 64-bit value. The sign
    // is already removed and does not count; a lone "-" is refused as empty.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}
}

std::optional<std::int32_t> parseSigned32(std::string_view text)
{
    const std::optional<std::int64_t> value = parseDecimal(text, true);
    // Ten digits can still exceed the range: 2147483648 is refused here, while -2147483648 is
    // accepted.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::uint32_t> parseUnsigned32(std::string_view text)
{
    const std::optional<std::int64_t> value = parseDecimal(text, false);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::string> unscrambleValue(std::string_view hex, const ScrambleKey& key)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string plain;
    plain.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int byte = hexByteValue(hex[i], hex[i + 1]);
        if (byte < 0)
            return std::nullopt;
        // The key repeats over the bytes, not over the hex digits: the digits at 4 and 5 make byte
        // 2, which is combined with key byte 2 modulo the key's size.
        plain += static_cast<char>(static_cast<std::uint8_t>(byte) ^ key[(i / 2) % key.size()]);
    }
    return plain;
}

std::optional<SubmittedScore> ScoreFormReader::read(std::string_view body, const ScrambleKey& key, std::string& problem)
{
    std::map<std::string, std::string, std::less<>> values;
    while (true)
    {
        // An empty body, or a '&' at the end, leaves an empty part, which is refused for its
        // missing '='.
        const std::size_t end = body.find('&');
        const std::string_view part = body.substr(0, end);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
        {
            problem = "a form field without '='";
            return std::nullopt;
        }
        const std::string_view name = part.substr(0, equals);
        bool known = false;
        for (const char* fieldName : fieldNames)
            known = known || name == fieldName;
        if (!known)
        {
            problem = "an unknown form field";
            return std::nullopt;
        }
        if (values.count(name))
        {
            problem = "a form field given twice";
            return std::nullopt;
        }
        const std::string_view raw = part.substr(equals + 1);
        // f2 alone travels in plain text. The others are unscrambled before the length and control
        // byte checks, so those see the real text.
        std::optional<std::string> plain =
            name == "f2" ? std::optional<std::string>(std::string(raw)) : unscrambleValue(raw, key);
        if (!plain)
        {
            problem = "a form value that is not scrambled hex";
            return std::nullopt;
        }
        if (plain->size() > maximumText || hasControlBytes(*plain))
        {
            problem = "a form value that is too long or holds control bytes";
            return std::nullopt;
        }
        values.emplace(std::string(name), std::move(*plain));
        if (end == std::string_view::npos)
            break;
        // Only the view moves on; the name and the value have already been copied into the map.
        body.remove_prefix(end + 1);
    }
    // Unknown and repeated names were refused above, so an equal count means that every field is
    // there. The lookups with [] below rely on it, since they would otherwise add an empty value
    // silently.
    if (values.size() != fieldNames.size())
    {
        problem = "a form field is missing";
        return std::nullopt;
    }

    SubmittedScore form;
    form.userName = values["f1"];
    form.password = values["f3"];
    form.systemDescription = values["f7"];
    form.computerId = values["fc"];
    if (form.userName.empty() || form.userName.size() > maximumUserName || form.password.empty() ||
        form.password.size() > maximumPassword)
    {
        problem = "a user name or password that is empty or too long";
        return std::nullopt;
    }
    if (!isPrintableAscii(form.systemDescription) || !isPrintableAscii(form.computerId))
    {
        problem = "a system description or computer identifier that is not plain text";
        return std::nullopt;
    }
    struct SignedField
    {
        const char* name;
        std::int32_t* into;
    };
    // Each entry pairs a field's name with the member it fills, so another signed field needs only
    // another entry here.
    for (const SignedField& field :
         {SignedField{"f2", &form.gameId}, SignedField{"f4", &form.score}, SignedField{"f5", &form.scorePlayTime},
          SignedField{"f5b", &form.totalPlayTime}, SignedField{"f6", &form.speedCount},
          SignedField{"fe", &form.valueCell}, SignedField{"ff", &form.checkCell}})
    {
        const std::optional<std::int32_t> number = parseSigned32(values[field.name]);
        if (!number)
        {
            problem = std::string("the field ") + field.name + " is not a number";
            return std::nullopt;
        }
        *field.into = *number;
    }
    const std::optional<std::uint32_t> integrity = parseUnsigned32(values["f8"]);
    const std::optional<std::uint32_t> length = parseUnsigned32(values["f9"]);
    const std::optional<std::int32_t> lengthPlusScore = parseSigned32(values["fb"]);
    // The value of fd is not kept; it has only to be a number.
    if (!integrity || !length || !lengthPlusScore || !parseSigned32(values["fd"]))
    {
        problem = "a program value is not a number";
        return std::nullopt;
    }
    form.programIntegrity = *integrity;
    form.programLength = *length;
    // Compared as text with f4 as it was sent: a score of "1200" by "ann" needs "1200ann", and
    // leading zeros must agree too.
    if (values["fa"] != values["f4"] + form.userName)
    {
        problem = "fa is not the score followed by the user name";
        return std::nullopt;
    }
    // The game adds in 32 bits and writes the sum as a signed number.
    const auto expectedSum = static_cast<std::int32_t>(*length + static_cast<std::uint32_t>(form.score));
    // With a length of 2000000000 and a score of 300000000 the sum 2300000000 passes the signed
    // range, so fb must be -1994967296.
    if (*lengthPlusScore != expectedSum)
    {
        problem = "fb is not the program length plus the score";
        return std::nullopt;
    }
    return form;
}
