#include "ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "PasswordHasher.h"
#include "SqlConnection.h"

namespace
{
using Clock = std::chrono::steady_clock;
// The verifier's answer is one line of JSON; anything longer is not an answer.
constexpr std::size_t outputLimit = 4096;

// What the verifier's answer says of the game it played.
struct VerifierAnswer
{
    bool verified = false;
    bool gameOver = false;
    std::int64_t score = 0;
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
};

// The answer: one JSON object with every field of its type; nothing otherwise.
std::optional<VerifierAnswer> answerOf(const std::string& output)
{
    const nlohmann::json answer = nlohmann::json::parse(output, nullptr, false);
    if (!answer.is_object())
        return std::nullopt;
    const auto field = [&](const char* name) -> const nlohmann::json* {
        const auto found = answer.find(name);
        return found == answer.end() ? nullptr : &*found;
    };
    const nlohmann::json* verified = field("verified");
    const nlohmann::json* gameOver = field("gameOver");
    const nlohmann::json* score = field("score");
    const nlohmann::json* integrity = field("programIntegrity");
    const nlohmann::json* length = field("programLength");
    if (!verified || !verified->is_boolean() || !gameOver || !gameOver->is_boolean() || !score ||
        !score->is_number_integer() || !integrity || !integrity->is_number_unsigned() || !length ||
        !length->is_number_unsigned() || integrity->get<std::uint64_t>() > 0xFFFFFFFFu ||
        length->get<std::uint64_t>() > 0xFFFFFFFFu)
        return std::nullopt;
    return VerifierAnswer{verified->get<bool>(), gameOver->get<bool>(), score->get<std::int64_t>(),
                          integrity->get<std::uint32_t>(), length->get<std::uint32_t>()};
}

// The exit codes of the verifier for a replay it played and found wanting, and for bytes that are
// no replay it plays (damaged, another game version): both are a verdict on the replay.
constexpr int notReproduced = 4;
constexpr int refused = 5;

// The replay's descriptor in the verifier, and the name it opens it by.
constexpr int replayDescriptor = 3;
constexpr const char* replayPath = "/dev/fd/3";

void closeInheritedFiles()
{
    if (close_range(replayDescriptor + 1, ~0U, 0) != 0)
    {
        for (int fd = replayDescriptor + 1; fd < 65536; ++fd)
            close(fd);
    }
}

// An anonymous file holding the bytes, or -1.
int memoryFileWith(const std::string& bytes)
{
    const int fd = memfd_create("sandolin-replay", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
        {
            close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    return fd;
}

// A worker's name in the queue: unique among every process on every machine.
std::string workerName(unsigned index)
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + PasswordHasher::newToken().substr(0, 12) + ":" +
           std::to_string(index);
}

// Earlier versions gave the verifier the replay as a file "sandolin-replay-XXXXXX" in the
// temporary folder, which stayed when the server was killed. Those of this user that no
// verification can still use (older than any run) go when workers start.
void removeLeftReplayFiles()
{
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path folder = fs::temp_directory_path(failure);
    if (failure)
        return;
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end; entry.increment(failure))
    {
        const std::string name = entry->path().filename().string();
        struct stat status
        {
        };
        if (name.size() != 22 || name.rfind("sandolin-replay-", 0) != 0 || lstat(entry->path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != geteuid())
            continue;
        std::error_code ignored;
        if (fs::last_write_time(entry->path(), ignored) < oldest && !ignored)
            fs::remove(entry->path(), ignored);
    }
}

const char* verdictName(Verification verdict)
{
    switch (verdict)
    {
    case Verification::verified:
        return "verified";
    case Verification::rejected:
        return "rejected";
    case Verification::unverifiable:
        return "unverifiable";
    default:
        return "failed";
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
    const std::optional<VerifierAnswer> answer = answerOf(run.output);
    if (!answer || !answer->verified)
        return Verification::failed;
    if (answer->score != registeredScore || !answer->gameOver ||
        !builds.contains(answer->programIntegrity, answer->programLength))
        return Verification::rejected;
    return Verification::verified;
}

VerifierBudget VerifierBudget::forPlayTime(std::int64_t playMs, unsigned cpuCeiling)
{
    // The game runs a tick each 40 ms of its play clock; the clock and the ticks part by a tick
    // or two at the edges of a game, so a twentieth and ten seconds more are allowed.
    constexpr std::int64_t tickMs = 40;
    const std::int64_t allowedMs = std::max<std::int64_t>(playMs, 0) + std::max<std::int64_t>(playMs, 0) / 20 + 10000;
    VerifierBudget budget;
    budget.maxTicks = static_cast<std::uint32_t>(std::min<std::int64_t>(allowedMs / tickMs, 0xFFFFFFFFLL));
    // The headless game plays millions of ticks a second: two seconds for its start and one per
    // hour of claimed play (a sanitizer build is many times slower) cover any real game.
    const std::int64_t seconds = 2 + allowedMs / 3600000;
    budget.cpuSeconds = static_cast<unsigned>(std::min<std::int64_t>(seconds, std::max(1u, cpuCeiling)));
    return budget;
}

VerifierRun runVerifier(const std::string& program, const std::string& replay, const VerifierBudget& budget,
                        unsigned memoryMb)
{
    VerifierRun run;
    const int replayFile = memoryFileWith(replay);
    if (replayFile < 0)
        return run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        close(replayFile);
        return run;
    }
    // Everything the child needs is made before it exists: after fork only plain system calls.
    const std::string maxTicks = std::to_string(budget.maxTicks);
    const char* argv[] = {program.c_str(), "--replay",       replayPath, "--verify",
                          "--max-ticks",   maxTicks.c_str(), nullptr};
    const unsigned cpuSeconds = budget.cpuSeconds;
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit memory{static_cast<rlim_t>(memoryMb) << 20, static_cast<rlim_t>(memoryMb) << 20};
    const rlimit noCore{0, 0};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
    {
        close(replayFile);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0)
    {
        // The verifier ends with the thread that started it, also when the server is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        setrlimit(RLIMIT_CPU, &cpu);
        if (memoryMb != 0)
            setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CORE, &noCore);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(pipeEnds[1], 1);
        dup2(nothing, 2);
        dup2(replayFile, replayDescriptor);
        // Also when the file was the descriptor already, and dup2 left it to close on exec.
        fcntl(replayDescriptor, F_SETFD, 0);
        closeInheritedFiles();
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(replayFile);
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

ReplayVerifier::ReplayVerifier(VerificationQueue& verificationQueue, const KnownBuilds& knownBuilds,
                               Limits verifierLimits, Metrics& serverMetrics)
    : queue(verificationQueue), builds(knownBuilds), limits(std::move(verifierLimits)), metrics(serverMetrics)
{
    if (limits.workers > 0)
        removeLeftReplayFiles();
    for (unsigned i = 0; i < limits.workers; ++i)
        workers.emplace_back(&ReplayVerifier::work, this, workerName(i));
}

ReplayVerifier::~ReplayVerifier()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    woken.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void ReplayVerifier::wake()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        ++wakeups;
    }
    woken.notify_one();
}

std::int64_t ReplayVerifier::leaseMs() const
{
    // The longest run (its wall-clock deadline) and time to land the verdict.
    return (2LL * std::max(1u, limits.cpuSeconds) + 10 + 30) * 1000;
}

void ReplayVerifier::work(const std::string& name)
{
    while (true)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping)
                return;
        }
        std::optional<ClaimedReplay> claimed;
        try
        {
            claimed = queue.claim(name, wallClockMs(), leaseMs());
        }
        catch (const SqlUnavailable&)
        {
            // The database is away: look again after the pause.
        }
        if (claimed)
        {
            const Clock::time_point start = Clock::now();
            const Verification verdict = verify(*claimed);
            try
            {
                if (queue.finish(name, claimed->registration, verdict))
                    metrics.countVerdict(verdictName(verdict),
                                         std::chrono::duration<double>(Clock::now() - start).count());
            }
            catch (const SqlUnavailable&)
            {
                // The verdict is not stored; once the lease ends, a worker verifies it again.
            }
            continue;
        }
        std::unique_lock<std::mutex> guard(lock);
        woken.wait_for(guard, std::chrono::milliseconds(limits.pollMs), [this] { return stopping || wakeups > 0; });
        if (wakeups > 0)
            --wakeups;
    }
}

Verification ReplayVerifier::verify(const ClaimedReplay& claimed)
{
    if (claimed.bytes.empty())
        return Verification::failed;
    const std::optional<std::string> version = builds.versionOf(claimed.programIntegrity, claimed.programLength);
    const auto program = version ? limits.programs.find(*version) : limits.programs.end();
    if (program == limits.programs.end() || program->second.empty())
        return Verification::unverifiable;
    const VerifierBudget budget = VerifierBudget::forPlayTime(claimed.playMs, limits.cpuSeconds);
    return judgeVerifierRun(runVerifier(program->second, claimed.bytes, budget, limits.memoryMb), claimed.score,
                            builds);
}
