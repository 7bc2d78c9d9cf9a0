#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One-bit collision mask of an image, eight pixels to a byte, least significant bit leftmost.
// width is the number of bytes per row, height the image's height.
struct MaskRaster
{
    std::unique_ptr<std::uint8_t[]> pixels;
    std::int32_t pixelCount = 0;
    std::int32_t byteSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    const std::uint8_t* row(std::int32_t y) const { return pixels.get() + static_cast<std::ptrdiff_t>(y) * width; }
};
