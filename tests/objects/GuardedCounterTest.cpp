/*
 * Tests a counter that stores its value beside a check number and raises a bool when the two no
 * longer agree. relocate() moves both numbers into cells owned by the test, which can then alter
 * them from outside and see whether the next operation notices. The flag pointer is given before
 * the cells are altered, because a mismatch is reported through it when an operation runs.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/GuardedCounter.h"

namespace
{
// Every counter here reports to the test's own flag, as the game's counters report to the game's.
class GuardedCounterTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the flag starts false every time, but
    // loops within one test have to clear it themselves.
    bool tamperFlag = false;
};

TEST_F(GuardedCounterTest, HoldsPlainValuesThroughSetGetAndAdd)
{
    GuardedCounter counter;
    counter.reportTamperingTo(&tamperFlag);
    EXPECT_EQ(counter.get(), 0);
    counter.set(5);
    counter.add(-6);
    EXPECT_EQ(counter.get(), -1);
    counter.add(1000);
    EXPECT_EQ(counter.get(), 999);
    EXPECT_FALSE(tamperFlag);
}

TEST_F(GuardedCounterTest, AddWrapsInsteadOfOverflowing)
{
    GuardedCounter counter;
    counter.reportTamperingTo(&tamperFlag);
    counter.set(INT32_MAX);
    counter.add(1);
    EXPECT_EQ(counter.get(), INT32_MIN);
    EXPECT_FALSE(tamperFlag);
}

TEST_F(GuardedCounterTest, ValueChangedBehindItsBackRaisesTheTamperFlag)
{
    std::int32_t valueCell = 0;
    std::int32_t checkCell = 0;
    GuardedCounter counter;
    counter.reportTamperingTo(&tamperFlag);
    counter.set(1200);
    counter.relocate(&valueCell, &checkCell);
    ASSERT_FALSE(tamperFlag);

    // Only the value cell changes, so it no longer fits its check. get() raises the flag but still
    // returns the altered number: the counter detects a change and does not undo it.
    valueCell = 999999;
    EXPECT_EQ(counter.get(), 999999);
    EXPECT_TRUE(tamperFlag);
}

TEST_F(GuardedCounterTest, EveryOperationVerifies)
{
    struct Operation
    {
        const char* name;
        void (*run)(GuardedCounter&);
    };
    // set() is included because it could overwrite both cells without looking at them, which would
    // hide an earlier change.
    const Operation operations[] = {
        {"get", [](GuardedCounter& c) { c.get(); }},
        {"set", [](GuardedCounter& c) { c.set(3); }},
        {"add", [](GuardedCounter& c) { c.add(3); }},
    };
    for (const Operation& operation : operations)
    {
        std::int32_t valueCell = 0;
        std::int32_t checkCell = 0;
        GuardedCounter counter;
        counter.reportTamperingTo(&tamperFlag);
        counter.relocate(&valueCell, &checkCell);
        // Relocation has just written a matching pair, so shifting the check by one is enough to
        // break it while the value stays 0.
        checkCell += 1;
        tamperFlag = false;
        operation.run(counter);
        EXPECT_TRUE(tamperFlag) << operation.name;
    }
}

TEST_F(GuardedCounterTest, RelocationCarriesTheValueIntoTheCallersCells)
{
    GuardedCounter counter;
    counter.reportTamperingTo(&tamperFlag);
    counter.set(42);
    // The 7s are leftovers that relocation must overwrite; reading them as the counter's state
    // would lose the 42.
    std::int32_t valueCell = 7;
    std::int32_t checkCell = 7;
    counter.relocate(&valueCell, &checkCell);
    EXPECT_EQ(counter.get(), 42);
    EXPECT_EQ(valueCell, 42);
    EXPECT_EQ(checkCell, GuardedCounter::checkFor(42));

    counter.add(8);
    EXPECT_EQ(valueCell, 50);
    EXPECT_EQ(checkCell, GuardedCounter::checkFor(50));
    EXPECT_FALSE(tamperFlag);
}

TEST_F(GuardedCounterTest, ClearedOrDuplicatedCellsDoNotPassAsGenuine)
{
    struct Forgery
    {
        std::int32_t value;
        std::int32_t check;
    };
    // These pairs would pass if the check were a plain copy of the value, so checkFor() must not
    // map 0, 77 or -1 to itself.
    const Forgery forgeries[] = {{0, 0}, {77, 77}, {-1, -1}};
    for (const Forgery& forgery : forgeries)
    {
        std::int32_t valueCell = 0;
        std::int32_t checkCell = 0;
        GuardedCounter counter;
        counter.reportTamperingTo(&tamperFlag);
        counter.set(500);
        counter.relocate(&valueCell, &checkCell);
        valueCell = forgery.value;
        checkCell = forgery.check;
        tamperFlag = false;
        counter.get();
        EXPECT_TRUE(tamperFlag) << forgery.value << "/" << forgery.check;
    }
}

TEST_F(GuardedCounterTest, EachCounterRaisesOnlyTheFlagItWasGiven)
{
    std::int32_t valueCells[3] = {};
    std::int32_t checkCells[3] = {};
    bool otherGameFlag = false;
    GuardedCounter mine;
    GuardedCounter theirs;
    // This counter is given no flag, so its mismatch has nowhere to go: get() must still return 6
    // and leave both flags of the others alone.
    GuardedCounter unreported;
    mine.reportTamperingTo(&tamperFlag);
    theirs.reportTamperingTo(&otherGameFlag);
    mine.relocate(&valueCells[0], &checkCells[0]);
    theirs.relocate(&valueCells[1], &checkCells[1]);
    unreported.relocate(&valueCells[2], &checkCells[2]);

    valueCells[0] = 5;
    valueCells[2] = 6;
    EXPECT_EQ(mine.get(), 5);
    EXPECT_EQ(theirs.get(), 0);
    EXPECT_EQ(unreported.get(), 6);
    EXPECT_TRUE(tamperFlag);
    EXPECT_FALSE(otherGameFlag);
}
}
