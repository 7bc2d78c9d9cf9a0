#pragma once

#include "objects/GameObject.h"

class AnimationSet;
class Image32;

// One still image (the first frame of a set) drawn with its top-left corner at the position. By
// default it is a full-screen backdrop behind everything else.
class Picture : public GameObject
{
public:
    explicit Picture(AnimationSet* animation);

    void draw() override;

    const Image32* image = nullptr;
    AnimationSet* animation = nullptr;
};
