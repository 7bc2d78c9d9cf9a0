/*
 * Joins entries without escaping; order follows the calls.
 */
#include "ui/TableTextBuilder.h"

void TableTextBuilder::add(const std::string& key, const std::string& text)
{
    table += "|key|";
    table += key;
    table += "|str|";
    table += text;
}
