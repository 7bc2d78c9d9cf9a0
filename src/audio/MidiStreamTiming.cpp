/*
 * Playing works like spending: addTime fills a budget, and step takes from it the cost of the next
 * event's delta, sending nothing until the budget covers it. What is left over carries into the
 * next event, so rounding up a wait does not accumulate. The budget and the costs stop at the
 * largest 64-bit value instead of wrapping to a small one.
 */
#include "audio/MidiStreamTiming.h"

#include <limits>

#include "platform/StreamEvent.h"

namespace
{
constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t multiplySaturating(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > saturated / a)
        return saturated;
    return a * b;
}
}

MidiStreamTiming::MidiStreamTiming(std::uint32_t unitsPerSecond) : unitsPerSecond(unitsPerSecond) {}

void MidiStreamTiming::reset()
{
    pending.clear();
    nextEvent = 0;
    budget = 0;
    tempo = defaultTempo;
}

void MidiStreamTiming::setTimeDivision(std::uint16_t ticksPerQuarterNote)
{
    ticksPerQuarter = ticksPerQuarterNote;
}

void MidiStreamTiming::queue(const MidiStreamBuffer& buffer)
{
    pending.push_back(buffer);
}

bool MidiStreamTiming::dropHead()
{
    if (pending.empty())
        return false;
    pending.pop_front();
    nextEvent = 0;
    return true;
}

void MidiStreamTiming::addTime(std::uint64_t units)
{
    const std::uint64_t added = multiplySaturating(multiplySaturating(units, 1000000), ticksPerQuarter);
    budget = added > saturated - budget ? saturated : budget + added;
}

std::uint64_t MidiStreamTiming::costOf(const StreamEvent& event) const
{
    return multiplySaturating(multiplySaturating(event.deltaTime, tempo), unitsPerSecond);
}

MidiStreamTiming::Step MidiStreamTiming::step(MidiEventOutput& output)
{
    if (pending.empty())
        return Step::Idle;
    const MidiStreamBuffer& head = pending.front();
    if (nextEvent >= head.eventCount)
    {
        dropHead();
        return Step::BufferDone;
    }
    const StreamEvent& event = head.events[nextEvent];
    const std::uint64_t cost = costOf(event);
    if (cost > budget)
        return Step::Waiting;
    budget -= cost;
    // The event's own delta was paid at the old tempo; the new one counts from the next event.
    if ((event.event & 0xFF000000) == streamTempoFlag)
        tempo = event.event & 0x00FFFFFF;
    ++nextEvent;
    output.send(event.event);
    return Step::Played;
}

std::optional<std::uint64_t> MidiStreamTiming::unitsUntilNextStep() const
{
    if (pending.empty())
        return std::nullopt;
    const MidiStreamBuffer& head = pending.front();
    if (nextEvent >= head.eventCount)
        return 0;
    const std::uint64_t cost = costOf(head.events[nextEvent]);
    if (cost <= budget)
        return 0;
    // Whole units of time that cover what is missing, rounded up.
    const std::uint64_t unit = std::uint64_t{1000000} * ticksPerQuarter;
    // With a time division of 0 added time is worth nothing, so no wait would be long enough.
    if (unit == 0)
        return std::nullopt;
    const std::uint64_t missing = cost - budget;
    // At 96 ticks per quarter, 1000 units per second and tempo 500000, one tick costs 500000000
    // and a unit is worth 96000000, so an empty budget needs 6 units.
    return missing / unit + (missing % unit != 0 ? 1 : 0);
}
