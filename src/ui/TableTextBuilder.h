#pragma once

#include <string>

// Lays table entries end to end in the form StringTable::load reads: "|key|" KEY "|str|" TEXT.
class TableTextBuilder
{
public:
    void add(const std::string& key, const std::string& text);
    const std::string& text() const { return table; }

private:
    std::string table;
};
