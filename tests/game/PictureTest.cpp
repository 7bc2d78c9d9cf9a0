/*
 * Checks that a backdrop picture takes the first frame of its set and paints it at its position,
 * or paints nothing when hidden or given an empty set.
 */
#include <gtest/gtest.h>

#include "PictureSets.h"
#include "game/Picture.h"

namespace
{
TEST(Picture, IsABackdropShowingTheFirstFrameOfItsSet)
{
    AnimationSet set;
    fillSet(set, 3, 4, 2);
    const Picture picture(&set);

    EXPECT_EQ(picture.image, set.frameAt(0)) << "not the set's current frame, which is the last one";
    EXPECT_EQ(picture.category, 2);
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
    EXPECT_EQ(picture.z, 200);
}

TEST(Picture, DrawsItsTopLeftCornerAtItsPosition)
{
    AnimationSet set;
    fillSet(set, 1, 4, 2);
    auto target = solidImage(20, 10, 0xFF000000u);
    Picture picture(&set);
    picture.target = target.get();
    // The fraction is cut off, not rounded: 5.9 puts the left edge at 5, so the 4 x 2 frame covers
    // columns 5 to 8 and rows 3 to 4.
    picture.setXY(5.9f, 3);

    picture.draw();

    for (std::int32_t y = 0; y < 10; ++y)
    {
        for (std::int32_t x = 0; x < 20; ++x)
        {
            const bool inside = x >= 5 && x < 9 && y >= 3 && y < 5;
            EXPECT_EQ(target->pixel(x, y), inside ? frameColour(0) : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST(Picture, HiddenOrWithoutFramesDrawsNothing)
{
    AnimationSet set;
    fillSet(set, 1, 4, 2);
    AnimationSet emptySet;
    auto target = solidImage(8, 8, 0xFF000000u);
    Picture hidden(&set);
    hidden.visible = false;
    Picture empty(&emptySet);

    // Both have a target, so only the visible flag or the lack of frames can keep the image
    // unchanged.
    for (Picture* picture : {&hidden, &empty})
    {
        picture->target = target.get();
        picture->draw();
    }
    for (std::int32_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ(target->pixels[i], 0xFF000000u);
    }
}
}
