#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ResourceName.h"
#include "platform/ResourceStream.h"

// What the local header of one stored archive member says about it.
struct ArchiveMember
{
    std::string name;
    std::uint32_t size = 0;
    // Index of the member's first data byte in the archive.
    std::uint32_t dataStart = 0;
};

// The program's one open archive of pictures and palettes: a ZIP file whose members are all
// stored uncompressed. While it is open, every ResourceStream::open is a search for a member of
// that name and nothing else.
class ResourceArchive : public ResourceStream
{
public:
    // One per process, like the program's resources it is read from; it is open only while a
    // game loads its pictures.
    static ResourceArchive& instance();

    bool isOpen() const { return size() != 0; }
    // Copies the member called name (exact, case-sensitive) into target. Fails on a name that is
    // no member, a compressed member met on the way, names or extra fields over 255 bytes, and
    // on a truncated or malformed archive.
    bool loadMember(const ResourceName& name, ResourceStream& target);

    enum class WalkEnd
    {
        Stopped,
        CentralDirectory,
        Malformed
    };
    // Visits the members in stored order, under the same rules as the search, until visit returns
    // false (Stopped), the central directory or end record follows the last member
    // (CentralDirectory), or a header breaks the rules (Malformed). The walk moves the archive's
    // cursor, so visit must not open streams while the archive is open.
    WalkEnd walkMembers(const std::function<bool(const ArchiveMember&)>& visit);

    static constexpr std::size_t longestField = 255;
};

// Opens the archive from a program resource or file (the game passes id 288).
bool openArchive(const ResourceName& name);
void closeArchive();
