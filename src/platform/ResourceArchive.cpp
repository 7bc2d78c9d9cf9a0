#include "platform/ResourceArchive.h"

namespace
{
constexpr std::uint32_t localFileHeader = 0x04034B50;
constexpr std::uint32_t centralDirectoryHeader = 0x02014B50;
constexpr std::uint32_t endOfCentralDirectory = 0x06054B50;
constexpr std::uint16_t methodStored = 0;
}

bool ResourceArchive::openFrom(const ResourceName& name)
{
    bytes.release();
    return bytes.open(name);
}

ResourceArchive::WalkEnd ResourceArchive::walkMembers(const std::function<bool(const ArchiveMember&)>& visit) const
{
    // Each walk reads the archive in place with a cursor of its own, so that a visit may open
    // members itself.
    ResourceStream archive;
    archive.openBorrowed(bytes.data(), bytes.size());
    std::uint32_t signature = archive.readU32LE();
    while (signature == localFileHeader)
    {
        archive.readU16LE(); // version needed
        archive.readU16LE(); // general flags
        const std::uint16_t method = archive.readU16LE();
        archive.readU16LE(); // modification time
        archive.readU16LE(); // modification date
        archive.readU32LE(); // CRC-32
        const std::uint32_t compressedSize = archive.readU32LE();
        const std::uint32_t uncompressedSize = archive.readU32LE();
        const std::uint16_t nameLength = archive.readU16LE();
        const std::uint16_t extraLength = archive.readU16LE();
        if (archive.atEnd() || nameLength > longestField || extraLength > longestField ||
            archive.remaining() < nameLength)
        {
            return WalkEnd::Malformed;
        }
        ArchiveMember member;
        member.name.assign(reinterpret_cast<const char*>(archive.cursorData()), nameLength);
        archive.skip(nameLength);
        // Only stored members can be stepped over, so a compressed one ends every walk that
        // reaches it.
        if (method != methodStored || compressedSize != uncompressedSize || archive.remaining() < extraLength)
        {
            return WalkEnd::Malformed;
        }
        archive.skip(extraLength);
        if (archive.remaining() < compressedSize)
        {
            return WalkEnd::Malformed;
        }
        member.size = uncompressedSize;
        member.dataStart = archive.cursor();
        if (!visit(member))
        {
            return WalkEnd::Stopped;
        }
        archive.skip(compressedSize);
        signature = archive.readU32LE();
    }
    const bool directoryFollows = signature == centralDirectoryHeader || signature == endOfCentralDirectory;
    return directoryFollows ? WalkEnd::CentralDirectory : WalkEnd::Malformed;
}

bool ResourceArchive::open(const ResourceName& name, ResourceStream& target) const
{
    // A number given in place of a name names no member; a text, "#2" as much as any, is
    // compared byte for byte with the members' names.
    if (name.isNumeric() && name.text().empty())
    {
        return false;
    }
    const std::string& wanted = name.text();
    bool found = false;
    walkMembers([&](const ArchiveMember& member) {
        if (member.name != wanted)
        {
            return true;
        }
        target.openCopy(bytes.data() + member.dataStart, member.size);
        found = true;
        return false;
    });
    return found;
}
