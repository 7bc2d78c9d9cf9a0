#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ResourceName.h"
#include "platform/ResourceSource.h"
#include "platform/ResourceStream.h"

// What the local header of one stored archive member says about it.
struct ArchiveMember
{
    std::string name;
    std::uint32_t size = 0;
    // Index of the member's first data byte in the archive.
    std::uint32_t dataStart = 0;
};

// An archive of pictures and palettes: a ZIP file whose members are all stored uncompressed, read
// from a program resource or a file (the game's is resource 288). As a source it has its members
// and nothing else: a name that is no member is not looked for in the resources or on disk.
class ResourceArchive : public ResourceSource
{
public:
    // Reads the archive from the program resource or file called name; false leaves it closed.
    bool openFrom(const ResourceName& name);
    void close() { bytes.release(); }
    bool isOpen() const { return bytes.size() != 0; }
    // The archive file itself.
    const ResourceStream& file() const { return bytes; }

    // Copies the member called name (exact, case-sensitive) into target. Fails on a name that is
    // no member, a compressed member met on the way, names or extra fields over 255 bytes, and
    // on a truncated or malformed archive.
    bool open(const ResourceName& name, ResourceStream& target) const override;

    enum class WalkEnd
    {
        Stopped,
        CentralDirectory,
        Malformed
    };
    // Visits the members in stored order, under the same rules as the search, until visit returns
    // false (Stopped), the central directory or end record follows the last member
    // (CentralDirectory), or a header breaks the rules (Malformed).
    WalkEnd walkMembers(const std::function<bool(const ArchiveMember&)>& visit) const;

    static constexpr std::size_t longestField = 255;

private:
    // The walk reads with a cursor of its own, so that the archive reads the same however often
    // and in whatever order its members are opened.
    ResourceStream bytes;
};
