#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KnownBuilds.h"
#include "Metrics.h"
#include "VerificationQueue.h"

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

// What one verification may use: the ticks its registration's play time can hold (a little more,
// for the game's own clock), and CPU time after them, never more than the operator's ceiling.
struct VerifierBudget
{
    std::uint32_t maxTicks = 0;
    unsigned cpuSeconds = 0;

    static VerifierBudget forPlayTime(std::int64_t playMs, unsigned cpuCeiling);
};

// Runs the verifier program on the replay's bytes in a process of its own, with limits on its CPU
// time, address space (none when memoryMb is 0) and wall-clock time: the game's headless
// program, "PROGRAM --replay FILE --verify --max-ticks N". The replay reaches it as an anonymous
// in-memory file, so that no file is left behind whatever happens; the program is killed when
// the thread that started it ends.
VerifierRun runVerifier(const std::string& program, const std::string& replay, const VerifierBudget& budget,
                        unsigned memoryMb);

// Workers that take verifications from the database's queue, play each replay again with the
// verifier of its build's game version and land the verdict. Any number of them, in any number
// of processes on the same database, share the queue. The server links none of the game: the
// verifier is a program of its own.
class ReplayVerifier
{
public:
    struct Limits
    {
        // The verifier program of each game version.
        std::map<std::string, std::string> programs;
        unsigned cpuSeconds = 30;
        unsigned memoryMb = 1024;
        unsigned workers = 1;
        // How long a worker waits before it looks at the queue again when nothing woke it (a
        // replay uploaded to another instance).
        unsigned pollMs = 1000;
    };

    ReplayVerifier(VerificationQueue& queue, const KnownBuilds& builds, Limits limits, Metrics& metrics);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // A verification was queued here: a waiting worker takes it now.
    void wake();
    // How long a worker holds a verification before another may take it: longer than any run.
    std::int64_t leaseMs() const;

private:
    void work(const std::string& name);
    Verification verify(const ClaimedReplay& claimed);

    VerificationQueue& queue;
    const KnownBuilds& builds;
    Limits limits;
    Metrics& metrics;
    std::mutex lock;
    std::condition_variable woken;
    unsigned wakeups = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};
