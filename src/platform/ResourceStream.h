#pragma once

#include <cstdint>
#include <memory>

#include "platform/ResourceName.h"

// A whole data file in memory with a read cursor and typed reads. open fills it by name from a
// program resource (RCDATA, borrowed in place), else from a file on disk (owned copy); an
// archive's members are copied in by ResourceArchive.
//
// No read ever goes past the content: every read at the end returns 0 for the bytes that are
// missing, sets atEnd and leaves the cursor where it was.
class ResourceStream
{
public:
    ResourceStream();
    virtual ~ResourceStream();
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

    bool open(const ResourceName& name);
    // Replaces the content with an owned copy of size bytes from source, the cursor at 0.
    void openCopy(const std::uint8_t* source, std::uint32_t size);
    // Reads size bytes at data in place (borrowed: they must outlive the stream), the cursor at 0.
    void openBorrowed(const std::uint8_t* data, std::uint32_t size);
    // Frees owned content and empties the stream; the cursor stays until the next open.
    void release();
    void rewind();

    std::uint8_t readU8();
    std::uint16_t readU16BE();
    std::uint16_t readU16LE();
    std::uint32_t readU32BE();
    std::uint32_t readU32LE();
    // Compares the NUL-terminated bytes at the cursor with text (case-sensitive); on a match the
    // cursor moves past the text and its NUL.
    bool matchString(const char* text);
    // The byte at the cursor, or null when the stream has no content.
    const std::uint8_t* cursorData() const;
    // Moves the cursor forward by count bytes, stopping at the end of the content (atEnd is set
    // when the move would have gone beyond it).
    void skip(std::uint32_t count);

    // Reads a RIFF header; returns the form type, or "ERR!" when the data is not RIFF.
    std::uint32_t openRiff();
    // Moves to the next RIFF chunk; returns its id, or "EOD!" when the data ends.
    std::uint32_t nextChunk();

    static constexpr std::uint32_t riffNotFound = 0x45525221; // "ERR!"
    static constexpr std::uint32_t endOfData = 0x454F4421;    // "EOD!"

    const std::uint8_t* data() const { return content; }
    std::uint32_t size() const { return contentSize; }
    std::uint32_t cursor() const { return position; }
    // Bytes between the cursor and the end of the content.
    std::uint32_t remaining() const;
    bool atEnd() const { return endReached; }
    bool isBorrowed() const { return borrowed; }
    std::uint32_t riffSize() const { return riffSizeField; }
    std::uint32_t formType() const { return riffFormType; }
    std::uint32_t chunkId() const { return currentChunkId; }
    std::uint32_t chunkSize() const { return currentChunkSize; }
    std::uint32_t chunkStart() const { return currentChunkStart; }

private:
    bool openProgramResource(const ResourceName& name);
    bool openFile(const ResourceName& name);
    // True when count more bytes can be read; otherwise marks the end.
    bool canRead(std::uint32_t count);

    const std::uint8_t* content = nullptr;
    std::unique_ptr<std::uint8_t[]> owned;
    std::uint32_t contentSize = 0;
    std::uint32_t position = 0;
    bool endReached = true;
    bool borrowed = false;
    std::uint32_t riffSizeField = 0;
    std::uint32_t riffFormType = 0;
    std::uint32_t currentChunkId = 0;
    std::uint32_t currentChunkSize = 0;
    std::uint32_t currentChunkStart = 0;
};
