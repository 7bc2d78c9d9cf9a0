#include "backends/linux/LinuxUrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace
{
// xdg-open reports a missing handler with its exit status, usually at once; a handler that is
// still running after this long has taken the address.
constexpr auto defaultHandlerVerdictTime = std::chrono::seconds(3);

// Starts program with the address as its only argument, searching PATH; 0 when it cannot start.
pid_t spawn(const std::string& program, const std::string& url)
{
    std::string programArgument = program;
    std::string urlArgument = url;
    char* arguments[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
    {
        return 0;
    }
    return child;
}

// The browser lives on after the call returns; somebody must collect its exit status.
void reapLater(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
}

class XdgOpenLaunch : public UrlLauncher::PendingLaunch
{
public:
    explicit XdgOpenLaunch(pid_t child)
        : child(child), deadline(std::chrono::steady_clock::now() + defaultHandlerVerdictTime)
    {
    }
    ~XdgOpenLaunch() override
    {
        if (child != 0)
            reapLater(child);
    }
    XdgOpenLaunch(const XdgOpenLaunch&) = delete;
    XdgOpenLaunch& operator=(const XdgOpenLaunch&) = delete;

    UrlLauncher::Verdict verdict() override
    {
        if (child == 0)
            return answer;
        int status = 0;
        pid_t finished = 0;
        do
            finished = waitpid(child, &status, WNOHANG);
        while (finished < 0 && errno == EINTR);
        if (finished != 0)
        {
            const bool endedWell = finished == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            child = 0;
            answer = endedWell ? UrlLauncher::Verdict::opened : UrlLauncher::Verdict::failed;
            return answer;
        }
        if (std::chrono::steady_clock::now() < deadline)
            return UrlLauncher::Verdict::pending;
        // Still running: a handler that took the address (a browser that stays open).
        reapLater(child);
        child = 0;
        answer = UrlLauncher::Verdict::opened;
        return answer;
    }

private:
    pid_t child;
    std::chrono::steady_clock::time_point deadline;
    UrlLauncher::Verdict answer = UrlLauncher::Verdict::failed;
};
}

std::unique_ptr<UrlLauncher::PendingLaunch> LinuxUrlLauncher::startDefaultHandler(const std::string& url)
{
    const pid_t child = spawn("xdg-open", url);
    // A child of 0 (xdg-open could not start) answers failed at once.
    return std::make_unique<XdgOpenLaunch>(child);
}

bool LinuxUrlLauncher::openWithDefaultHandler(const std::string& url)
{
    std::unique_ptr<PendingLaunch> launch = startDefaultHandler(url);
    UrlLauncher::Verdict verdict = launch->verdict();
    while (verdict == UrlLauncher::Verdict::pending)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        verdict = launch->verdict();
    }
    return verdict == UrlLauncher::Verdict::opened;
}

std::vector<std::string> LinuxUrlLauncher::fallbackBrowsers()
{
    return {"x-www-browser", "firefox"};
}

bool LinuxUrlLauncher::startBrowser(const std::string& browser, const std::string& url)
{
    const pid_t child = spawn(browser, url);
    if (child == 0)
    {
        return false;
    }
    reapLater(child);
    return true;
}
