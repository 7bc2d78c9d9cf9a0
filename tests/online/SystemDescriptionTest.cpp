#include <gtest/gtest.h>

#include "backends/linux/LinuxSystemInfo.h"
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
        {386, "CPU INTEL 386 Ver 5.0 Build 2195"},   {486, "CPU INTEL 486 Ver 5.0 Build 2195"},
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

TEST(LinuxSystemInfo, MachineNamesAndReleases)
{
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i386"), 386u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i486"), 486u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i686"), 586u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("x86_64"), 8664u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("mips64"), 4000u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("alpha"), 21064u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("aarch64"), 0u);

    const struct
    {
        const char* release;
        unsigned major, minor, build;
    } releases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.146.1-microsoft-standard-WSL2", 5, 15, 146},
        {"4.19", 4, 19, 0},
        {"", 0, 0, 0},
        {"99999999999.1.2", 4294967295u, 1, 2},
    };
    for (const auto& r : releases)
    {
        const OsVersion version = LinuxSystemInfo::versionOfRelease(r.release);
        EXPECT_EQ(version.major, r.major) << r.release;
        EXPECT_EQ(version.minor, r.minor) << r.release;
        EXPECT_EQ(version.build, r.build) << r.release;
    }

    LinuxSystemInfo system;
    const std::string description = formatSystemDescription(system.processorType(), system.osVersion());
    EXPECT_EQ(description.rfind("CPU ", 0), 0u);
    EXPECT_NE(system.programFilePath().find("test_online"), std::string::npos);
}
}
