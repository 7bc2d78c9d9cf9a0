#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The query of a request target ("a=1&b=x%20y"), percent-escapes and '+' decoded. Every value
// comes from a browser or from the game and is checked before a page sees it.
class UrlQuery
{
public:
    static constexpr std::size_t maximumValueLength = 512;
    static constexpr std::size_t maximumParameters = 32;

    // The parameters, or nothing for a query that is not well formed: a bad percent-escape, a
    // name or value that decodes to invalid UTF-8 or to control bytes (NUL included), a value
    // longer than maximumValueLength, more than maximumParameters parameters, a name given twice.
    static std::optional<UrlQuery> parse(std::string_view query);
    // The query part of a request target: what follows the first '?', or nothing.
    static std::string_view ofTarget(std::string_view target);

    // The value of the parameter, or nothing when it is absent.
    std::optional<std::string> value(std::string_view name) const;
    // The value, or the empty text when absent.
    std::string text(std::string_view name) const { return value(name).value_or(std::string()); }

private:
    std::vector<std::pair<std::string, std::string>> parameters;
};

// Percent-escapes and '+' decoded; nothing for a '%' that is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);
