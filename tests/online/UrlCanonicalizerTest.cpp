/*
 * Checks how a web address is brought into canonical form: unsafe bytes become percent escapes,
 * dot segments are resolved, and a result over the given capacity is refused.
 */
#include <gtest/gtest.h>

#include "online/UrlCanonicalizer.h"

namespace
{
TEST(UrlCanonicalizer, EscapesUnsafeCharactersAndResolvesDotSegments)
{
    // Dot segments count in the path alone, so "?q=./.." stays as written, and ".." at the root
    // has nothing left to remove. An existing "%25" is not escaped a second time. Escaping goes
    // byte by byte: F6 becomes "%F6".
    const struct
    {
        const char* address;
        const char* canonical;
    } cases[] = {
        {"http://www.brimlo.example/sendgamefromgame.asp?from=a@b.example&to=c d@e.example",
         "http://www.brimlo.example/sendgamefromgame.asp?from=a@b.example&to=c%20d@e.example"},
        {"http://h.example/a/./b/../c.asp?x=1", "http://h.example/a/c.asp?x=1"},
        {"http://h.example/../../x", "http://h.example/x"},
        {"http://h.example/a/b/..", "http://h.example/a/"},
        {"http://h.example/a/.?q=./..", "http://h.example/a/?q=./.."},
        {"http://h.example", "http://h.example"},
        {"http://h.example?q=\"<x>\"", "http://h.example?q=%22%3Cx%3E%22"},
        {"http://h.example/p?q=50%25&r=\\^`{|}", "http://h.example/p?q=50%25&r=%5C%5E%60%7B%7C%7D"},
        {"http://h.example/p?name=J\xF6rg\t\x7F", "http://h.example/p?name=J%F6rg%09%7F"},
        {"http://h.example/p#part two", "http://h.example/p#part%20two"},
    };
    for (const auto& c : cases)
    {
        std::string canonical;
        ASSERT_TRUE(canonicalizeWebAddress(c.address, 16382, canonical)) << c.address;
        EXPECT_EQ(canonical, c.canonical);
    }
}

TEST(UrlCanonicalizer, RefusesAResultLongerThanTheCapacity)
{
    std::string canonical = "unchanged";
    // The address is exactly 19 characters long, so the capacity leaves no room for a closing zero
    // and needs none.
    EXPECT_TRUE(canonicalizeWebAddress("http://h.example/ab", 19, canonical));
    EXPECT_FALSE(canonicalizeWebAddress("http://h.example/a b", 19, canonical));
    // The refused call leaves the string alone, so it still holds the result of the call before.
    EXPECT_EQ(canonical, "http://h.example/ab");
}
}
