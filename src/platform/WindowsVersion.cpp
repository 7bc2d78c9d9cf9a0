/*
 * Splits a packed GetVersion value by its bytes and top bit; 0x0A280105, for example, gives
 * version 5.1, build 2600.
 */
#include "platform/WindowsVersion.h"

OsVersion unpackWindowsVersion(std::uint32_t packed)
{
    OsVersion version;
    version.major = packed & 0xFF;
    version.minor = (packed >> 8) & 0xFF;
    const unsigned upper = packed >> 16;
    if ((packed & 0x80000000u) == 0)
        version.build = upper;
    else if (version.major < 4)
        version.build = upper & 0x7FFF;
    else
        version.build = 0;
    return version;
}
