/*
 * Derives an image's size fields, centred hot spot and inclusive box from its dimensions, and
 * drops prepared data that described the former pixels.
 */
#include "gfx/Image.h"

void Image::setGeometry(std::int32_t w, std::int32_t h, std::int32_t bytesPerPixel)
{
    width = w;
    height = h;
    pixelCount = w * h;
    byteSize = pixelCount * bytesPerPixel;
    rowBytes = w * bytesPerPixel;
    hotX = w / 2;
    hotY = h / 2;
    resetFrameRect();
    translucent = false;
    for (auto& mask : collisionMasks)
    {
        mask.reset();
    }
    spans.reset();
}

void Image::resetFrameRect()
{
    frameRect = Rect{0, 0, width - 1, height - 1};
}
