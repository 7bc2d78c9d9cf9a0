/*
 * Runs customers through their stay at the bar: arriving on a counter, walking towards the
 * bartender, taking a glass, drinking while being pushed back, and either leaving or reaching the
 * end. Most tests add customers and glasses to the fixture's level, advance it tick by tick and
 * compare positions, frames and flags. A taken glass is linked to its customer by heldGlass on his
 * side and held on its own, and a loss shows in the bartender's flags and the shared game values.
 * The tick counts are exact, so a change of speed, reach or order within a tick upsets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BarFixture.h"
#include "game/Customer.h"

namespace
{
class CustomerTest : public BarFixture
{
protected:
    std::int32_t customerFrame(const Customer& customer) const { return frameIndexOf(customerSet, customer.frame); }
};

struct ArrivalCase
{
    std::int32_t index;
    std::int32_t kind;
    std::int32_t counter;
    float x;
    float y;
    std::int32_t frame;
    std::int32_t stepPhase;
};

class CustomerArrival : public CustomerTest, public ::testing::WithParamInterface<ArrivalCase>
{
};

TEST_P(CustomerArrival, QueuesOnHisCounterOneStepIn)
{
    const ArrivalCase& c = GetParam();
    const Customer customer(values, &customerSet, c.index, c.kind);

    EXPECT_EQ(customer.bar, c.counter);
    EXPECT_EQ(customer.x, c.x);
    EXPECT_EQ(customer.y, c.y);
    EXPECT_EQ(customer.z, -c.y);
    EXPECT_EQ(customerFrame(customer), c.frame) << "second walking cycle";
    EXPECT_EQ(customer.stepPhase, c.stepPhase);
    EXPECT_EQ(customer.kind(), c.kind);
    EXPECT_EQ(customer.heldGlass, nullptr);
    EXPECT_FALSE(customer.reachedEnd);
    EXPECT_GE(customer.strollTicks, 49);
    EXPECT_LE(customer.strollTicks, 118);
}

// The counter is the index modulo 4, and places on one counter are 35 pixels apart: on counter 0
// index 0 starts from 20 and index 32 from 20 + 8 * 35 = 300, before the first half-pixel step.
// Frames come in blocks of five per kind, so kind 3 begins at 15 and its 17 belongs to the second
// cycle.
INSTANTIATE_TEST_SUITE_P(Customers, CustomerArrival,
                         ::testing::Values(ArrivalCase{0, 0, 0, 20.5f, 44, 3, 1},
                                           ArrivalCase{5, 3, 1, 60.5f, 82, 17, 3},
                                           ArrivalCase{10, 4, 2, 95.5f, 126, 23, 3},
                                           ArrivalCase{7, 1, 3, 57.5f, 177, 7, 3},
                                           ArrivalCase{32, 2, 0, 300.5f, 44, 13, 2}));

TEST_F(CustomerTest, StrollsInTheSecondCycleThenWalksInTheFirstHalfAPixelPerTick)
{
    Customer* customer = addCustomer(0, 1);
    // Six ticks of stroll left give six frames from the second cycle (7 and 8 for kind 1), and the
    // next four come from the first (5 and 6). Ten steps of half a pixel lead from 20.5 to 25.5.
    customer->strollTicks = 6;
    std::vector<std::int32_t> frames;
    for (int t = 0; t < 10; ++t)
    {
        tick();
        frames.push_back(customerFrame(*customer));
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{7, 8, 8, 8, 8, 7, 5, 5, 5, 6}));
    EXPECT_EQ(customer->x, 25.5f);
}

TEST_F(CustomerTest, StrollLastsFiftyToOneHundredAndNineteenTicks)
{
    std::int32_t shortest = 1000;
    std::int32_t longest = 0;
    for (std::uint32_t seed = 0; seed < 2000; ++seed)
    {
        values.random.seed(seed * 7919u);
        const Customer customer(values, &customerSet, 0, 0);
        // Arriving one step in has used up one tick of it.
        shortest = std::min(shortest, customer.strollTicks + 1);
        longest = std::max(longest, customer.strollTicks + 1);
    }
    EXPECT_EQ(shortest, 50);
    EXPECT_EQ(longest, 119);
}

struct EndCase
{
    const char* name;
    std::int32_t index;
    int ticksToTheEnd;
};

class CustomerAtTheEnd : public CustomerTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(CustomerAtTheEnd, ReachingTheBartenderCostsALifeOnce)
{
    const EndCase& c = GetParam();
    Customer* customer = addCustomer(c.index, 0);
    // From 20.5 the customer at index 0 gets to 289.5 in 538 ticks and to 290 in 539, which is the
    // end for him. Index 32 starts at 300.5, already past it.
    ticks(c.ticksToTheEnd - 1);
    EXPECT_FALSE(customer->reachedEnd);
    EXPECT_FALSE(bar->lifeLost);

    tick();
    EXPECT_TRUE(customer->reachedEnd);
    EXPECT_TRUE(customer->blinking);
    EXPECT_EQ(customer->blinkOn, 1) << "one draw shown, one hidden";
    EXPECT_EQ(customer->blinkOff, 1);
    EXPECT_TRUE(bar->lifeLost);
    EXPECT_TRUE(bar->freezeRequested);
    EXPECT_TRUE(values.playHalted);
    EXPECT_EQ(effects.takePlayed(), std::vector<int>{229});

    // The customer goes on being ticked after the loss, so this shows that the sound is not
    // repeated.
    ticks(20);
    EXPECT_TRUE(effects.takePlayed().empty());
    EXPECT_FALSE(customer->dead);
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomerAtTheEnd,
                         ::testing::Values(EndCase{"FirstOfLevelOneAfterWalkingTheCounter", 0, 539},
                                           EndCase{"ThirtyThirdStartsPastTheEnd", 32, 1}),
                         [](const auto& info) { return info.param.name; });

struct PushOutCase
{
    const char* name;
    std::uint32_t levelStart;
    std::uint32_t elapsed;
    std::int32_t points;
};

class CustomerPushedOut : public CustomerTest, public ::testing::WithParamInterface<PushOutCase>
{
};

TEST_P(CustomerPushedOut, LeavesWithHisGlassAndScoresTenPlusTheTimeBonus)
{
    const PushOutCase& c = GetParam();
    // The start time is stored as a signed number. The cast keeps the bits, so 0xFFFFF000 becomes
    // -4096 and the unsigned difference to the clock is still the elapsed time.
    values.levelStartTime.set(static_cast<std::int32_t>(c.levelStart));
    clock.now = c.levelStart + c.elapsed;
    values.score->set(1000);
    Customer* customer = addCustomer(0, 0);
    Glass* glass = addGlassAt(0, 23, false);

    // The glass slides 4 pixels from 23 to 19 and the customer steps from 20.5 to 21, within
    // reach. Each following tick pushes him back one pixel: 20 is still on the counter, 19 is off
    // it.
    tick();
    ASSERT_EQ(customer->heldGlass, glass) << "taken at x 21 from x 19";
    tick();
    EXPECT_EQ(customer->ix, 20) << "still on the counter";
    EXPECT_FALSE(customer->dead);

    tick();
    EXPECT_TRUE(customer->dead);
    EXPECT_TRUE(glass->dead);
    EXPECT_FALSE(glass->empty) << "he takes it with him";
    EXPECT_EQ(values.score->get(), 1000 + c.points);
    EXPECT_FALSE(bar->lifeLost);
    EXPECT_TRUE(effects.played().empty());

    tick();
    values.levelRoster.sweepDead();
    EXPECT_EQ(values.levelRoster.count(), 0) << "the level is complete";
}

// The bonus is 54000 divided by the elapsed milliseconds, rounded down: 2000 gives 27, 54000 gives
// 1, 54001 gives 0. In the wrapped case 0x1000 + 3000 = 7096 gives 7. An elapsed time of zero
// counts as 1, so there is no division by zero.
INSTANTIATE_TEST_SUITE_P(Bonus, CustomerPushedOut,
                         ::testing::Values(PushOutCase{"TwoSecondsIn", 1000000, 2000, 27 + 10},
                                           PushOutCase{"FiftyFourSecondsIn", 1000000, 54000, 1 + 10},
                                           PushOutCase{"LaterOnlyTheTen", 1000000, 54001, 10},
                                           PushOutCase{"ClockWrappedSinceTheLevelStart", 0xFFFFF000u, 0x1000u + 3000u,
                                                       7 + 10},
                                           PushOutCase{"NoTimeElapsedCountsAsOneMillisecond", 5000, 0, 54000 + 10}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CustomerTest, DrinksSixtyTicksPushedBackThenSendsTheEmptyBack)
{
    Customer* customer = addCustomer(16, 0);
    ASSERT_EQ(customer->x, 160.5f);
    Glass* glass = addGlassAt(0, 163, false);

    tick();
    ASSERT_EQ(customer->heldGlass, glass);
    EXPECT_TRUE(glass->held);
    EXPECT_EQ(customer->drinkTicks, 60);

    ticks(60);
    EXPECT_EQ(customer->heldGlass, glass) << "still drinking";
    EXPECT_FALSE(glass->visible);
    EXPECT_EQ(glass->x, 159) << "a held glass stays where it was taken";
    EXPECT_EQ(customerFrame(*customer), Customer::drinkFrame);
    EXPECT_EQ(customer->z, 10 - 44) << "a little behind where he stood";
    EXPECT_GE(customer->strollTicks, 50);

    // drinkTicks has run down to 0 in the 60 ticks before, but only this tick finds it at 0 and
    // lets go of the glass. The empty is put 7 pixels in front of him, at 107, and slides 2 pixels
    // a tick from then on.
    tick();
    EXPECT_EQ(customer->heldGlass, nullptr);
    EXPECT_EQ(customer->x, 100) << "pushed back a pixel in each of 61 ticks";
    EXPECT_FALSE(glass->held);
    EXPECT_TRUE(glass->empty);
    EXPECT_EQ(glass->x, 107);
    EXPECT_EQ(glass->y, 66);
    EXPECT_EQ(glass->z, 0);

    tick();
    EXPECT_TRUE(glass->visible);
    EXPECT_EQ(glass->x, 109);
    EXPECT_EQ(glassFrame(*glass), Glass::emptyFrame);
    EXPECT_EQ(customer->x, 100.5f);
    const std::int32_t frame = customerFrame(*customer);
    EXPECT_TRUE(frame == Customer::secondWalkFrame || frame == Customer::secondWalkFrame + 1) << frame;
}

// A second glass served while he drinks slides on towards him; he must not let it slip by.
TEST_F(CustomerTest, TakesAFullGlassInTheTickHeLetsGoOfTheEmpty)
{
    Customer* customer = addCustomer(16, 0);
    Glass* first = addGlassAt(0, 163, false);
    ticks(61);
    ASSERT_EQ(customer->heldGlass, first);
    ASSERT_EQ(customer->drinkTicks, 0);
    // He stands at 101 and is pushed to 100 in the coming tick, while this glass slides from 104
    // to 100, so they meet in the tick that frees his hands.
    Glass* second = addGlassAt(0, 104, false);

    tick();
    EXPECT_EQ(customer->x, 100);
    EXPECT_EQ(second->x, 100);
    EXPECT_TRUE(first->empty);
    EXPECT_FALSE(first->held);
    EXPECT_EQ(customer->heldGlass, second) << "the glass at his x is his as soon as his hands are free";
    EXPECT_TRUE(second->held);
    EXPECT_EQ(customer->drinkTicks, 60);

    tick();
    EXPECT_FALSE(second->visible);
    EXPECT_EQ(second->x, 100) << "held where it was taken instead of sliding on to the far end";
}

// A customer who leaves must not take a glass with his last think: it would stay hidden in the level
// for good, and the level could never be completed.
TEST_F(CustomerTest, ACustomerLeavingTheBarTakesNoFurtherGlass)
{
    Customer* customer = addCustomer(0, 0);
    Glass* first = addGlassAt(0, 23, false);
    ticks(2);
    ASSERT_EQ(customer->heldGlass, first);
    // With the drink cut short, his hands would become free in the same tick that pushes him from
    // 20 to 19 and off the counter. With drinking ticks left he could not take a second glass
    // anyway, and the test would show nothing.
    customer->drinkTicks = 0;
    Glass* second = addGlassAt(0, 23, false);

    tick();
    ASSERT_TRUE(customer->dead);
    EXPECT_EQ(second->ix, 19);
    EXPECT_FALSE(second->held);
    EXPECT_TRUE(first->dead) << "he takes his own glass with him";
}

struct TakeCase
{
    const char* name;
    std::int32_t counter;
    std::int32_t offset;
    bool empty;
    bool held;
    bool taken;
};

class CustomerTakes : public CustomerTest, public ::testing::WithParamInterface<TakeCase>
{
};

TEST_P(CustomerTakes, OnlyAFullFreeGlassWithinThreePixelsOnHisCounter)
{
    const TakeCase& c = GetParam();
    Customer customer(values, &customerSet, 16, 0);
    Glass* glass = new Glass(values, &bartenderSet, c.counter);
    values.glassesOnBar[c.counter].pushFront(glass);
    glass->setXY(static_cast<float>(customer.ix + c.offset), glass->y);
    glass->empty = c.empty;
    glass->held = c.held;

    // Only the customer thinks here, so the glass does not slide first, and the offset counts from
    // the position he had before this call.
    customer.think();

    EXPECT_EQ(customer.heldGlass == glass, c.taken);
    EXPECT_EQ(glass->held, c.held || c.taken);
    EXPECT_EQ(customer.drinkTicks, c.taken ? 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(Glasses, CustomerTakes,
                         ::testing::Values(TakeCase{"SameX", 0, 0, false, false, true},
                                           TakeCase{"ThreeAhead", 0, 3, false, false, true},
                                           TakeCase{"ThreeBehind", 0, -3, false, false, true},
                                           TakeCase{"FourAhead", 0, 4, false, false, false},
                                           TakeCase{"FourBehind", 0, -4, false, false, false},
                                           TakeCase{"Empty", 0, 0, true, false, false},
                                           TakeCase{"HeldBySomeoneElse", 0, 0, false, true, false},
                                           TakeCase{"OtherCounter", 1, 0, false, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CustomerTest, AFullGlassCannotSlipPastAnApproachingCustomer)
{
    for (float start = 200; start < 204; start += 0.5f)
    {
        clearLevelLists(values);
        scene.reset();
        Customer* customer = addCustomer(0, 0);
        customer->setXY(start, customer->y);
        Glass* glass = addGlass(0);
        // They close in by 4.5 pixels a tick, less than the span from -3 to 3 in which he takes a
        // glass, so he cannot miss it between two ticks. The 100 pixels or so between them take
        // about 22 ticks, and 60 ticks of drinking keep the glass in his hand at tick 30.
        ticks(30);
        EXPECT_EQ(customer->heldGlass, glass) << "customer starting at " << start;
    }
}
}
