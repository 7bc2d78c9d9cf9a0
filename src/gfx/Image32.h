#pragma once

#include <cstdint>
#include <memory>

#include "gfx/Image.h"

class Image8;
class ResourceStream;

// A 32-bit image, one 0xAARRGGBB word per pixel (alpha 0xFF opaque, 0 fully transparent). It is
// both what sprite frames are and what they are drawn into.
class Image32 : public Image
{
public:
    Image32();

    // Allocates w x h transparent black pixels and resets hot spot, box and prepared data.
    // Negative sizes count as 0.
    void resize(std::int32_t w, std::int32_t h);
    void updateTranslucency();
    // Collision masks: a pixel counts when its alpha is above 0x40.
    void buildCollisionMasks();
    void buildSpans();

    // Drawing src with its top-left pixel at (x, y) of this image.
    void drawImage(const Image32& src, std::int32_t x, std::int32_t y);
    void copyImage(const Image32& src, std::int32_t x, std::int32_t y);
    void blendImage(const Image32& src, std::int32_t x, std::int32_t y);
    // Converts an indexed image through the frame buffer's palette; index 253 stays unchanged.
    void blitIndexed(const Image8& src, std::int32_t x, std::int32_t y);
    // Computes the visible part of src at (x, y) into clipWindow; returns ClipFlags.
    int clip(const Image& src, std::int32_t x, std::int32_t y);

    // Reads one RLE colour frame at the stream's cursor and converts it through the frame buffer's
    // palette; false leaves this image unchanged.
    bool loadFrame(ResourceStream& stream);
    // As loadFrame, then takes each pixel's alpha from the next frame of alphaStream.
    bool loadFrameWithAlpha(ResourceStream& stream, ResourceStream& alphaStream);

    std::uint32_t* pixels = nullptr;

    std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return pixels[x + y * width]; }

private:
    std::unique_ptr<std::uint32_t[]> storage;
};
