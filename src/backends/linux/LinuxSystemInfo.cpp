/*
 * Answers questions about the machine, the clock and the running program from the kernel and the C
 * library. processorType and osVersion each make a fresh uname call and hand one of its strings to
 * a static parser that touches nothing else. The methods keep no state between calls, so they can
 * be called in any order. A failed system call comes back as 0, a default OsVersion, false or an
 * empty string.
 */
#include "backends/linux/LinuxSystemInfo.h"

#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fstream>

unsigned LinuxSystemInfo::processorTypeOfMachine(const std::string& machine)
{
    if (machine == "i386")
    {
        return 386;
    }
    if (machine == "i486")
    {
        return 486;
    }
    if (machine == "i586" || machine == "i686")
    {
        return 586;
    }
    if (machine == "x86_64")
    {
        return 8664;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test: "mips" and
    // "mips64" both give 4000.
    if (machine.rfind("mips", 0) == 0)
    {
        return 4000;
    }
    if (machine.rfind("alpha", 0) == 0)
    {
        return 21064;
    }
    return 0;
}

OsVersion LinuxSystemInfo::versionOfRelease(const std::string& release)
{
    unsigned long long numbers[3] = {0, 0, 0};
    std::size_t position = 0;
    for (unsigned long long& number : numbers)
    {
        std::size_t digits = 0;
        while (position < release.size() && release[position] >= '0' && release[position] <= '9')
        {
            // Clamping after each digit keeps the 64-bit product far from overflow and the casts
            // below from wrapping.
            number =
                std::min<unsigned long long>(number * 10 + static_cast<unsigned>(release[position] - '0'), UINT_MAX);
            ++position;
            ++digits;
        }
        // Only a dot right after a digit leads on to the next number: "6.1.0-18-amd64" stops at
        // the '-' with 6, 1, 0, and "6.x" gives 6, 0, 0.
        if (digits == 0 || position >= release.size() || release[position] != '.')
        {
            break;
        }
        ++position;
    }
    return {static_cast<unsigned>(numbers[0]), static_cast<unsigned>(numbers[1]), static_cast<unsigned>(numbers[2])};
}

unsigned LinuxSystemInfo::processorType()
{
    utsname names{};
    return uname(&names) == 0 ? processorTypeOfMachine(names.machine) : 0;
}

OsVersion LinuxSystemInfo::osVersion()
{
    utsname names{};
    return uname(&names) == 0 ? versionOfRelease(names.release) : OsVersion{};
}

bool LinuxSystemInfo::newGuid(std::array<std::uint8_t, 16>& guid)
{
    std::size_t filled = 0;
    while (filled < guid.size())
    {
        // getrandom may deliver fewer bytes than asked for, so each round requests just the rest.
        const ssize_t got = getrandom(guid.data() + filled, guid.size() - filled, 0);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0)
        {
            // The fallback refills the whole array from its start, which is why the loop is left
            // without advancing filled.
            std::ifstream random("/dev/urandom", std::ios::binary);
            if (!random.read(reinterpret_cast<char*>(guid.data()), guid.size()))
            {
                return false;
            }
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // A random GUID (version 4, RFC 4122 variant), as Windows makes them: the version sits in the
    // high nibble of Data3, stored little-endian, the variant in the top bits of Data4[0].
    guid[7] = static_cast<std::uint8_t>((guid[7] & 0x0F) | 0x40);
    guid[8] = static_cast<std::uint8_t>((guid[8] & 0x3F) | 0x80);
    return true;
}

std::int64_t LinuxSystemInfo::calendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string LinuxSystemInfo::programFilePath()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
    {
        return {};
    }
    return std::string(path, static_cast<std::size_t>(length));
}
