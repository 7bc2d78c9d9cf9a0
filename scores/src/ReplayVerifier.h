#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KnownBuilds.h"
#include "ScoreStore.h"

// What one run of the verifier program gave.
struct VerifierRun
{
    // The program ran to its end (it was not killed by a limit or a signal, and could be started).
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// The judgement of a finished verifier run on a replay that should give the registered score:
// verified only when the program says the replay reproduced its outcome, that outcome is a game
// over with the registered score, and the replay was recorded by a known build; a run that did
// not finish is never verified.
Verification judgeVerifierRun(const VerifierRun& run, std::int64_t registeredScore, const KnownBuilds& builds);

// Runs the verifier program on a replay file in a process of its own, with limits on its CPU time,
// address space (none when memoryMb is 0) and wall-clock time: the game's headless program,
// "PROGRAM --replay FILE --verify".
VerifierRun runVerifier(const std::string& program, const std::string& replayFile, unsigned cpuSeconds,
                        unsigned memoryMb);

// Plays uploaded replays again, one per worker at a time (one worker per core by default), the
// rest waiting in a bounded queue, and marks each registration with the outcome. The server links
// none of the game: the verifier is a program of its own.
class ReplayVerifier
{
public:
    struct Limits
    {
        std::string program;
        unsigned cpuSeconds = 30;
        unsigned memoryMb = 1024;
        unsigned workers = 0;
        std::size_t queueCapacity = 256;
    };

    ReplayVerifier(ScoreStore& store, const KnownBuilds& builds, Limits limits);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // False when the queue is full; the registration then stays pending until the next start.
    bool enqueue(PendingReplay replay);

private:
    void work();
    void verify(const PendingReplay& replay);

    ScoreStore& store;
    const KnownBuilds& builds;
    Limits limits;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<PendingReplay> queue;
    bool stopping = false;
    std::vector<std::thread> workers;
};
