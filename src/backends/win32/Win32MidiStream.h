#pragma once

#include <list>

#include <windows.h>
#include <mmsystem.h>

#include "platform/MidiStream.h"

// The MIDI stream on the MIDI mapper. The system reports a finished buffer through a callback in
// which the multimedia functions must not be called (they can deadlock there), so the callback
// only notes the buffer and wakes a small worker thread; the worker gives the buffer back to the
// system and tells the listener, which may queue the next buffer from there.
class Win32MidiStream : public MidiStream
{
public:
    Win32MidiStream();
    ~Win32MidiStream() override;
    Win32MidiStream(const Win32MidiStream&) = delete;
    Win32MidiStream& operator=(const Win32MidiStream&) = delete;

    bool open(MidiStreamListener& listener) override;
    bool setTimeDivision(std::uint16_t ticksPerQuarterNote) override;
    void queue(const MidiStreamBuffer& buffer) override;
    void restart() override;
    void stop() override;
    void close() override;

private:
    struct QueuedBuffer
    {
        MIDIHDR header{};
        bool done = false;
    };

    static void CALLBACK callback(HMIDIOUT device, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                  DWORD_PTR parameter2);
    static DWORD WINAPI workerMain(void* stream);
    void work();
    // Unprepares and forgets the buffers the system has handed back; returns how many.
    std::size_t collectDone();
    void stopWorker();

    HMIDISTRM stream = nullptr;
    MidiStreamListener* listener = nullptr;
    // Guards queued and quitting against the callback; held only for list operations.
    CRITICAL_SECTION lock;
    HANDLE wake = nullptr;
    HANDLE worker = nullptr;
    bool quitting = false;
    std::list<QueuedBuffer> queued;
};
