/*
 * Drives sprites through the per-tick calls and reads back what they leave behind: position,
 * frame, bounds, flags and pixels. The tests fix three jobs of those calls: move applies the
 * controller and the velocity, resetHits steps the animation, and think decides whether the sprite
 * dies. Most tests build a small frame set, hand the sprite a plain pointer to it and compare
 * against a table of worked cases. Each set is declared before its sprites, so it is destroyed
 * after them. Drawing is checked by looking at pixels of an in-memory canvas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameSets.h"
#include "gfx/Image32.h"
#include "objects/Sprite.h"
#include "platform/KeyboardController.h"
#include "platform/PointerController.h"

namespace
{
// Finds the frame by comparing it with each entry of the set, so the answer tells which frame is
// really shown, independently of the sprite's own currentFrame counter. If a set held the same
// frame twice, the lower index would be returned. -1 means that no entry matches.
int shownFrame(const Sprite& sprite, const AnimationSet& set)
{
    for (int i = 0; i < set.frameCount(); ++i)
    {
        if (sprite.frame == set.frameAt(i))
            return i;
    }
    return -1;
}

// What a sprite does before anything is set: it shows the first frame of its set, runs through
// the whole set once animated (a frame a tick), and blinks every other draw once blinking. Its
// start position and speed show in KeyboardControllerSetsTheVelocity.
TEST(Sprite, ANewSpriteAnimatesItsWholeSetAndBlinksEveryOtherDraw)
{
    auto set = numberedFrames(3);
    Sprite sprite(set.get());
    EXPECT_EQ(shownFrame(sprite, *set), 0);
    sprite.setAnimating(true);
    std::vector<int> shown;
    for (int tick = 0; tick < 4; ++tick)
    {
        // This call advances the animation. From frame 0, four calls give 1, 2, 0, 1, so the
        // fourth entry shows that counting goes on after the wrap.
        sprite.resetHits();
        shown.push_back(shownFrame(sprite, *set));
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));

    auto dot = setOf(solidFrame(1, 1, 0xFFABCDEFu));
    Image32 canvas;
    Sprite blinker(dot.get());
    blinker.target = &canvas;
    blinker.setXY(3.0f, 3.0f);
    std::vector<bool> drawn;
    for (int i = 0; i < 4; ++i)
    {
        // The first two draws run without blinking. Switching it on before the third makes that
        // draw the hidden one and the fourth visible again.
        if (i == 2)
            blinker.setBlinking(true);
        // Cleared before each draw, as the colour left by an earlier draw would otherwise count as
        // drawn. The index is column 3 of row 3, where the 1 x 1 frame lands because its hot spot
        // is (0, 0).
        canvas.pixels[3 + 3 * canvas.width] = 0;
        blinker.draw();
        drawn.push_back(canvas.pixels[3 + 3 * canvas.width] == 0xFFABCDEFu);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, true}));
}

TEST(Sprite, ObjectWithoutFramesDrawsAndCollidesSafely)
{
    // With no frames the sprite's frame pointer stays null, and every call below has to cope with
    // that.
    AnimationSet empty;
    Image32 canvas;
    Sprite sprite(&empty);
    sprite.target = &canvas;
    EXPECT_EQ(sprite.frame, nullptr);
    sprite.setAnimating(true);
    sprite.resetHits();
    sprite.draw();
    sprite.killOffScreen = true;
    sprite.think();
    Sprite other(&empty);
    // The result is ignored on purpose: the call only has to return when neither side has a frame.
    sprite.overlaps(other);
    for (int i = 0; i < canvas.pixelCount; ++i)
        ASSERT_EQ(canvas.pixels[i], 0u);
}

TEST(Sprite, BoundsPutTheHotSpotAtThePosition)
{
    // The hot spot is half the size, 10 / 2 = 5 and 6 / 2 = 3. At (20, 40) the left edge is 20 - 5
    // = 15 and the top 40 - 3 = 37. Right and bottom are the last covered pixels, 15 + 10 - 1 = 24
    // and 37 + 6 - 1 = 42, not one past them.
    auto set = setOf(solidFrame(10, 6));
    Sprite sprite(set.get());
    ASSERT_EQ(sprite.hotX, 5);
    ASSERT_EQ(sprite.hotY, 3);
    sprite.setXY(20.0f, 40.0f);
    sprite.updateBounds();
    EXPECT_EQ(sprite.bounds, (Rect{15, 37, 24, 42}));
    EXPECT_EQ(sprite.imageRect, (Rect{15, 37, 24, 42}));
    EXPECT_FALSE(sprite.boundsDirty);

    // Moving after an update must lead to a new calculation: 19 - 5 = 14, while a stale rectangle
    // would still say 15.
    sprite.addXY(-1.0f, 0.0f);
    sprite.updateBounds();
    EXPECT_EQ(sprite.bounds.left, 14);
}

// Edges are inclusive, so sharing a single column or row is enough. With the second sprite at x 29
// its box starts at 24, the last column of the first; at x 30 it starts at 25 and misses. The last
// two cases do the same at a corner, where (29, 45) shares just the pixel (24, 42).
TEST(Sprite, BoxesTouchingAtAnEdgeOverlap)
{
    struct Case
    {
        float otherX;
        float otherY;
        bool overlap;
    };
    // Both frames 10 x 6 with hot spot (5, 3); the first sprite covers x 15..24, y 37..42.
    const Case cases[] = {
        {29.0f, 40.0f, true}, {30.0f, 40.0f, false}, {11.0f, 40.0f, true}, {10.0f, 40.0f, false},
        {20.0f, 45.0f, true}, {20.0f, 46.0f, false}, {20.0f, 35.0f, true}, {20.0f, 34.0f, false},
        {29.0f, 45.0f, true}, {30.0f, 46.0f, false},
    };
    auto set = setOf(solidFrame(10, 6));
    for (const Case& c : cases)
    {
        Sprite first(set.get());
        Sprite second(set.get());
        first.setXY(20.0f, 40.0f);
        second.setXY(c.otherX, c.otherY);
        // Nobody calls updateBounds here, so overlaps has to answer for the new positions by
        // itself. Asking in both directions shows that the answer doesn't depend on which sprite
        // is the caller.
        EXPECT_EQ(first.overlaps(second), c.overlap) << c.otherX << "," << c.otherY;
        EXPECT_EQ(second.overlaps(first), c.overlap) << c.otherX << "," << c.otherY;
    }
}

// Two 1-row frames, each with one solid pixel; the sprites' hot spots are (width / 2, 0). The cases
// start the intersection at every offset within a mask byte and reach past the first byte, so a
// wrong shift, byte or row in the mask lookup shows as a wrong answer.
TEST(Sprite, PixelCollisionComparesTheSolidPixelsOnly)
{
    struct Case
    {
        const char* description;
        std::vector<std::string> first;
        float firstX;
        std::vector<std::string> second;
        float secondX;
        bool overlap;
    };
    const std::string wide(30, '.');
    // Builds a 30-column row with one marked pixel. '#' is the ordinary solid pixel; the cases
    // also pass '+', which must still count as solid, and '-', which must not.
    auto with = [&](int column, char pixel = '#') {
        std::string row = wide;
        row[column] = pixel;
        return std::vector<std::string>{row};
    };
    // A 12-column partner, so that the two frames differ in width and in hot spot (6 instead of
    // 15).
    auto narrow = [](int column) {
        std::string row(12, '.');
        row[column] = '#';
        return std::vector<std::string>{row};
    };
    // To check a case, take position minus hot spot plus column. In "same column" the first pixel
    // is at 100 - 15 + 3 = 88 and the second at 97 - 15 + 6 = 88, so they meet; at 98 the second
    // moves to 89. For the narrow partner, 100 - 6 + 11 = 105 equals 100 - 15 + 20.
    const Case cases[] = {
        {"same column", with(3), 100, with(6), 97, true},
        {"neighbouring columns", with(3), 100, with(6), 98, false},
        {"identical placement, second byte", with(9), 100, with(9), 100, true},
        {"far into the second mask byte", with(20), 100, with(1), 119, true},
        {"far into the second byte, one off", with(20), 100, with(1), 118, false},
        {"last column of both", with(29), 100, with(29), 100, true},
        {"faintest solid pixel", with(12, '+'), 100, with(12), 100, true},
        {"strongest clear pixel", with(12, '-'), 100, with(12), 100, false},
        {"intersection 3 columns into the first frame", with(13), 100, with(10), 103, true},
        {"intersection 3 columns in, one off", with(13), 100, with(11), 103, false},
        {"narrow partner's last column", with(20), 100, narrow(11), 100, true},
        {"just past the narrow partner", with(21), 100, narrow(0), 100, false},
    };
    for (const Case& c : cases)
    {
        auto firstSet = setOf(frameFromRows(c.first));
        auto secondSet = setOf(frameFromRows(c.second));
        Sprite first(firstSet.get());
        Sprite second(secondSet.get());
        first.pixelCollision = true;
        second.pixelCollision = true;
        first.setXY(c.firstX, 50.0f);
        second.setXY(c.secondX, 50.0f);
        EXPECT_EQ(first.overlaps(second), c.overlap) << c.description;
        // With the roles swapped, the frame in which the intersection starts further in becomes
        // the other operand, so the offset has to be applied to the right side in both orders.
        EXPECT_EQ(second.overlaps(first), c.overlap) << c.description;
    }
}

// Both frames are 4 x 3 with hot spot (2, 1). The top sprite's solid pixel lies at (8, 9). With
// the other at y 8, its bottom row is also row 9 and the pixels meet. At y 9 that pixel drops to
// row 10: the boxes still share rows 9 and 10, but no solid pixels coincide.
TEST(Sprite, PixelCollisionLooksAtTheRowsOfTheIntersection)
{
    auto topSet = setOf(frameFromRows({"#...", "....", "...."}));
    auto bottomSet = setOf(frameFromRows({"....", "....", "#..."}));
    Sprite top(topSet.get());
    Sprite bottom(bottomSet.get());
    top.pixelCollision = true;
    bottom.pixelCollision = true;
    top.setXY(10.0f, 10.0f);

    bottom.setXY(10.0f, 8.0f);
    EXPECT_TRUE(top.overlaps(bottom));
    bottom.setXY(10.0f, 9.0f);
    EXPECT_FALSE(top.overlaps(bottom));
}

// The boxes share columns 10 and 11, but the solid pixels are at (9, 9) and (11, 11) against (10,
// 9) and (12, 11). While only one sprite has the flag the boxes decide, which gives true; once
// both have it the pixels decide, which gives false.
TEST(Sprite, PixelTestNeedsBothPartnersToAskForIt)
{
    auto set = setOf(frameFromRows({"#..", "...", "..#"}));
    Sprite first(set.get());
    Sprite second(set.get());
    first.setXY(10.0f, 10.0f);
    second.setXY(11.0f, 10.0f);
    first.pixelCollision = true;
    EXPECT_TRUE(first.overlaps(second));
    second.pixelCollision = true;
    EXPECT_FALSE(first.overlaps(second));
}

TEST(Sprite, KeyboardControllerSetsTheVelocity)
{
    auto set = numberedFrames(1);
    KeyboardController keys;
    Sprite sprite(set.get());
    sprite.controller = &keys;
    // The controller replaces the x and y parts of the velocity only, so this depth speed survives
    // the move and takes z from 100 to 102.
    sprite.velocity.z = 2.0f;

    keys.dirX = 1;
    sprite.move();
    EXPECT_FLOAT_EQ(sprite.x, 105.0f);
    EXPECT_FLOAT_EQ(sprite.y, 100.0f);
    EXPECT_FLOAT_EQ(sprite.z, 102.0f);

    // The direction is multiplied by the current speed on each move: 5 by default, which gave 105,
    // and now 3, so y goes from 100 to 97.
    keys.dirX = 0;
    keys.dirY = -1;
    sprite.speed = 3;
    sprite.move();
    EXPECT_FLOAT_EQ(sprite.x, 105.0f);
    EXPECT_FLOAT_EQ(sprite.y, 97.0f);

    // With no direction held, the velocity must be overwritten with zero; leaving the old value
    // would keep the sprite drifting.
    keys.dirY = 0;
    sprite.move();
    EXPECT_FLOAT_EQ(sprite.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(sprite.velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(sprite.y, 97.0f);
}

// The order matters: the pointer's position replaces the starting 100, 100 first, and then the
// velocity is added, giving 40 + 1 and 60 + 2. The pointer leaves z alone.
TEST(Sprite, PointerControllerPlacesTheSpriteThenAddsItsVelocity)
{
    auto set = numberedFrames(1);
    PointerController mouse;
    mouse.pointerX = 40;
    mouse.pointerY = 60;
    Sprite sprite(set.get());
    sprite.controller = &mouse;
    sprite.velocity = {1.0f, 2.0f, 0.0f};
    sprite.move();
    EXPECT_FLOAT_EQ(sprite.x, 41.0f);
    EXPECT_FLOAT_EQ(sprite.y, 62.0f);
    EXPECT_FLOAT_EQ(sprite.z, 100.0f);
}

// A delay of 1 keeps each frame for two ticks. Frame 2 is already showing before the first tick,
// so it appears only once at the start of the list but twice after the wrap from 4 to 2.
TEST(Sprite, AnimationShowsEachFrameForDelayPlusOneTicks)
{
    auto set = numberedFrames(6);
    Sprite sprite(set.get());
    sprite.setFrameRange(2, 4);
    sprite.setFrameDelay(1);
    sprite.setAnimating(true);
    ASSERT_EQ(shownFrame(sprite, *set), 2);

    std::vector<int> shown;
    for (int tick = 0; tick < 7; ++tick)
    {
        sprite.resetHits();
        shown.push_back(shownFrame(sprite, *set));
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 3, 4, 4, 2, 2}));
}

// The phase is the distance from the start of the old range, which begins at 2. Showing 3 is phase
// 1, so a range of 5..9 continues at 6. Showing 4 is phase 2: in 5..7 that is 7, but in 5..6 it
// falls outside and the animation starts again at 5.
TEST(Sprite, FrameRangeChangeKeepsThePhaseWhenItFits)
{
    struct Case
    {
        int showing;
        int first;
        int last;
        int expected;
    };
    const Case cases[] = {{3, 5, 9, 6}, {4, 5, 6, 5}, {4, 5, 7, 7}, {2, 0, 0, 0}};
    auto set = numberedFrames(10);
    for (const Case& c : cases)
    {
        Sprite sprite(set.get());
        sprite.setFrameRange(2, 4);
        sprite.currentFrame = c.showing;
        // A range change must not restart the delay of the current frame, so this tick count has
        // to come through unchanged.
        sprite.frameTick = 1;
        sprite.setFrameRange(c.first, c.last);
        EXPECT_EQ(sprite.currentFrame, c.expected) << c.showing << " to " << c.first << ".." << c.last;
        EXPECT_EQ(shownFrame(sprite, *set), c.expected);
        EXPECT_EQ(sprite.frameTick, 1);
    }
}

// The counter starts as if one visible draw had already been used. With 2 on and 1 off, one
// visible draw is left, then comes a hidden one, then two visible ones. With only 1 on nothing is
// left, so the first draw is already hidden.
TEST(Sprite, BlinkingCountsDrawCalls)
{
    struct Case
    {
        int on;
        int off;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {1, 1, {false, true, false, true}},
        {2, 1, {true, false, true, true, false, true}},
        {1, 3, {false, false, false, true, false, false, false, true}},
    };
    auto set = setOf(solidFrame(1, 1, 0xFFABCDEFu));
    for (const Case& c : cases)
    {
        Image32 canvas;
        Sprite sprite(set.get());
        sprite.target = &canvas;
        sprite.setXY(3.0f, 3.0f);
        sprite.setBlink(c.on, c.off);
        sprite.setBlinking(true);
        std::vector<bool> drawn;
        for (std::size_t i = 0; i < c.drawn.size(); ++i)
        {
            canvas.pixels[3 + 3 * canvas.width] = 0;
            sprite.draw();
            drawn.push_back(canvas.pixels[3 + 3 * canvas.width] == 0xFFABCDEFu);
        }
        EXPECT_EQ(drawn, c.drawn) << c.on << "/" << c.off;
    }
}

TEST(Sprite, HiddenOrDeadSpriteDrawsNothing)
{
    auto set = setOf(solidFrame(1, 1, 0xFFABCDEFu));
    Image32 canvas;
    Sprite sprite(set.get());
    sprite.target = &canvas;
    sprite.setXY(3.0f, 3.0f);
    sprite.visible = false;
    sprite.draw();
    sprite.visible = true;
    sprite.dead = true;
    sprite.draw();
    EXPECT_EQ(canvas.pixels[3 + 3 * canvas.width], 0u);
    // The same sprite at the same place now draws, which proves that the empty pixel above came
    // from the two flags and not from a wrong position.
    sprite.dead = false;
    sprite.draw();
    EXPECT_EQ(canvas.pixels[3 + 3 * canvas.width], 0xFFABCDEFu);
}

// The cases fit limits one whole frame size outside the target, measured at the position: x from
// -40 to 420 + 40 = 460, and y from -20 to 263 + 20 = 283. A position on the limit survives.
// Beyond it the velocity must also point outwards, so a sprite that stands still or is coming back
// in lives on.
TEST(Sprite, OffScreenSpritesDieOnlyWhileMovingAway)
{
    struct Case
    {
        float x;
        float y;
        Vec3 velocity;
        bool dies;
    };
    // Frames are 40 x 20 on a 420 x 263 target.
    const Case cases[] = {
        {-50, 100, {-1, 0, 0}, true},  {-50, 100, {0, 0, 0}, false}, {-50, 100, {1, 0, 0}, false},
        {-40, 100, {-1, 0, 0}, false}, {461, 100, {1, 0, 0}, true},  {460, 100, {1, 0, 0}, false},
        {100, -21, {0, -1, 0}, true},  {100, 284, {0, 1, 0}, true},  {100, 284, {0, -1, 0}, false},
    };
    auto set = setOf(solidFrame(40, 20));
    Image32 field;
    field.resize(420, 263);
    for (const Case& c : cases)
    {
        Sprite sprite(set.get());
        sprite.target = &field;
        sprite.killOffScreen = true;
        sprite.setXY(c.x, c.y);
        sprite.velocity = c.velocity;
        sprite.think();
        EXPECT_EQ(sprite.dead, c.dies) << c.x << "," << c.y;
    }
}

// The flag alone doesn't kill; think acts once the latch is set as well.
TEST(Sprite, DieOnHitWaitsForTheHitLatch)
{
    auto set = numberedFrames(1);
    Sprite sprite(set.get());
    sprite.dieOnHit = true;
    sprite.think();
    EXPECT_FALSE(sprite.dead);
    sprite.hitLatch = true;
    sprite.think();
    EXPECT_TRUE(sprite.dead);
}

TEST(Sprite, AttachedSpritesFollowTheRootsPositionAndFrame)
{
    auto set = numberedFrames(4);
    Sprite root(set.get());
    Sprite follower(set.get());
    Sprite passenger(set.get());
    // The chain is linked by hand in both directions: root, follower, passenger.
    root.child = &follower;
    follower.parent = &root;
    follower.child = &passenger;
    passenger.parent = &follower;
    follower.attachOffset = {10.0f, -5.0f, 1.0f};
    follower.setFollowFrame(true);
    passenger.attachOffset = {0.0f, 20.0f, 0.0f};
    passenger.setAnimating(true);
    root.setAnimating(true);

    root.velocity = {2.0f, 0.0f, 0.0f};
    // Moving the root places the whole chain. Offsets count from the root, not from the direct
    // parent: the passenger lands at 102 + 0, 100 + 20, whereas counting from the follower would
    // give 112, 115.
    root.move();
    root.resetHits();
    // The passenger is animated and ticked but stays on frame 0, so an attached sprite doesn't run
    // its own animation. The follower copies the root's frame because it was told to.
    passenger.resetHits();
    EXPECT_FLOAT_EQ(follower.x, 112.0f);
    EXPECT_FLOAT_EQ(follower.y, 95.0f);
    EXPECT_FLOAT_EQ(follower.z, 101.0f);
    EXPECT_FLOAT_EQ(passenger.x, 102.0f);
    EXPECT_FLOAT_EQ(passenger.y, 120.0f);
    EXPECT_EQ(shownFrame(follower, *set), 1);
    EXPECT_EQ(follower.currentFrame, 1);
    EXPECT_EQ(shownFrame(passenger, *set), 0);

    // The root was on frame 1, phase 1 of its old range, so it goes to 2 + 1 = 3. The follower
    // must show that at once, without waiting for a tick.
    root.setFrameRange(2, 3);
    EXPECT_EQ(shownFrame(follower, *set), 3);
}

TEST(Sprite, DestroyingASpriteUnlinksItsNeighbours)
{
    auto set = numberedFrames(1);
    Sprite root(set.get());
    Sprite last(set.get());
    {
        // Destroyed at the end of this block while both neighbours live on. Without the unlinking
        // they would keep pointers to a dead sprite. The neighbours are not joined to each other:
        // both links become null.
        Sprite middle(set.get());
        root.child = &middle;
        middle.parent = &root;
        middle.child = &last;
        last.parent = &middle;
    }
    EXPECT_EQ(root.child, nullptr);
    EXPECT_EQ(last.parent, nullptr);
}
}
