#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// Set when a guarded counter finds its value changed behind its back; a submitted score carries it,
// and a new game clears it.
extern bool tamperFlag;

// A game object holding one integer (a score, a time) together with a check copy. Every operation
// verifies the pair, so a value poked into memory by another program is noticed and reported
// through tamperFlag. Callers pass and receive plain values.
class GuardedCounter : public GameObject
{
public:
    GuardedCounter();

    void set(std::int32_t value);
    std::int32_t get() const;
    void add(std::int32_t delta);
    // Moves the storage to two cells owned by the caller, carrying the current value over. The cells
    // must outlive the counter's use of them.
    void relocate(std::int32_t* valueCell, std::int32_t* checkCell);

    // The check copy stored beside value.
    static std::int32_t checkFor(std::int32_t value);

private:
    std::int32_t verified() const;
    void store(std::int32_t value);

    std::int32_t ownValue = 0;
    std::int32_t ownCheck;
    std::int32_t* valueCell = &ownValue;
    std::int32_t* checkCell = &ownCheck;
};
