#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/ClipWindow.h"
#include "gfx/MaskRaster.h"
#include "gfx/Rect.h"
#include "gfx/SpanList.h"

// What every image has besides its pixels: its size, hot spot and box, and the data prepared once
// for fast drawing and collision (translucency, span list, collision masks). Pixels are stored row
// by row without gaps: pixel (x, y) is element x + y * width.
class Image
{
public:
    Image() = default;
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;

    std::int32_t pixelCount = 0;
    std::int32_t byteSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rowBytes = 0;
    // Scratch of the compositor while this image is a destination.
    ClipWindow clipWindow;
    // The pixel placed at an object's position.
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
    Rect frameRect;
    // Some pixel is not fully opaque; false means the image can be copied without blending.
    bool translucent = false;
    // Mask s holds the image's one-bit mask moved s pixels to the left; null until built.
    std::array<std::unique_ptr<MaskRaster>, 8> collisionMasks;
    // Made only by Image32::buildSpans from the current pixels, dropped by every resize.
    std::unique_ptr<SpanList> spans;

    bool hasCollisionMasks() const { return collisionMasks[0] != nullptr; }

protected:
    // Sets the size fields, hot spot and box for a w x h image of the given pixel size and drops
    // the prepared data.
    void setGeometry(std::int32_t w, std::int32_t h, std::int32_t bytesPerPixel);
    void resetFrameRect();
};
