/*
 * Checks where settings are kept on Linux and how the machine is described. The settings tests
 * change environment variables through a guard that restores them at the end of each block. The
 * machine-name and release parsers are fed fixed strings, while the parts that query the running
 * system are checked only for form, since their values differ between machines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "backends/linux/LinuxSystemInfo.h"
#include "backends/linux/XdgSettings.h"
#include "online/MachineIdentity.h"
#include "online/SystemDescription.h"

// The Linux platform layer's settings location and system description.
namespace
{
const char* const settingsPath = "SOFTWARE\\brimlo\\Sandolin";

// Sets a variable, or removes it when the value is null, for as long as the object lives. The
// optional keeps "was not set" apart from "was set but empty", so the destructor can restore
// either. The name is kept as a pointer and must outlive the object.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copied at once, because the text returned by getenv may change or vanish with the
            // setenv below.
            previous = old;
        }
        if (value)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable()
    {
        if (previous)
        {
            setenv(name, previous->c_str(), 1);
        }
        else
        {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(XdgSettings, UsesTheConfigHomeOrTheDotConfigOfHome)
{
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", "/tmp/some-config");
        EnvironmentVariable home("HOME", "/home/anna");
        EXPECT_EQ(XdgSettings::configDirectory(), "/tmp/some-config");
    }
    {
        // The config home counts only as an absolute path; a relative one is passed over in favour
        // of .config under HOME.
        EnvironmentVariable config("XDG_CONFIG_HOME", "relative/ignored");
        EnvironmentVariable home("HOME", "/home/anna");
        EXPECT_EQ(XdgSettings::configDirectory(), "/home/anna/.config");
    }
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
        EnvironmentVariable home("HOME", nullptr);
        EXPECT_TRUE(XdgSettings::configDirectory().empty());
        // Without a directory there is nowhere to keep a key, so opening gives null.
        EXPECT_EQ(XdgSettings().openKey(settingsPath, "REG_DWORD"), nullptr);
    }
}

TEST(LinuxSystemInfo, MakesDistinctVersionFourGuids)
{
    LinuxSystemInfo system;
    std::set<ComputerId> made;
    for (int i = 0; i < 8; ++i)
    {
        ComputerId guid{};
        ASSERT_TRUE(system.newGuid(guid));
        // The third group is stored low byte first, so its version digit is in byte 7: 0x4ABC lies
        // as BC 4A. The top two bits of byte 8 must be binary 10, which means values from 0x80 to
        // 0xBF.
        EXPECT_EQ(guid[7] >> 4, 4);
        EXPECT_EQ(guid[8] >> 6, 2);
        made.insert(guid);
    }
    // The set drops duplicates, so a size of 8 means that no two were equal.
    EXPECT_EQ(made.size(), 8u);
}

TEST(LinuxSystemInfo, MachineNamesAndReleases)
{
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i386"), 386u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i486"), 486u);
    // i686 is reported as 586, and a machine without a number of its own, like aarch64 below,
    // gives 0.
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("i686"), 586u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("x86_64"), 8664u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("mips64"), 4000u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("alpha"), 21064u);
    EXPECT_EQ(LinuxSystemInfo::processorTypeOfMachine("aarch64"), 0u);

    // The first three numbers count: a fourth is ignored, and missing ones are 0. A number too
    // large for 32 bits stops at 4294967295 instead of wrapping, and the numbers after it are
    // still read.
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
    // Depends on the name of the test program: renaming the executable makes this fail.
    EXPECT_NE(system.programFilePath().find("test_online"), std::string::npos);
}
}
