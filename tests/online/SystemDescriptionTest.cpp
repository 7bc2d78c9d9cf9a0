/*
 * Checks the line of text that describes processor and system version, and the unpacking of the
 * packed Windows version word, each with a table of cases.
 */
#include <gtest/gtest.h>

#include "online/SystemDescription.h"

namespace
{
TEST(SystemDescription, OneFormatPerProcessorType)
{
    const OsVersion version{5, 0, 2195};
    const struct
    {
        unsigned processor;
        const char* expected;
    } cases[] = {
        {386, "CPU INTEL 386 Ver 5.0 Build 2195"},     {486, "CPU INTEL 486 Ver 5.0 Build 2195"},
        {586, "CPU INTEL PENTIUM Ver 5.0 Build 2195"}, {4000, "CPU MIPS R4000 Ver 5.0 Build 2195"},
        {21064, "CPU ALPHA 21064 Ver 5.0 Build 2195"}, {8664, "CPU UNKNOWN Ver 5.0 Build 2195"},
        {0, "CPU UNKNOWN Ver 5.0 Build 2195"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(formatSystemDescription(c.processor, version), c.expected);
    }
}

TEST(SystemDescription, WindowsVersionWordDecoding)
{
    const struct
    {
        const char* system;
        // The lowest byte is the major version and the next one the minor, so 0x0A04 gives 4.10.
        // The high half holds the build without its top bit, which is set for the systems not
        // based on NT. Of those, Windows 98 yields build 0 despite the 1998 stored there, while
        // Win32s keeps its 1234.
        std::uint32_t word;
        unsigned major, minor, build;
    } cases[] = {
        {"Windows 98", 0x80000000u | 0x0A04u | (1998u << 16), 4, 10, 0},
        {"Windows 2000", 0x0005u | (2195u << 16), 5, 0, 2195},
        {"Win32s", 0x80000000u | 0x0B03u | (1234u << 16), 3, 11, 1234},
    };
    for (const auto& c : cases)
    {
        const OsVersion version = decodeWindowsVersion(c.word);
        EXPECT_EQ(version.major, c.major) << c.system;
        EXPECT_EQ(version.minor, c.minor) << c.system;
        EXPECT_EQ(version.build, c.build) << c.system;
    }
}
}
