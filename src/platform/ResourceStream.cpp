/*
 * Loads a whole file or resource into memory and reads it through one bounds-checked cursor. Each
 * way of opening sets content, contentSize and borrowed, then rewinds; owned holds the buffer only
 * when the stream has its own copy. The reads share canRead, which records an overrun in
 * endReached, and that flag stays set until the next rewind or open. For RIFF data, openRiff must
 * come first, since nextChunk steps on from the chunk position it sets.
 */
#include "platform/ResourceStream.h"

#include <cstring>
#include <fstream>
#include <limits>

#include "platform/ProgramResources.h"
#include "platform/Service.h"

ResourceStream::ResourceStream() = default;

ResourceStream::~ResourceStream() = default;

bool ResourceStream::open(const ResourceName& name)
{
    if (openProgramResource(name))
    {
        return true;
    }
    return openFile(name);
}

bool ResourceStream::openProgramResource(const ResourceName& name)
{
    if (!Service<ProgramResources>::installed())
    {
        return false;
    }
    const std::optional<ResourceBytes> found = Service<ProgramResources>::get().find(name, ResourceType::RcData);
    // An entry without data counts as missing, so open goes on to try the disk.
    if (!found || found->data == nullptr)
    {
        return false;
    }
    openBorrowed(found->data, found->size);
    return true;
}

void ResourceStream::openBorrowed(const std::uint8_t* data, std::uint32_t size)
{
    owned.reset();
    content = data;
    contentSize = size;
    borrowed = true;
    rewind();
}

bool ResourceStream::openFile(const ResourceName& name)
{
    // A text such as "#12" is numeric too, so it never opens a file of that name.
    if (name.isNumeric() || name.text().empty())
    {
        return false;
    }
    std::ifstream file(name.text(), std::ios::binary);
    if (!file)
    {
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // Refuses empty files, a failed tellg (-1) and lengths that do not fit the 32-bit size.
    if (length <= 0 || length > std::numeric_limits<std::uint32_t>::max())
    {
        return false;
    }
    file.seekg(0, std::ios::beg);
    const auto fileSize = static_cast<std::uint32_t>(length);
    auto buffer = std::make_unique<std::uint8_t[]>(fileSize);
    if (!file.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(fileSize)))
    {
        return false;
    }
    // The stream changes only after the whole file was read, so a failed open leaves the earlier
    // content usable.
    owned = std::move(buffer);
    content = owned.get();
    contentSize = fileSize;
    borrowed = false;
    rewind();
    return true;
}

void ResourceStream::openCopy(const std::uint8_t* source, std::uint32_t size)
{
    // The copy is made before the old buffer is freed, so source may point into this stream's own
    // content.
    auto buffer = std::make_unique<std::uint8_t[]>(size);
    if (size != 0)
    {
        std::memcpy(buffer.get(), source, size);
    }
    owned = std::move(buffer);
    content = owned.get();
    contentSize = size;
    borrowed = false;
    rewind();
}

void ResourceStream::release()
{
    owned.reset();
    content = nullptr;
    contentSize = 0;
    borrowed = false;
}

void ResourceStream::rewind()
{
    position = 0;
    endReached = contentSize == 0;
}

bool ResourceStream::canRead(std::uint32_t count)
{
    // Reading the last byte does not set endReached; only asking for more than is left does.
    if (remaining() < count)
    {
        endReached = true;
        return false;
    }
    return true;
}

std::uint32_t ResourceStream::remaining() const
{
    // After release the cursor can lie beyond the size of 0, and a plain subtraction would wrap
    // around.
    return position < contentSize ? contentSize - position : 0;
}

std::uint8_t ResourceStream::readU8()
{
    if (!canRead(1))
    {
        return 0;
    }
    return content[position++];
}

std::uint16_t ResourceStream::readU16BE()
{
    if (!canRead(2))
    {
        return 0;
    }
    const std::uint16_t value = static_cast<std::uint16_t>(content[position] << 8 | content[position + 1]);
    position += 2;
    return value;
}

std::uint16_t ResourceStream::readU16LE()
{
    if (!canRead(2))
    {
        return 0;
    }
    const std::uint16_t value = static_cast<std::uint16_t>(content[position] | content[position + 1] << 8);
    position += 2;
    return value;
}

std::uint32_t ResourceStream::readU32BE()
{
    // Checking all four bytes first keeps the cursor in place when only two or three are left.
    if (!canRead(4))
    {
        return 0;
    }
    // The first half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    const std::uint32_t high = readU16BE();
    return high << 16 | readU16BE();
}

std::uint32_t ResourceStream::readU32LE()
{
    if (!canRead(4))
    {
        return 0;
    }
    const std::uint32_t low = readU16LE();
    return low | static_cast<std::uint32_t>(readU16LE()) << 16;
}

bool ResourceStream::matchString(const char* text)
{
    const std::size_t length = std::strlen(text);
    // The loop includes the terminating NUL, so "ab" does not match content that holds "abc".
    for (std::size_t i = 0; i <= length; ++i)
    {
        if (i >= remaining())
        {
            endReached = true;
            return false;
        }
        if (content[position + i] != static_cast<std::uint8_t>(text[i]))
        {
            return false;
        }
    }
    position += static_cast<std::uint32_t>(length + 1);
    return true;
}

const std::uint8_t* ResourceStream::cursorData() const
{
    return content != nullptr ? content + position : nullptr;
}

void ResourceStream::skip(std::uint32_t count)
{
    // Skipping exactly to the end does not set endReached.
    if (count > remaining())
    {
        position = contentSize;
        endReached = true;
        return;
    }
    position += count;
}

std::uint32_t ResourceStream::openRiff()
{
    const std::uint32_t id = readU32BE();
    riffSizeField = readU32LE();
    riffFormType = readU32BE();
    // An empty chunk starting at the cursor makes the first nextChunk read the header right here,
    // at offset 12 for a stream read from its start.
    currentChunkSize = 0;
    currentChunkStart = position;
    constexpr std::uint32_t riffId = 0x52494646; // "RIFF"
    return id == riffId ? riffFormType : riffNotFound;
}

std::uint32_t ResourceStream::nextChunk()
{
    // No pad byte follows a chunk of odd size: the next header starts right after its data.
    const std::uint64_t next = static_cast<std::uint64_t>(currentChunkStart) + currentChunkSize;
    // The sum is 64 bits wide so that a huge chunk size cannot wrap to an earlier offset. A chunk
    // with data at 20 and size 5 puts the next header at 25.
    if (next > contentSize)
    {
        position = contentSize;
        endReached = true;
    }
    else
    {
        position = static_cast<std::uint32_t>(next);
    }
    currentChunkId = readU32BE();
    currentChunkSize = readU32LE();
    currentChunkStart = position;
    // An overrun by any earlier read also ends the walk, because endReached is still set.
    return endReached ? endOfData : currentChunkId;
}
