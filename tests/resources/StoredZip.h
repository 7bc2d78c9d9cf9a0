/*
 * Turns a list of members into the bytes of a ZIP archive, without compressing anything. storedZip
 * writes the local entries first and notes their offsets, which the directory written afterwards
 * needs; appendLE lays down the numeric fields and bytesOf turns text into raw data.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds ZIP archives in memory for the tests: local file headers with the member data, then a
// central directory and end record as a real archiver writes them.
struct ZipMember
{
    // The method and compressed size only label the header; the data is written as given. Method 8
    // with size 12 and 20 bytes thus claims compression while 20 plain bytes follow.
    ZipMember(std::string name, std::vector<std::uint8_t> data, std::uint16_t method = 0,
              std::int64_t compressedSize = -1)
        : name(std::move(name)), data(std::move(data)), method(method), compressedSize(compressedSize)
    {
    }

    std::string name;
    std::vector<std::uint8_t> data;
    std::uint16_t method;
    // Size written into the header as the compressed size; -1 writes the data's size.
    std::int64_t compressedSize;
    // Set after construction. It goes into the local header only; the directory entry gives its
    // length as zero.
    std::vector<std::uint8_t> extra;
};

// Writes the low byte first: 0x04034B50 in 4 bytes becomes 50 4B 03 04. Higher bytes that do not
// fit are dropped, and the count must not exceed 4, the width of the value.
inline void appendLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline std::vector<std::uint8_t> storedZip(const std::vector<ZipMember>& members)
{
    std::vector<std::uint8_t> out;
    std::vector<std::uint32_t> offsets;
    for (const ZipMember& member : members)
    {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        const auto size = static_cast<std::uint32_t>(member.data.size());
        const auto compressed = member.compressedSize < 0 ? size : static_cast<std::uint32_t>(member.compressedSize);
        appendLE(out, 0x04034B50, 4);
        appendLE(out, 10, 2);
        appendLE(out, 0, 2);
        appendLE(out, member.method, 2);
        appendLE(out, 0x6000, 2);
        appendLE(out, 0x5A21, 2);
        // A constant in the CRC-32 field, not computed from the data, so it suits only readers
        // that do not check it.
        appendLE(out, 0xDEADBEEF, 4);
        appendLE(out, compressed, 4);
        appendLE(out, size, 4);
        appendLE(out, static_cast<std::uint32_t>(member.name.size()), 2);
        appendLE(out, static_cast<std::uint32_t>(member.extra.size()), 2);
        out.insert(out.end(), member.name.begin(), member.name.end());
        out.insert(out.end(), member.extra.begin(), member.extra.end());
        out.insert(out.end(), member.data.begin(), member.data.end());
    }
    const auto directoryStart = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        appendLE(out, 0x02014B50, 4);
        appendLE(out, 10, 2);
        appendLE(out, 10, 2);
        // Flags, method and time are zero here, so the directory says "stored" even for a member
        // given method 8.
        for (int field = 0; field < 3; ++field)
        {
            appendLE(out, 0, 2);
        }
        appendLE(out, 0, 2);
        appendLE(out, 0xDEADBEEF, 4);
        appendLE(out, static_cast<std::uint32_t>(members[i].data.size()), 4);
        appendLE(out, static_cast<std::uint32_t>(members[i].data.size()), 4);
        appendLE(out, static_cast<std::uint32_t>(members[i].name.size()), 2);
        for (int field = 0; field < 4; ++field)
        {
            appendLE(out, 0, 2);
        }
        appendLE(out, 0, 4);
        appendLE(out, offsets[i], 4);
        out.insert(out.end(), members[i].name.begin(), members[i].name.end());
    }
    // Taken before the end record is appended, which would otherwise be counted in.
    const auto directorySize = static_cast<std::uint32_t>(out.size()) - directoryStart;
    appendLE(out, 0x06054B50, 4);
    appendLE(out, 0, 4);
    appendLE(out, static_cast<std::uint32_t>(members.size()), 2);
    appendLE(out, static_cast<std::uint32_t>(members.size()), 2);
    appendLE(out, directorySize, 4);
    appendLE(out, directoryStart, 4);
    appendLE(out, 0, 2);
    return out;
}

// NUL bytes survive only in a string built with an explicit length; a literal converted implicitly
// ends at its first one.
inline std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
