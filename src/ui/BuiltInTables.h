#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct OnlineConfig;

// The program's three languages, numbered as the setting "language" stores them.
enum class Language : std::uint32_t
{
    english = 0,
    french = 1,
    german = 2,
};

// The web names that the texts mention; they are settings, the same in every language.
struct TableNames
{
    std::string makerWebHost;
    std::string makerDomain;
    std::string clientWebHost;
};

// The web names as the online configuration of this run has them.
TableNames tableNamesOf(const OnlineConfig& online);

// The table texts of the three languages (Windows-1252), in the form StringTable::load reads.
std::string englishTable(const TableNames& names);
std::string frenchTable(const TableNames& names);
std::string germanTable(const TableNames& names);
std::string builtInTable(Language language, const TableNames& names);

// The language a stored setting names; nothing for a number that names none.
std::optional<Language> languageFromSetting(std::uint32_t value);
