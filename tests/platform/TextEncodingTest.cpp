/*
 * Checks the conversion between UTF-8 and Windows-1252, the cutting of a text by characters and
 * the trimming of blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace
{
TEST(TextEncoding, ConvertsBetweenUtf8AndWindows1252)
{
    struct Case
    {
        std::string utf8;
        std::string windows1252;
    };
    // Each pair is converted both ways. Some literals are split because a hex escape takes in all
    // hex digits that follow: without the break, the "a" of "ais" would become part of the escape.
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"Fran\xC3\xA7"
         "ais \xC3\x9C"
         "ber",
         "Fran\xE7"
         "ais \xDC"
         "ber"},
        {"\xE2\x82\xAC 5", "\x80 5"}, // the euro sign lives in the 0x80 row
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.windows1252) << c.utf8;
        EXPECT_EQ(windows1252ToUtf8(c.windows1252), c.utf8) << c.utf8;
    }
}

TEST(TextEncoding, ReplacesWhatWindows1252CannotHoldAndMalformedBytes)
{
    struct Case
    {
        std::string utf8;
        const char* windows1252;
    };
    // A well-formed character the code page lacks gives one question mark, however many bytes it
    // has. In the overlong forms each byte gives its own, so E0 80 AF becomes three. After a
    // broken sequence reading goes on at the next byte, which keeps the "(" and the "x".
    const Case cases[] = {
        {"\xE4\xB8\xAD", "?"},       // a character outside the code page
        {"\xF0\x9F\x8D\xBA!", "?!"}, // four bytes
        {"a\xC3", "a?"},             // cut off at the end
        {"\xC3(", "?("},             // continuation missing
        {"\x80x", "?x"},             // lone continuation byte
        {"\xC0\x80", "??"},          // overlong NUL
        {"\xE0\x80\xAF", "???"},     // overlong slash
        {"\xFF", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.windows1252);
    // The five bytes without a character keep their Latin-1 meaning on the way out.
    EXPECT_EQ(windows1252ToUtf8("\x81"), "\xC2\x81");
}
}

TEST(TextEncoding, CutsAfterWholeCharacters)
{
    // The count is in characters, not bytes: 2 keeps the euro sign and the four-byte character
    // after it, 7 bytes in all. A count beyond the end returns the whole text.
    const struct
    {
        const char* text;
        std::size_t count;
        const char* cut;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 5, "abc"},
        {"Jos\xC3\xA9"
         "e",
         4, "Jos\xC3\xA9"},
        {"\xE2\x82\xAC\xF0\x9F\x8D\xBA!", 2, "\xE2\x82\xAC\xF0\x9F\x8D\xBA"},
        {"\xC3\xA9", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstCharacters(c.text, c.count), c.cut) << c.text;
}

TEST(TextEncoding, TrimsSpacesAndTabsAroundATextOnly)
{
    // Blanks inside the text stay, and a text of nothing but blanks becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"   ann@example.org", "ann@example.org"},
        {"ann@example.org \t", "ann@example.org"},
        {" a b ", "a b"},
        {"   ", ""},
        {"", ""},
        {"\tx", "x"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(trimmedBlanks(text), trimmed) << '"' << text << '"';
}
