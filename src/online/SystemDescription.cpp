/*
 * Turns a processor number and a system version into one line of text, and unpacks a version word
 * into its three numbers.
 */
#include "online/SystemDescription.h"

#include <cstdio>

#include "platform/Service.h"

std::string formatSystemDescription(unsigned processorType, const OsVersion& version)
{
    const char* processor = "UNKNOWN";
    switch (processorType)
    {
    case 386:
        processor = "INTEL 386";
        break;
    case 486:
        processor = "INTEL 486";
        break;
    case 586:
        processor = "INTEL PENTIUM";
        break;
    case 4000:
        processor = "MIPS R4000";
        break;
    case 21064:
        processor = "ALPHA 21064";
        break;
    default:
        break;
    }
    // The longest name with three ten-digit numbers takes 60 characters, so the line fits.
    char text[96];
    std::snprintf(text, sizeof text, "CPU %s Ver %u.%u Build %u", processor, version.major, version.minor,
                  version.build);
    return text;
}

std::string systemDescription()
{
    SystemInfo& system = Service<SystemInfo>::get();
    return formatSystemDescription(system.processorType(), system.osVersion());
}

OsVersion decodeWindowsVersion(std::uint32_t versionWord)
{
    // The major number is the lowest byte, the minor the next: 0x08930005 gives 5.0 and, with bit
    // 31 clear, build 0x0893, which is 2195.
    OsVersion version;
    version.major = versionWord & 0xFF;
    version.minor = versionWord >> 8 & 0xFF;
    const unsigned upper = versionWord >> 16;
    if ((versionWord & 0x80000000u) == 0)
    {
        version.build = upper;
    }
    else if (version.major < 4)
    {
        // Bit 31 is the family flag and not part of the build, so it is masked off.
        version.build = upper & 0x7FFF;
    }
    else
    {
        version.build = 0;
    }
    return version;
}
