#include <gtest/gtest.h>

#include "BarFixture.h"
#include "game/Customer.h"

namespace
{
// One glass from the tap to the customer and back, with the test doing what the game does each
// tick: turning the bartender's serve request into a glass and sweeping finished objects out of
// the level.
class ServedGlassTest : public BarFixture
{
protected:
    void playTick()
    {
        tick();
        values.levelRoster.sweepDead();
        if (bar->serveRequested)
        {
            bar->serveRequested = false;
            served = addGlass(bar->serveBar);
        }
        for (ObjectList& glasses : values.glassesOnBar)
        {
            glasses.sweepDead();
        }
    }

    Glass* served = nullptr;
};

TEST_F(ServedGlassTest, GoesOutFullComesBackEmptyAndIsCaught)
{
    // The third customer of counter 0, far enough along not to be pushed out while he drinks.
    auto* customer = addCustomer(8, 0);
    keys.tap(VirtualKey::space);
    playTick();
    playTick();
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(served->bar, 0);

    int taken = 0;
    for (int t = 3; t < 200 && taken == 0; ++t)
    {
        playTick();
        if (customer->heldGlass == served)
        {
            taken = t;
        }
    }
    ASSERT_NE(taken, 0) << "the customer takes the glass";
    const float takenAt = customer->x;

    float releasedAt = 0;
    int caught = 0;
    for (int t = taken + 1; t < taken + 300 && caught == 0; ++t)
    {
        playTick();
        if (releasedAt == 0 && customer->heldGlass == nullptr)
        {
            releasedAt = customer->x;
        }
        if (values.levelRoster.count() == 1)
        {
            caught = t;
        }
    }
    ASSERT_NE(caught, 0) << "the empty is caught and leaves the level";
    EXPECT_EQ(values.levelRoster.first(), customer);
    EXPECT_EQ(values.glassesOnBar[0].count(), 0);
    EXPECT_FALSE(bar->lifeLost);
    EXPECT_FALSE(customer->dead);
    EXPECT_EQ(releasedAt, takenAt - 61) << "pushed back a pixel a tick while he drank";
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{230});
}
}
