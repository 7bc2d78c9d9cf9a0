#pragma once

#include <cstdint>
#include <memory>

#include "gfx/Image.h"

class ResourceStream;

// An 8-bit indexed image; index 253 is transparent. Frames of the RLE animation files decode into
// it before they are converted to 32 bits.
class Image8 : public Image
{
public:
    static constexpr std::uint8_t transparentIndex = 253;

    Image8();

    // Allocates w x h pixels without clearing them. Negative sizes count as 0.
    void resize(std::int32_t w, std::int32_t h);
    // Reads one RLE frame record at the stream's cursor. On success the cursor is left at the next
    // record; on failure (no magic, or a token stream the remaining bytes cannot complete) the
    // image and the cursor are unchanged.
    bool decode(ResourceStream& stream);

    std::uint8_t* pixels = nullptr;

    std::uint8_t pixel(std::int32_t x, std::int32_t y) const { return pixels[x + y * width]; }

private:
    std::unique_ptr<std::uint8_t[]> storage;
};
