/*
 * Cuts the query out of a request target, splits it at '&' and '=' and decodes the names and
 * values into a list that value searches in order. Splitting comes before decoding, so an escaped
 * %26 or %3D stays inside its value. One bad part refuses the whole query.
 */
#include "UrlQuery.h"

#include "TextChecks.h"
#include "online/HexText.h"

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
            decoded += ' ';
        else if (c != '%')
            decoded += c;
        else
        {
            // The '%' and two digits must remain: for "%4" at the end only 2 characters do, and
            // text[i + 2] would lie outside.
            if (text.size() - i < 3)
                return std::nullopt;
            const int byte = hexByteValue(text[i + 1], text[i + 2]);
            if (byte < 0)
                return std::nullopt;
            decoded += static_cast<char>(byte);
            i += 2;
        }
    }
    return decoded;
}

std::string_view UrlQuery::ofTarget(std::string_view target)
{
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos)
        return {};
    std::string_view query = target.substr(mark + 1);
    // A fragment never reaches a server, but a hand-made request may carry one.
    return query.substr(0, query.find('#'));
}

std::optional<UrlQuery> UrlQuery::parse(std::string_view query)
{
    UrlQuery parsed;
    while (!query.empty())
    {
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (part.empty())
            continue;
        // Without a '=' the whole part is the name and the value is empty: "flag" gives "flag" and
        // "".
        const std::size_t equals = part.find('=');
        std::optional<std::string> name = percentDecode(part.substr(0, equals));
        std::optional<std::string> value =
            percentDecode(equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1));
        // Lengths are counted in decoded bytes, so "%C3%A9" counts as 2, not 6.
        if (!name || !value || name->empty() || value->size() > maximumValueLength || name->size() > 64)
            return std::nullopt;
        for (const std::string* text : {&*name, &*value})
            if (!isValidUtf8(*text) || hasControlBytes(*text))
                return std::nullopt;
        // Compared after decoding, so "a=1&%61=2" names a twice and is refused.
        if (parsed.value(*name) || parsed.parameters.size() == maximumParameters)
            return std::nullopt;
        parsed.parameters.emplace_back(std::move(*name), std::move(*value));
    }
    return parsed;
}

std::optional<std::string> UrlQuery::value(std::string_view name) const
{
    for (const auto& [key, value] : parameters)
        if (key == name)
            return value;
    return std::nullopt;
}
