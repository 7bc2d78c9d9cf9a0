#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

// A fixed-size queue from any number of producers, who take turns among themselves, to one
// consumer that never waits: the audio callback takes what the other threads hand it without a
// lock of any kind.
template <class Item, std::size_t capacity>
class CommandRing
{
public:
    // False when the ring is full; the producer holds its own turn (a mutex among producers).
    bool push(const Item& item)
    {
        const std::size_t tail = written.load(std::memory_order_relaxed);
        if (tail - taken.load(std::memory_order_acquire) == capacity)
            return false;
        slots[tail % capacity] = item;
        written.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The consumer's side.
    std::optional<Item> pop()
    {
        const std::size_t head = taken.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire))
            return std::nullopt;
        Item item = slots[head % capacity];
        taken.store(head + 1, std::memory_order_release);
        return item;
    }

private:
    std::array<Item, capacity> slots{};
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> taken{0};
};
