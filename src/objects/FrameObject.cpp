/*
 * Places one animation frame at the object's position, draws it and tests it against another
 * object's frame. Frame and position changes mark the rectangles stale through boundsDirty, and
 * updateBounds rebuilds them when overlaps calls it. The cheap box test comes first, and the masks
 * are read only when it passes.
 */
#include "objects/FrameObject.h"

#include <algorithm>

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"
#include "gfx/MaskRaster.h"

FrameObject::FrameObject(AnimationSet* animationSet) : animation(animationSet)
{
    setFrame(0);
    setPosition(100.0f, 100.0f, 100.0f);
}

void FrameObject::setFrame(std::int32_t index)
{
    if (animation == nullptr)
        return;
    frame = animation->frameAt(index);
    // Without a frame the previous hot spot and box stay in place.
    if (frame != nullptr)
    {
        hotX = frame->hotX;
        hotY = frame->hotY;
        frameRect = frame->frameRect;
    }
    boundsDirty = true;
}

void FrameObject::draw()
{
    if (dead || !visible || frame == nullptr || target == nullptr)
        return;
    target->drawImage(*frame, ix - hotX, iy - hotY);
}

void FrameObject::updateBounds()
{
    if (!boundsDirty)
        return;
    boundsDirty = false;
    // With ix 100, hotX 8 and a box spanning columns 2 to 13, bounds runs from 94 to 105.
    bounds = {ix + frameRect.left - hotX, iy + frameRect.top - hotY, ix + frameRect.right - hotX,
              iy + frameRect.bottom - hotY};
    // With no frame the size is 0, so right ends up one less than left: an empty inclusive
    // rectangle.
    const std::int32_t width = frame != nullptr ? frame->width : 0;
    const std::int32_t height = frame != nullptr ? frame->height : 0;
    imageRect = {ix - hotX, iy - hotY, ix - hotX + width - 1, iy - hotY + height - 1};
}

bool FrameObject::overlaps(FrameObject& other)
{
    updateBounds();
    other.updateBounds();
    if (other.bounds.left > bounds.right || other.bounds.right < bounds.left || other.bounds.top > bounds.bottom ||
        other.bounds.bottom < bounds.top)
        return false;
    // masksOverlap dereferences both frames and their masks, so these tests must come before it.
    if (!pixelCollision || !other.pixelCollision || frame == nullptr || other.frame == nullptr ||
        !frame->hasCollisionMasks() || !other.frame->hasCollisionMasks())
        return true;
    return masksOverlap(other);
}

// Both masks are read through the pre-shifted copy that starts at the intersection's left column,
// so corresponding bytes describe the same frame-buffer columns and no shifting is needed here.
bool FrameObject::masksOverlap(const FrameObject& other) const
{
    // Whole-image rectangles are used, not bounds, because mask rows and columns count from the
    // image's corner.
    const std::int32_t left = std::max(imageRect.left, other.imageRect.left);
    const std::int32_t top = std::max(imageRect.top, other.imageRect.top);
    const std::int32_t right = std::min(imageRect.right, other.imageRect.right);
    const std::int32_t bottom = std::min(imageRect.bottom, other.imageRect.bottom);
    if (right < left || bottom < top)
        return false;
    const std::int32_t rows = bottom - top + 1;
    // Rounded up to whole bytes: 11 shared columns give (11 + 7) / 8 = 2.
    const std::int32_t bytes = (right - left + 1 + 7) / 8;

    const std::int32_t ownColumn = left - imageRect.left;
    const std::int32_t otherColumn = left - other.imageRect.left;
    // An offset of 13 columns picks copy 5 and, below, starts at byte 1.
    const MaskRaster& ownMask = *frame->collisionMasks[ownColumn % 8];
    const MaskRaster& otherMask = *other.frame->collisionMasks[otherColumn % 8];
    const std::int32_t ownFirstRow = top - imageRect.top;
    const std::int32_t otherFirstRow = top - other.imageRect.top;
    const std::int32_t ownFirstByte = ownColumn / 8;
    const std::int32_t otherFirstByte = otherColumn / 8;

    for (std::int32_t row = 0; row < rows; ++row)
    {
        const std::uint8_t* ownBytes = ownMask.row(ownFirstRow + row) + ownFirstByte;
        const std::uint8_t* otherBytes = otherMask.row(otherFirstRow + row) + otherFirstByte;
        for (std::int32_t byte = 0; byte < bytes; ++byte)
        {
            if ((ownBytes[byte] & otherBytes[byte]) != 0)
                return true;
        }
    }
    return false;
}
