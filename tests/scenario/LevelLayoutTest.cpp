/*
 * Checks how a level's customers are laid out by setting a level number directly and calling
 * startLevel, with no play in between. Each test first runs one tick, so that start-up is over,
 * then reads the customers back from the scenario. The number of customers equals the level in the
 * levels counted here.
 */
#include <gtest/gtest.h>

#include "Scenario.h"

TEST(LevelLayout, DealsTheLevelsCustomersOverTheCountersFromTheTop)
{
    Scenario scenario;
    scenario.runTo(1);
    struct Case
    {
        std::int32_t level;
        std::vector<std::int32_t> perCounter;
    };
    // Customer i goes to counter i % 4: in level 5, customers 0 and 4 share counter 0, and
    // customers 1 to 3 take one counter each.
    const Case cases[] = {{1, {1, 0, 0, 0}}, {5, {2, 1, 1, 1}}, {20, {5, 5, 5, 5}}};
    for (const Case& c : cases)
    {
        scenario.game().level().set(c.level);
        scenario.game().startLevel();
        std::vector<std::int32_t> perCounter(4, 0);
        for (Customer* customer : scenario.customers())
            ++perCounter.at(customer->bar);
        EXPECT_EQ(perCounter, c.perCounter) << "level " << c.level;
    }
    // The second customer of counter 0 queues 35 pixels behind the first.
    scenario.game().level().set(5);
    scenario.game().startLevel();
    EXPECT_FLOAT_EQ(scenario.customers()[4]->x - scenario.customers()[0]->x, 35);
}

TEST(LevelLayout, LevelsNineAndFifteenBringTheFifthKindOfCustomer)
{
    Scenario scenario;
    scenario.runTo(1);
    for (std::int32_t level : {9, 15})
    {
        scenario.game().level().set(level);
        scenario.game().startLevel();
        std::vector<Customer*> customers = scenario.customers();
        ASSERT_EQ(customers.size(), static_cast<std::size_t>(level));
        for (std::size_t i = 0; i < customers.size(); ++i)
        {
            // Every third customer keeps a kind from 0 to 3 and the others are kind 4: customer 6
            // gets 6 % 4 = 2, customer 7 gets 4.
            std::int32_t expected = i % 3 == 0 ? static_cast<std::int32_t>(i % 4) : 4;
            EXPECT_EQ(customers[i]->kind(), expected) << "level " << level << " customer " << i;
        }
    }
    for (std::int32_t level : {8, 10, 30})
    {
        scenario.game().level().set(level);
        scenario.game().startLevel();
        for (Customer* customer : scenario.customers())
            EXPECT_LT(customer->kind(), 4) << "level " << level;
    }
}

TEST(LevelLayout, NoLevelIsLaidOutWithoutALifeLeft)
{
    Scenario scenario;
    scenario.runTo(1);
    scenario.game().level().set(3);
    scenario.game().lives().set(0);
    scenario.game().startLevel();
    EXPECT_EQ(scenario.customers().size(), 1u) << "the level laid out at start-up stays";
}
