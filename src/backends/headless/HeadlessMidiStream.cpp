#include "backends/headless/HeadlessMidiStream.h"

#include <utility>

bool HeadlessMidiStream::open(MidiStreamListener& newListener)
{
    std::lock_guard lock(mutex);
    log.push_back(Record{Call::Open, {}, 0});
    if (openRefused)
    {
        return false;
    }
    listener = &newListener;
    opened = true;
    running = false;
    tempo = 500000;
    return true;
}

bool HeadlessMidiStream::setTimeDivision(std::uint16_t ticksPerQuarterNote)
{
    std::lock_guard lock(mutex);
    log.push_back(Record{Call::SetTimeDivision, {}, ticksPerQuarterNote});
    if (timeDivisionRefused)
    {
        return false;
    }
    ticksPerQuarter = ticksPerQuarterNote;
    return true;
}

void HeadlessMidiStream::queue(const MidiStreamBuffer& buffer)
{
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex);
        hook = queueHook;
    }
    if (hook)
    {
        hook();
    }
    std::lock_guard lock(mutex);
    log.push_back(Record{Call::Queue, buffer, 0});
    if (opened)
    {
        pending.push_back(buffer);
    }
}

void HeadlessMidiStream::restart()
{
    std::lock_guard lock(mutex);
    log.push_back(Record{Call::Restart, {}, 0});
    running = opened;
}

void HeadlessMidiStream::stop()
{
    std::vector<MidiStreamListener*> toTell;
    {
        std::lock_guard lock(mutex);
        log.push_back(Record{Call::Stop, {}, 0});
        running = false;
        while (!pending.empty())
        {
            toTell.push_back(finishHeadBuffer());
        }
    }
    for (MidiStreamListener* told : toTell)
    {
        notify(told);
    }
}

void HeadlessMidiStream::close()
{
    std::lock_guard lock(mutex);
    log.push_back(Record{Call::Close, {}, 0});
    opened = false;
    running = false;
    listener = nullptr;
    pending.clear();
    nextEvent = 0;
    scaledBudget = 0;
}

void HeadlessMidiStream::refuseOpen(bool refuse)
{
    std::lock_guard lock(mutex);
    openRefused = refuse;
}

void HeadlessMidiStream::refuseTimeDivision(bool refuse)
{
    std::lock_guard lock(mutex);
    timeDivisionRefused = refuse;
}

void HeadlessMidiStream::onQueue(std::function<void()> hook)
{
    std::lock_guard lock(mutex);
    queueHook = std::move(hook);
}

void HeadlessMidiStream::advance(std::uint32_t milliseconds)
{
    std::unique_lock lock(mutex);
    if (!running)
    {
        return;
    }
    scaledBudget += std::uint64_t{milliseconds} * 1000 * ticksPerQuarter;
    // A MIDI cable carries about a thousand short messages a second: a song denser than that
    // falls behind, as on a real device, instead of holding up the caller. Buffer hand-overs
    // count as steps too, so that buffers which take no time cannot keep the loop going.
    const std::uint64_t stepLimit = 64 + std::uint64_t{milliseconds} * 4;
    for (std::uint64_t steps = 0; running && !pending.empty() && steps < stepLimit; ++steps)
    {
        const MidiStreamBuffer& head = pending.front();
        if (nextEvent == head.eventCount)
        {
            MidiStreamListener* told = finishHeadBuffer();
            lock.unlock();
            notify(told);
            lock.lock();
            continue;
        }
        const StreamEvent& event = head.events[nextEvent];
        const std::uint64_t cost = std::uint64_t{event.deltaTime} * tempo;
        if (cost > scaledBudget)
        {
            return;
        }
        scaledBudget -= cost;
        if ((event.event & 0xFF000000) == streamTempoFlag)
        {
            tempo = event.event & 0x00FFFFFF;
        }
        lastEvent = event.event;
        ++played;
        ++nextEvent;
    }
    if (pending.empty())
    {
        // Nothing queued: the device idles, and the time is not owed to a later buffer.
        scaledBudget = 0;
    }
}

bool HeadlessMidiStream::finishBuffer()
{
    MidiStreamListener* told = nullptr;
    {
        std::lock_guard lock(mutex);
        if (pending.empty())
        {
            return false;
        }
        told = finishHeadBuffer();
    }
    notify(told);
    return true;
}

std::vector<HeadlessMidiStream::Record> HeadlessMidiStream::calls() const
{
    std::lock_guard lock(mutex);
    return log;
}

std::size_t HeadlessMidiStream::queuedBuffers() const
{
    std::lock_guard lock(mutex);
    return pending.size();
}

bool HeadlessMidiStream::isOpen() const
{
    std::lock_guard lock(mutex);
    return opened;
}

std::uint64_t HeadlessMidiStream::eventsPlayed() const
{
    std::lock_guard lock(mutex);
    return played;
}

std::uint32_t HeadlessMidiStream::lastEventPlayed() const
{
    std::lock_guard lock(mutex);
    return lastEvent;
}

std::uint32_t HeadlessMidiStream::microsecondsPerQuarterNote() const
{
    std::lock_guard lock(mutex);
    return tempo;
}

MidiStreamListener* HeadlessMidiStream::finishHeadBuffer()
{
    pending.pop_front();
    nextEvent = 0;
    return listener;
}

void HeadlessMidiStream::notify(MidiStreamListener* told)
{
    if (told != nullptr)
    {
        told->bufferDone();
    }
}
