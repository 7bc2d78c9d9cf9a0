/*
 * Checks a fixed-size queue whose push returns false when it is full and whose pop returns an
 * empty optional when it holds nothing. The first test takes one thread through the empty, full
 * and wrapped states; the second runs producer threads against the test's own thread as consumer.
 * The producers share a mutex, so one push runs at a time, while pop runs beside them without it.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "backends/linux/desktop/CommandRing.h"

namespace
{
TEST(CommandRing, KeepsTheOrderRefusesWhenFullAndWrapsAround)
{
    CommandRing<int, 4> ring;
    EXPECT_FALSE(ring.pop());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(ring.push(i));
    EXPECT_FALSE(ring.push(5)) << "a full ring refuses";
    EXPECT_EQ(ring.pop(), 1);
    EXPECT_TRUE(ring.push(5)) << "a slot taken is free again";
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(ring.pop(), i);
    EXPECT_FALSE(ring.pop());

    // Many times round the slots, with the ring never quite empty.
    ASSERT_TRUE(ring.push(0));
    // Pushing i before popping i - 1 keeps one or two items in the ring, so after the loop only
    // 999 is left.
    for (int i = 1; i < 1000; ++i)
    {
        ASSERT_TRUE(ring.push(i));
        ASSERT_EQ(ring.pop(), i - 1);
    }
    EXPECT_EQ(ring.pop(), 999);
    EXPECT_FALSE(ring.pop());
}

// Producers on several threads, taking turns, and a consumer that never locks: every item
// arrives once, whole, and each producer's items in the order it pushed them.
TEST(CommandRing, ItemsFromSeveralProducersArriveOnceEachWholeAndInOrder)
{
    struct Item
    {
        int producer;
        int sequence;
        // Computed from the other two fields, so an item mixed from two pushes shows: producer 2
        // with sequence 5 must carry 2000011.
        long check;
    };
    constexpr int producers = 4;
    constexpr int itemsEach = 20000;
    CommandRing<Item, 16> ring;
    std::mutex turn;

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back([&, p] {
            for (int sequence = 0; sequence < itemsEach;)
            {
                bool pushed = false;
                {
                    std::lock_guard lock(turn);
                    pushed = ring.push(Item{p, sequence, p * 1000003L + sequence});
                }
                // A refused item is tried again under the same number, so a full ring leaves no
                // gap in the sequence.
                if (pushed)
                    ++sequence;
                else
                    std::this_thread::yield();
            }
        });
    }

    std::vector<int> next(producers, 0);
    int received = 0;
    int torn = 0;
    int outOfOrder = 0;
    while (received < producers * itemsEach)
    {
        const std::optional<Item> item = ring.pop();
        if (!item)
        {
            std::this_thread::yield();
            continue;
        }
        ++received;
        if (item->producer < 0 || item->producer >= producers ||
            item->check != item->producer * 1000003L + item->sequence)
        {
            ++torn;
            // Skipped before its producer, possibly out of range, can index next.
            continue;
        }
        if (item->sequence != next[item->producer])
            ++outOfOrder;
        next[item->producer] = item->sequence + 1;
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_FALSE(ring.pop()) << "nothing arrives twice";
}
}
