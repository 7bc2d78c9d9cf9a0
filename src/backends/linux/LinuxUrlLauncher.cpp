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
}

bool LinuxUrlLauncher::openWithDefaultHandler(const std::string& url)
{
    const pid_t child = spawn("xdg-open", url);
    if (child == 0)
    {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + defaultHandlerVerdictTime;
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        const pid_t finished = waitpid(child, &status, WNOHANG);
        if (finished == child)
        {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (finished < 0 && errno != EINTR)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reapLater(child);
    return true;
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
