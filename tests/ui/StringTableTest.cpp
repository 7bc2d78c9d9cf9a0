/*
 * Checks how a string table is split into keys and texts and how a key is then found. Each test
 * loads a table written as |key|name|str|text entries and compares lookups with the expected text;
 * where the split itself matters, it also compares the number of keys. An unknown key gives
 * StringTable::missingText, both in a loaded table and before the first load. The tests share no
 * state, as each builds its own tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/StringTable.h"

namespace
{
using namespace std::string_literals;

TEST(StringTable, LooksUpKeysByExactBytes)
{
    StringTable table;
    table.load("|key|[ok]|str|OK|key|[cancel]|str|Cancel|key|[empty]|str||key|[last]|str|runs\r\nto the end");

    struct Case
    {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"[ok]", "OK"},
        {"[cancel]", "Cancel"},
        {"[empty]", ""},                     // text marker directly followed by the next entry
        {"[last]", "runs\r\nto the end"},    // the last entry has no marker after it
        {"[OK]", StringTable::missingText},  // case matters
        {" [ok]", StringTable::missingText}, // no trimming
        {"[ok", StringTable::missingText},
        {"", StringTable::missingText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.lookup(c.key), c.text) << "key \"" << c.key << "\"";
}

TEST(StringTable, IsEmptyBeforeTheFirstLoadAndReplacedByEachLoad)
{
    StringTable table;
    EXPECT_EQ(table.lookup("[ok]"), StringTable::missingText);

    table.load("|key|[ok]|str|OK|key|[yes]|str|Yes");
    table.load("|key|[ok]|str|D'accord");
    EXPECT_EQ(table.lookup("[ok]"), "D'accord");
    EXPECT_EQ(table.lookup("[yes]"), StringTable::missingText);
    // One key is left: the second load drops [yes] along with the old text of [ok].
    EXPECT_EQ(table.keys().size(), 1u);
}

TEST(StringTable, KeepsDuplicateKeysButFindsTheFirst)
{
    StringTable table;
    table.load("|key|[a]|str|first|key|[a]|str|second");
    // Both entries stay in the table, so the number of keys can exceed the number of different
    // keys.
    EXPECT_EQ(table.keys().size(), 2u);
    EXPECT_EQ(table.lookup("[a]"), "first");
}

TEST(StringTable, ReadsMalformedTablesWithoutGoingPastTheirEnd)
{
    struct Case
    {
        std::string table;
        // The number of complete entries, those with both a key marker and a text marker after it.
        // A table with none loads as empty, and then lookup gives missingText.
        std::size_t entries;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"", 0, "[a]", StringTable::missingText},
        {"no markers at all", 0, "[a]", StringTable::missingText},
        {"|key|[a]", 0, "[a]", StringTable::missingText}, // key without text marker
        {"|key|[a]|str|A|key|[b]", 1, "[a]", "A"},        // the dangling entry is dropped
        {"junk|key|[a]|str|A", 1, "[a]", "A"},            // text before the first entry
        {"|key||str|nameless", 1, "", "nameless"},        // empty key
        {"|key|[a]|str|A|str|B", 1, "[a]", "A|str|B"},    // a second text marker is text
        {"|key|[a|str|]|str|x", 1, "[a", "]|str|x"},      // key ends at the first marker
    };
    for (const Case& c : cases)
    {
        StringTable table;
        table.load(c.table);
        EXPECT_EQ(table.keys().size(), c.entries) << c.table;
        EXPECT_EQ(table.lookup(c.key), c.text) << c.table;
    }
    // The table's length, not a NUL, ends a text.
    StringTable withNul;
    // The s suffix keeps the literal's full length of 21 bytes; built from a plain char pointer,
    // the string would stop after "with".
    withNul.load("|key|[a]|str|with\0nul"s);
    EXPECT_EQ(withNul.lookup("[a]"), "with\0nul"s);
}

TEST(StringTable, CutsKeysAndTextsToTheirLimits)
{
    // Key and text each run ten characters over their limit. The surplus is cut off, but the entry
    // itself is kept.
    const std::string longKey(StringTable::maxKeyLength + 10, 'k');
    const std::string longText(StringTable::maxTextLength + 10, 't');
    StringTable table;
    table.load("|key|" + longKey + "|str|" + longText);
    // Stops the test here on failure, because the next lines index entry 0.
    ASSERT_EQ(table.keys().size(), 1u);
    EXPECT_EQ(table.keys()[0], longKey.substr(0, StringTable::maxKeyLength));
    EXPECT_EQ(table.texts()[0], longText.substr(0, StringTable::maxTextLength));
}
}
