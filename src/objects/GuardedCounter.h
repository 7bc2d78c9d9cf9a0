#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// A game object holding one integer (a score, a time) together with a check copy. Every operation
// verifies the pair, so a value poked into memory by another program is noticed and reported
// by raising the tamper flag of the game the counter belongs to (a submitted score carries that
// flag, and a new game clears it). Callers pass and receive plain values.
class GuardedCounter : public GameObject
{
public:
    GuardedCounter();

    // The flag raised when an alteration is found; a counter given none only keeps its value.
    void reportTamperingTo(bool* flag) { tamperFlag = flag; }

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
    bool* tamperFlag = nullptr;
};
