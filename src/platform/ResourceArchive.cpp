#include "platform/ResourceArchive.h"

namespace
{
constexpr std::uint32_t localFileHeader = 0x04034B50;
constexpr std::uint32_t centralDirectoryHeader = 0x02014B50;
constexpr std::uint32_t endOfCentralDirectory = 0x06054B50;
constexpr std::uint16_t methodStored = 0;
}

ResourceArchive& ResourceArchive::instance()
{
    static ResourceArchive archive;
    return archive;
}

ResourceArchive::WalkEnd ResourceArchive::walkMembers(const std::function<bool(const ArchiveMember&)>& visit)
{
    rewind();
    std::uint32_t signature = readU32LE();
    while (signature == localFileHeader)
    {
        readU16LE(); // version needed
        readU16LE(); // general flags
        const std::uint16_t method = readU16LE();
        readU16LE(); // modification time
        readU16LE(); // modification date
        readU32LE(); // CRC-32
        const std::uint32_t compressedSize = readU32LE();
        const std::uint32_t uncompressedSize = readU32LE();
        const std::uint16_t nameLength = readU16LE();
        const std::uint16_t extraLength = readU16LE();
        if (atEnd() || nameLength > longestField || extraLength > longestField || remaining() < nameLength)
        {
            return WalkEnd::Malformed;
        }
        ArchiveMember member;
        member.name.assign(reinterpret_cast<const char*>(cursorData()), nameLength);
        skip(nameLength);
        // Only stored members can be stepped over, so a compressed one ends every walk that
        // reaches it.
        if (method != methodStored || compressedSize != uncompressedSize || remaining() < extraLength)
        {
            return WalkEnd::Malformed;
        }
        skip(extraLength);
        if (remaining() < compressedSize)
        {
            return WalkEnd::Malformed;
        }
        member.size = uncompressedSize;
        member.dataStart = cursor();
        if (!visit(member))
        {
            return WalkEnd::Stopped;
        }
        skip(compressedSize);
        signature = readU32LE();
    }
    const bool directoryFollows = signature == centralDirectoryHeader || signature == endOfCentralDirectory;
    return directoryFollows ? WalkEnd::CentralDirectory : WalkEnd::Malformed;
}

bool ResourceArchive::loadMember(const ResourceName& name, ResourceStream& target)
{
    if (name.isNumeric())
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
        target.takeCopy(data() + member.dataStart, member.size);
        target.rewind();
        found = true;
        return false;
    });
    return found;
}

bool openArchive(const ResourceName& name)
{
    ResourceArchive& archive = ResourceArchive::instance();
    archive.release();
    return archive.open(name);
}

void closeArchive()
{
    ResourceArchive::instance().release();
}
