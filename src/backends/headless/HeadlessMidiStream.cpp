/*
 * Simulates a MIDI device on a clock moved by hand. Queued buffers go to the timing, and advance
 * or finishBuffer takes them off again and tells the listener. One mutex guards the state and the
 * log, but the listener and the queue hook are called with it released, because they may call back
 * into the stream and the mutex is not recursive.
 */
#include "backends/headless/HeadlessMidiStream.h"

#include <utility>

bool HeadlessMidiStream::open(MidiStreamListener& newListener)
{
    std::lock_guard lock(mutex);
    // Logged before the refusal is checked, so refused calls show up in the record too.
    log.push_back(Record{Call::Open, {}, 0});
    if (openRefused)
    {
        return false;
    }
    listener = &newListener;
    opened = true;
    // An opened stream does not play yet: restart must be called before advance has any effect.
    running = false;
    timing.reset();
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
    timing.setTimeDivision(ticksPerQuarterNote);
    return true;
}

void HeadlessMidiStream::queue(const MidiStreamBuffer& buffer)
{
    // Copied under the lock and run without it, so the hook may use the stream or even replace
    // itself.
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
    // On a closed stream the call is logged but the buffer is not kept.
    if (opened)
    {
        timing.queue(buffer);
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
    // One entry for each dropped buffer. The queue is emptied before anyone is told, so a buffer
    // the listener queues in reply is not dropped by this same stop.
    std::vector<MidiStreamListener*> toTell;
    {
        std::lock_guard lock(mutex);
        log.push_back(Record{Call::Stop, {}, 0});
        running = false;
        while (timing.dropHead())
        {
            toTell.push_back(listener);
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
    // Buffers still queued are discarded without telling the listener, unlike in stop.
    timing.reset();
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
        // Time that passes while the stream is not running is not added to the timing.
        return;
    }
    timing.addTime(milliseconds);
    // A MIDI cable carries about a thousand short messages a second: a song denser than that
    // falls behind, as on a real device, instead of holding up the caller. Buffer hand-overs
    // count as steps too, so that buffers which take no time cannot keep the loop going.
    const std::uint64_t stepLimit = 64 + std::uint64_t{milliseconds} * 4;
    // For 10 ms the limit is 64 + 40 = 104 steps. The running flag is tested again each turn
    // because the listener may have stopped or closed the stream while the lock was released.
    for (std::uint64_t steps = 0; running && steps < stepLimit; ++steps)
    {
        const MidiStreamTiming::Step step = timing.step(recorder);
        if (step == MidiStreamTiming::Step::BufferDone)
        {
            // Read while the lock is held, since close may clear the member once it is released.
            MidiStreamListener* told = listener;
            lock.unlock();
            notify(told);
            lock.lock();
            continue;
        }
        if (step == MidiStreamTiming::Step::Waiting)
        {
            return;
        }
        if (step == MidiStreamTiming::Step::Idle)
        {
            break;
        }
    }
    // Also reached at the step limit; with buffers still queued the unplayed time is kept, and the
    // next advance goes on from there.
    if (timing.queuedBuffers() == 0)
    {
        // Nothing queued: the device idles, and the time is not owed to a later buffer.
        timing.forgetTime();
    }
}

bool HeadlessMidiStream::finishBuffer()
{
    MidiStreamListener* told = nullptr;
    {
        std::lock_guard lock(mutex);
        // Does not ask whether the stream is running, so a buffer can be finished without any time
        // passing.
        if (!timing.dropHead())
        {
            return false;
        }
        told = listener;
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
    return timing.queuedBuffers();
}

bool HeadlessMidiStream::isOpen() const
{
    std::lock_guard lock(mutex);
    return opened;
}

std::uint64_t HeadlessMidiStream::eventsPlayed() const
{
    std::lock_guard lock(mutex);
    return recorder.played;
}

std::uint32_t HeadlessMidiStream::lastEventPlayed() const
{
    std::lock_guard lock(mutex);
    return recorder.lastEvent;
}

std::uint32_t HeadlessMidiStream::microsecondsPerQuarterNote() const
{
    std::lock_guard lock(mutex);
    return timing.microsecondsPerQuarterNote();
}

void HeadlessMidiStream::notify(MidiStreamListener* told)
{
    if (told != nullptr)
    {
        told->bufferDone();
    }
}
