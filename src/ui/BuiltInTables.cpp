#include "ui/BuiltInTables.h"

#include "online/OnlineConfig.h"

TableNames tableNamesOf(const OnlineConfig& online)
{
    return {online.makerWebHost, online.makerDomain, online.clientWebHost};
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
    return {};
}

std::optional<Language> languageFromSetting(std::uint32_t value)
{
    if (value > static_cast<std::uint32_t>(Language::german))
        return std::nullopt;
    return static_cast<Language>(value);
}
