#pragma once

#include <cstdint>

#include "gfx/Rect.h"
#include "objects/GameObject.h"

class AnimationSet;

// A game object showing one frame of an animation set, with the frame's hot spot at the object's
// position. It keeps a bounding box in frame-buffer pixels and can tell whether it overlaps another
// frame object, to the pixel when both ask for it.
class FrameObject : public GameObject
{
public:
    // Starts on frame 0 at (100, 100) with depth 100. A set without frames leaves frame null and the
    // object draws nothing.
    explicit FrameObject(AnimationSet* animation);

    void draw() override;

    // An index outside the set selects frame 0. Does nothing without an animation set.
    void setFrame(std::int32_t index);
    // Recomputes bounds and imageRect after a position or frame change.
    void updateBounds();
    // Boxes touching at an edge overlap. With pixelCollision on both sides and masks on both frames,
    // a box overlap counts only where both frames have solid pixels.
    bool overlaps(FrameObject& other);

    // Owned by the animation set.
    Image32* frame = nullptr;
    // Inclusive, in frame-buffer pixels; valid after updateBounds.
    Rect bounds;
    // Where the whole frame lies, inclusive; valid after updateBounds.
    Rect imageRect;
    bool pixelCollision = false;
    // Not owned; shared by every object of a kind.
    AnimationSet* animation = nullptr;
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
    // The frame's box in frame coordinates, the base of bounds.
    Rect frameRect;

private:
    bool masksOverlap(const FrameObject& other) const;
};
