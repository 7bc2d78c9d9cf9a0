#include "ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "SqlConnection.h"

namespace
{
using Clock = std::chrono::steady_clock;
// The verifier's answer is one line of JSON; anything longer is not an answer.
constexpr std::size_t outputLimit = 4096;

// The number after "key": in the verifier's JSON line, or nothing.
std::optional<std::int64_t> jsonNumber(const std::string& output, const std::string& key)
{
    const std::string marker = "\"" + key + "\":";
    const std::size_t at = output.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    std::size_t end = at + marker.size();
    const std::size_t start = end;
    if (end < output.size() && output[end] == '-')
        ++end;
    while (end < output.size() && output[end] >= '0' && output[end] <= '9' && end - start < 12)
        ++end;
    if (end == start || (end == start + 1 && output[start] == '-'))
        return std::nullopt;
    return std::strtoll(output.substr(start, end - start).c_str(), nullptr, 10);
}

bool jsonTrue(const std::string& output, const std::string& key)
{
    return output.find("\"" + key + "\":true") != std::string::npos;
}

// The exit codes of the verifier for a replay it played and found wanting, and for bytes that are
// no replay it plays (damaged, another game version): both are a verdict on the replay.
constexpr int notReproduced = 4;
constexpr int refused = 5;

void closeInheritedFiles()
{
    if (close_range(3, ~0U, 0) != 0)
    {
        for (int fd = 3; fd < 65536; ++fd)
            close(fd);
    }
}
}

Verification judgeVerifierRun(const VerifierRun& run, std::int64_t registeredScore, const KnownBuilds& builds)
{
    if (!run.finished)
        return Verification::failed;
    if (run.exitCode == notReproduced || run.exitCode == refused)
        return Verification::rejected;
    if (run.exitCode != 0)
        return Verification::failed;
    const std::optional<std::int64_t> score = jsonNumber(run.output, "score");
    const std::optional<std::int64_t> integrity = jsonNumber(run.output, "programIntegrity");
    const std::optional<std::int64_t> length = jsonNumber(run.output, "programLength");
    if (!jsonTrue(run.output, "verified") || !score || !integrity || !length)
        return Verification::failed;
    if (*score != registeredScore || !jsonTrue(run.output, "gameOver") ||
        !builds.contains(static_cast<std::uint32_t>(*integrity), static_cast<std::uint32_t>(*length)))
        return Verification::rejected;
    return Verification::verified;
}

VerifierRun runVerifier(const std::string& program, const std::string& replayFile, unsigned cpuSeconds,
                        unsigned memoryMb)
{
    VerifierRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    // Everything the child needs is made before it exists: after fork only plain system calls.
    const char* argv[] = {program.c_str(), "--replay", replayFile.c_str(), "--verify", nullptr};
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit memory{static_cast<rlim_t>(memoryMb) << 20, static_cast<rlim_t>(memoryMb) << 20};
    const rlimit noCore{0, 0};
    const pid_t child = fork();
    if (child < 0)
    {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0)
    {
        setrlimit(RLIMIT_CPU, &cpu);
        if (memoryMb != 0)
            setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CORE, &noCore);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(pipeEnds[1], 1);
        dup2(nothing, 2);
        closeInheritedFiles();
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(pipeEnds[1]);
    // A verifier that waits instead of computing is stopped by the clock as well.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2 * cpuSeconds + 10);
    bool killed = false;
    char chunk[1024];
    while (true)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
        {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left)) < 0)
            continue;
        const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        if (run.output.size() < outputLimit)
            run.output.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (!killed && waitpid(child, &status, WNOHANG) == 0)
    {
        if (Clock::now() >= deadline)
        {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd none{-1, 0, 0};
        poll(&none, 0, 20);
    }
    if (killed)
    {
        waitpid(child, &status, 0);
        return run;
    }
    run.finished = WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ReplayVerifier::ReplayVerifier(ScoreStore& scoreStore, const KnownBuilds& knownBuilds, Limits verifierLimits)
    : store(scoreStore), builds(knownBuilds), limits(std::move(verifierLimits))
{
    unsigned count = limits.workers;
    if (count == 0)
        count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back(&ReplayVerifier::work, this);
}

ReplayVerifier::~ReplayVerifier()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

bool ReplayVerifier::enqueue(PendingReplay replay)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (queue.size() >= limits.queueCapacity)
            return false;
        queue.push_back(std::move(replay));
    }
    wake.notify_one();
    return true;
}

void ReplayVerifier::work()
{
    while (true)
    {
        PendingReplay next;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            next = std::move(queue.front());
            queue.pop_front();
        }
        verify(next);
    }
}

void ReplayVerifier::verify(const PendingReplay& replay)
{
    Verification verdict = Verification::failed;
    char path[] = "/tmp/sandolin-replay-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
    {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < replay.replay.size(); i += 2)
            bytes.push_back(static_cast<char>(std::strtol(replay.replay.substr(i, 2).c_str(), nullptr, 16)));
        std::size_t written = 0;
        while (written < bytes.size())
        {
            const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        close(fd);
        if (written == bytes.size() && !limits.program.empty())
            verdict = judgeVerifierRun(runVerifier(limits.program, path, limits.cpuSeconds, limits.memoryMb),
                                       replay.score, builds);
        unlink(path);
    }
    try
    {
        store.markVerification(replay.registration, verdict);
    }
    catch (const SqlUnavailable&)
    {
        // A database that is away leaves the registration pending; the next start verifies it.
    }
}
