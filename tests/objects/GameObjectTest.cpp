/*
 * Pins down the base behaviour of GameObject: its defaults, the integer copies of its position,
 * ageing and the mask of hits. Float coordinates are the source and ix, iy and iz are derived
 * again on every position change, which also sets boundsDirty. think() advances the age and marks
 * the object dead, and hit() gathers bits until resetHits().
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/FrameBuffer.h"
#include "objects/GameObject.h"

namespace
{
TEST(GameObject, NewObjectHasTheDocumentedDefaults)
{
    GameObject object;
    EXPECT_EQ(object.category, 0);
    EXPECT_EQ(object.type, 0);
    EXPECT_TRUE(object.visible);
    EXPECT_FALSE(object.collidable);
    EXPECT_FALSE(object.dead);
    EXPECT_EQ(object.lifetime, 0xFFFFFFFFu);
    EXPECT_EQ(object.age, 0u);
    EXPECT_EQ(object.hitMask, 0u);
    EXPECT_EQ(object.refCount, 0);
    EXPECT_EQ(object.target, &FrameBuffer::instance());
}

struct Truncation
{
    float value;
    std::int32_t expected;
};

TEST(GameObject, IntegerPositionTruncatesTowardZero)
{
    // The last two values lie outside the int32 range, where a plain C++ cast is undefined, so the
    // conversion has to clamp to the nearest limit.
    const Truncation cases[] = {
        {2.9f, 2},   {-2.9f, -2},     {0.5f, 0},           {-0.7f, 0},
        {-1.2f, -1}, {419.999f, 419}, {3.0e9f, INT32_MAX}, {-3.0e9f, INT32_MIN},
    };
    for (const Truncation& c : cases)
    {
        GameObject object;
        object.setPosition(c.value, c.value, c.value);
        EXPECT_EQ(object.ix, c.expected) << c.value;
        EXPECT_EQ(object.iy, c.expected) << c.value;
        EXPECT_EQ(object.iz, c.expected) << c.value;
    }
}

TEST(GameObject, EveryPositionOperationUpdatesIntegersAndMarksBounds)
{
    GameObject object;
    object.setPosition(Vec3{1.5f, 2.5f, 7.9f});
    EXPECT_EQ(object.iz, 7);

    object.boundsDirty = false;
    object.setXY(-3.5f, 4.25f);
    EXPECT_TRUE(object.boundsDirty);
    EXPECT_EQ(object.ix, -3);
    EXPECT_EQ(object.iy, 4);
    EXPECT_FLOAT_EQ(object.z, 7.9f);
    EXPECT_EQ(object.iz, 7);

    object.boundsDirty = false;
    object.addXY(1.0f, 1.0f);
    EXPECT_TRUE(object.boundsDirty);
    EXPECT_EQ(object.ix, -2);
    EXPECT_EQ(object.iy, 5);
    EXPECT_EQ(object.iz, 7);

    object.boundsDirty = false;
    // The sum is taken on the float: 7.9 - 8 is about -0.1, which truncates to 0. Adding to the
    // stored integer 7 would give -1.
    object.addPosition(Vec3{0.0f, 0.0f, -8.0f});
    EXPECT_TRUE(object.boundsDirty);
    EXPECT_EQ(object.iz, 0);

    object.addPosition(1.0f, 1.0f, -1.0f);
    EXPECT_EQ(object.ix, -1);
    EXPECT_EQ(object.iy, 6);
    EXPECT_EQ(object.iz, -1);
}

TEST(GameObject, ThinkRetiresTheObjectOnTheTickAfterItsLifetime)
{
    struct Case
    {
        std::uint32_t lifetime;
        int thinksAlive;
    };
    // The object dies once its age exceeds its lifetime: with lifetime 1 the first think leaves it
    // alive and the second kills it, while lifetime 0 dies at the first.
    const Case cases[] = {{0, 0}, {1, 1}, {10, 10}};
    for (const Case& c : cases)
    {
        GameObject object;
        object.lifetime = c.lifetime;
        for (int i = 0; i < c.thinksAlive; ++i)
        {
            object.think();
            ASSERT_FALSE(object.dead) << "lifetime " << c.lifetime << " think " << i + 1;
        }
        object.think();
        EXPECT_TRUE(object.dead) << "lifetime " << c.lifetime;
    }
}

TEST(GameObject, AgeSaturatesBelowTheForeverLifetime)
{
    GameObject forever;
    // The first think reaches 0xFFFFFFFE and the next two leave it there, so the age cannot reach
    // the default lifetime 0xFFFFFFFF or wrap to 0.
    forever.age = 0xFFFFFFFDu;
    forever.think();
    forever.think();
    forever.think();
    EXPECT_EQ(forever.age, 0xFFFFFFFEu);
    EXPECT_FALSE(forever.dead);

    GameObject longLived;
    // The age stops at this lifetime without passing it, so such an object does not expire either.
    longLived.lifetime = 0xFFFFFFFEu;
    longLived.age = 0xFFFFFFFDu;
    longLived.think();
    longLived.think();
    EXPECT_EQ(longLived.age, 0xFFFFFFFEu);
    EXPECT_FALSE(longLived.dead);
}

TEST(GameObject, HitsAccumulateByPartnerTypeUntilReset)
{
    GameObject object;
    GameObject typeOne;
    typeOne.type = 1;
    GameObject typeFour;
    typeFour.type = 4;
    GameObject typeThirtyFive;
    // The bit is the type modulo 32, so 35 sets bit 3: 0x12 from types 1 and 4 becomes 0x1A.
    typeThirtyFive.type = 35;

    object.hit(typeOne);
    object.hit(typeFour);
    object.hit(typeOne);
    EXPECT_EQ(object.hitMask, 0x12u);
    object.hit(typeThirtyFive);
    EXPECT_EQ(object.hitMask, 0x1Au);

    object.resetHits();
    EXPECT_EQ(object.hitMask, 0u);
}
}
