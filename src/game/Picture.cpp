/*
 * Takes the set's first frame once, at construction, and draws it at the whole-pixel position;
 * without a set nothing is drawn.
 */
#include "game/Picture.h"

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"

Picture::Picture(AnimationSet* set) : animation(set)
{
    category = 2;
    if (animation != nullptr)
    {
        image = animation->frameAt(0);
    }
    setPosition(0, 0, 200);
}

void Picture::draw()
{
    if (visible && image != nullptr && target != nullptr)
    {
        target->drawImage(*image, ix, iy);
    }
}
