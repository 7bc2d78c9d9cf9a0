/*
 * Plays buffers of MIDI events on a system stream and reports each finished one to a listener.
 * queue() hands a buffer over, the system's callback marks it done and signals wake, and the
 * worker thread collects the marked entries and calls the listener. The list of queued buffers is
 * shared by these threads under lock. close() undoes open() and may be called on a stream that is
 * not open.
 */
#include "backends/win32/Win32MidiStream.h"

#include <iterator>

namespace
{
// How long closing waits for the system to hand back the buffers a stop returned.
constexpr DWORD handBackMs = 2000;
}

Win32MidiStream::Win32MidiStream()
{
    InitializeCriticalSection(&lock);
}

Win32MidiStream::~Win32MidiStream()
{
    close();
    DeleteCriticalSection(&lock);
}

// Opening an open stream succeeds and keeps the first listener.
bool Win32MidiStream::open(MidiStreamListener& streamListener)
{
    if (stream)
        return true;
    UINT device = MIDI_MAPPER;
    HMIDISTRM opened = nullptr;
    if (midiStreamOpen(&opened, &device, 1, reinterpret_cast<DWORD_PTR>(&Win32MidiStream::callback),
                       reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return false;
    listener = &streamListener;
    quitting = false;
    // An auto-reset event: several signals before the worker wakes count as one, which is why the
    // worker collects all finished buffers at each wake.
    wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    worker = wake ? CreateThread(nullptr, 0, &Win32MidiStream::workerMain, this, 0, nullptr) : nullptr;
    if (worker == nullptr)
    {
        if (wake)
            CloseHandle(wake);
        wake = nullptr;
        midiStreamClose(opened);
        return false;
    }
    stream = opened;
    return true;
}

bool Win32MidiStream::setTimeDivision(std::uint16_t ticksPerQuarterNote)
{
    if (!stream)
        return false;
    MIDIPROPTIMEDIV property{};
    property.cbStruct = sizeof property;
    property.dwTimeDiv = ticksPerQuarterNote;
    return midiStreamProperty(stream, reinterpret_cast<LPBYTE>(&property), MIDIPROP_SET | MIDIPROP_TIMEDIV) ==
           MMSYSERR_NOERROR;
}

// The events stay where the listener keeps them; each queue call gets a header of its own, so the
// same events may be queued again while an earlier header for them is still playing.
void Win32MidiStream::queue(const MidiStreamBuffer& buffer)
{
    if (!stream || buffer.eventCount == 0)
        return;
    EnterCriticalSection(&lock);
    // List entries keep their address while others come and go, so the pointer stored in dwUser
    // stays valid until the callback uses it.
    QueuedBuffer& entry = queued.emplace_back();
    LeaveCriticalSection(&lock);
    MIDIHDR& header = entry.header;
    header.lpData = reinterpret_cast<LPSTR>(const_cast<StreamEvent*>(buffer.events));
    header.dwBufferLength = header.dwBytesRecorded = buffer.eventCount * sizeof(StreamEvent);
    header.dwUser = reinterpret_cast<DWORD_PTR>(&entry);
    HMIDIOUT device = reinterpret_cast<HMIDIOUT>(stream);
    const bool handed = midiOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR &&
                        midiStreamOut(stream, &header, sizeof header) == MMSYSERR_NOERROR;
    if (!handed)
    {
        // A refused buffer will get no callback, so its entry is taken out here; otherwise close()
        // would wait for it until its time-out.
        midiOutUnprepareHeader(device, &header, sizeof header);
        EnterCriticalSection(&lock);
        for (auto it = queued.begin(); it != queued.end(); ++it)
        {
            if (&*it == &entry)
            {
                queued.erase(it);
                break;
            }
        }
        LeaveCriticalSection(&lock);
    }
}

void Win32MidiStream::restart()
{
    if (stream)
        midiStreamRestart(stream);
}

void Win32MidiStream::stop()
{
    if (stream)
        midiStreamStop(stream);
}

void Win32MidiStream::close()
{
    if (!stream)
        return;
    midiStreamStop(stream);
    // A header may be unprepared only once the system has handed it back.
    const DWORD start = GetTickCount();
    for (;;)
    {
        EnterCriticalSection(&lock);
        const bool empty = queued.empty();
        LeaveCriticalSection(&lock);
        // Unsigned subtraction stays right when the tick count wraps: from 4294967290 to 10 gives
        // 16 ms.
        if (empty || GetTickCount() - start > handBackMs)
            break;
        SetEvent(wake);
        Sleep(1);
    }
    // The worker has to end before the stream is closed, since it uses the stream to unprepare
    // headers. The collection that follows takes up what was handed back after its last pass,
    // without telling the listener.
    stopWorker();
    collectDone();
    midiStreamClose(stream);
    stream = nullptr;
    listener = nullptr;
    EnterCriticalSection(&lock);
    queued.clear();
    LeaveCriticalSection(&lock);
}

// Waits for the worker to end, so it must not be reached from the listener's bufferDone(), which
// runs on that thread.
void Win32MidiStream::stopWorker()
{
    EnterCriticalSection(&lock);
    quitting = true;
    LeaveCriticalSection(&lock);
    SetEvent(wake);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    CloseHandle(wake);
    worker = nullptr;
    wake = nullptr;
}

// Runs on the system's MIDI thread: only a critical section and SetEvent are allowed here.
void CALLBACK Win32MidiStream::callback(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR parameter1, DWORD_PTR)
{
    if (message != MOM_DONE)
        return;
    auto* self = reinterpret_cast<Win32MidiStream*>(instance);
    auto* header = reinterpret_cast<MIDIHDR*>(parameter1);
    EnterCriticalSection(&self->lock);
    reinterpret_cast<QueuedBuffer*>(header->dwUser)->done = true;
    LeaveCriticalSection(&self->lock);
    SetEvent(self->wake);
}

DWORD WINAPI Win32MidiStream::workerMain(void* stream)
{
    static_cast<Win32MidiStream*>(stream)->work();
    return 0;
}

void Win32MidiStream::work()
{
    for (;;)
    {
        WaitForSingleObject(wake, INFINITE);
        EnterCriticalSection(&lock);
        const bool quit = quitting;
        LeaveCriticalSection(&lock);
        if (quit)
            return;
        // The listener is called with the lock released, so the callback is not held up while it
        // runs.
        for (std::size_t finished = collectDone(); finished > 0; --finished)
            listener->bufferDone();
    }
}

std::size_t Win32MidiStream::collectDone()
{
    std::list<QueuedBuffer> finished;
    EnterCriticalSection(&lock);
    for (auto it = queued.begin(); it != queued.end();)
    {
        // Taken before the splice, after which the iterator belongs to the other list.
        auto next = std::next(it);
        // Splicing moves the entry without copying it, so the header stays at the address at which
        // it was prepared.
        if (it->done)
            finished.splice(finished.end(), queued, it);
        it = next;
    }
    LeaveCriticalSection(&lock);
    for (QueuedBuffer& entry : finished)
        midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(stream), &entry.header, sizeof entry.header);
    return finished.size();
}
