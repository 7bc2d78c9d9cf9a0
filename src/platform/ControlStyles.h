#pragma once

#include <cstdint>

// Window and control style bits of the dialog and menu data. They carry the numeric values of the
// Windows styles of the same meaning, so that the Windows platform passes them on unchanged and
// the other platforms read them as flags.
namespace style
{
constexpr std::uint32_t popup = 0x80000000;
constexpr std::uint32_t child = 0x40000000;
constexpr std::uint32_t visible = 0x10000000;
constexpr std::uint32_t caption = 0x00C00000;
constexpr std::uint32_t border = 0x00800000;
constexpr std::uint32_t verticalScroll = 0x00200000;
constexpr std::uint32_t systemMenu = 0x00080000;
constexpr std::uint32_t group = 0x00020000;
constexpr std::uint32_t tabStop = 0x00010000;
constexpr std::uint32_t modalFrame = 0x00000080;
constexpr std::uint32_t setFont = 0x00000040;

constexpr std::uint32_t editMultiLine = 0x0004;
constexpr std::uint32_t editPassword = 0x0020;
constexpr std::uint32_t editAutoHorizontalScroll = 0x0080;
constexpr std::uint32_t editReadOnly = 0x0800;

constexpr std::uint32_t buttonDefault = 0x0001;
constexpr std::uint32_t buttonGroupBox = 0x0007;

constexpr std::uint32_t extendedClientEdge = 0x00000200;
}
