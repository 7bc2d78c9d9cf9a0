#include "objects/GuardedCounter.h"

namespace
{
// The check copy is the value's complement scrambled with a constant, so that neither a cleared
// memory block nor the same value written into both cells passes as genuine.
constexpr std::uint32_t checkScramble = 0x5A3C96E1u;
}

GuardedCounter::GuardedCounter() : ownCheck(checkFor(0)) {}

std::int32_t GuardedCounter::checkFor(std::int32_t value)
{
    return static_cast<std::int32_t>(~static_cast<std::uint32_t>(value) ^ checkScramble);
}

std::int32_t GuardedCounter::verified() const
{
    const std::int32_t value = *valueCell;
    if (*checkCell != checkFor(value) && tamperFlag != nullptr)
        *tamperFlag = true;
    return value;
}

void GuardedCounter::store(std::int32_t value)
{
    *valueCell = value;
    *checkCell = checkFor(value);
}

void GuardedCounter::set(std::int32_t value)
{
    verified();
    store(value);
}

std::int32_t GuardedCounter::get() const
{
    return verified();
}

void GuardedCounter::add(std::int32_t delta)
{
    const std::uint32_t sum = static_cast<std::uint32_t>(verified()) + static_cast<std::uint32_t>(delta);
    store(static_cast<std::int32_t>(sum));
}

void GuardedCounter::relocate(std::int32_t* newValueCell, std::int32_t* newCheckCell)
{
    const std::int32_t value = verified();
    valueCell = newValueCell;
    checkCell = newCheckCell;
    store(value);
}
