/*
 * Picks the built-in text table of a language, filled with the configured web names, and checks a
 * stored language number before it becomes a Language.
 */
#include "ui/BuiltInTables.h"

#include "online/OnlineConfig.h"
#include "platform/TextEncoding.h"

TableNames tableNamesOf(const OnlineConfig& online)
{
    // The configuration's texts are UTF-8, the tables' Windows-1252.
    return {utf8ToWindows1252(online.makerWebHost), utf8ToWindows1252(online.makerDomain),
            utf8ToWindows1252(online.clientWebHost)};
}

std::string builtInTable(Language language, const TableNames& names)
{
    switch (language)
    {
    case Language::english:
        return englishTable(names);
    case Language::french:
        return frenchTable(names);
    case Language::german:
        return germanTable(names);
    }
    // Reached only by a value outside the enumeration, which languageFromSetting does not let
    // through.
    return {};
}

std::optional<Language> languageFromSetting(std::uint32_t value)
{
    // The bound relies on german being the highest number and on there being no gaps: 2 passes, 3
    // gives nothing.
    if (value > static_cast<std::uint32_t>(Language::german))
        return std::nullopt;
    return static_cast<Language>(value);
}
