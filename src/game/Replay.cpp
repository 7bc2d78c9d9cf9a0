/*
 * Packs tick samples into single numbers and stores equal neighbours as one run, so long stretches
 * of unchanged input stay small.
 */
#include "game/Replay.h"

std::uint32_t TickSample::packed() const
{
    std::uint32_t value = keys & 0x3Fu;
    value |= keyboardRead ? 0x40u : 0u;
    value |= musicOn ? 0x80u : 0u;
    value |= effectsOn ? 0x100u : 0u;
    // Draws above 15 are stored as 15: 20 draws become 15 << 9, which keeps the value within
    // packedLimit.
    value |= (draws < drawLimit ? draws : drawLimit) << 9;
    return value;
}

TickSample TickSample::unpack(std::uint32_t value)
{
    TickSample sample;
    sample.keys = static_cast<std::uint8_t>(value & 0x3Fu);
    sample.keyboardRead = (value & 0x40u) != 0;
    sample.musicOn = (value & 0x80u) != 0;
    sample.effectsOn = (value & 0x100u) != 0;
    sample.draws = (value >> 9) & drawLimit;
    return sample;
}

void Replay::appendTick(const TickSample& sample)
{
    const std::uint32_t value = sample.packed();
    // A full count starts a new run instead of wrapping to 0.
    if (!ticks.empty() && ticks.back().sample == value && ticks.back().count != 0xFFFFFFFFu)
        ticks.back().count += 1;
    else
        ticks.push_back({value, 1});
}

std::uint32_t Replay::tickCount() const
{
    std::uint64_t total = 0;
    for (const TickRun& run : ticks)
        total += run.count;
    return static_cast<std::uint32_t>(total);
}
