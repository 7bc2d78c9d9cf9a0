#pragma once

#include <cstdint>
#include <string>

#include "platform/SystemInfo.h"

// The one-line description of processor and system version that a score registration sends,
// for example "CPU INTEL PENTIUM Ver 5.0 Build 2195".
std::string formatSystemDescription(unsigned processorType, const OsVersion& version);

// The description of this machine, from the installed SystemInfo.
std::string systemDescription();

// The three version numbers packed in the word that Windows' GetVersion returns: the build is
// only meaningful on the NT family (bit 31 clear) and on Win32s; the Windows 95 family reports 0.
OsVersion decodeWindowsVersion(std::uint32_t versionWord);
