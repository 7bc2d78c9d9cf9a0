#pragma once

#include <cstdint>

#include "platform/SystemInfo.h"

// The version numbers packed in the value that Windows' GetVersion returns: major in the lowest
// byte, minor in the next, the build in the upper 16 bits on the NT family (bit 31 clear). With
// bit 31 set, Win32s (major below 4) keeps the build in the upper bits without their top bit, and
// the Windows 95 family (major 4 or more) reports no build.
OsVersion unpackWindowsVersion(std::uint32_t packed);
