/*
 * Starts a program with posix_spawn, its input and output tied to files, then follows it by
 * polling until it ends or its time is up. The process id is the only state: it is positive while
 * there is a child to signal or reap, and -1 otherwise.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& output, const std::filesystem::path& input)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings in words, so that vector must stay unchanged until the spawn
    // has returned.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of descriptor 1, since it makes standard error share that same open
    // file.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
}

ChildProgram::~ChildProgram()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (wait(std::chrono::seconds(10)) == -1 && pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void ChildProgram::sendSignal(int signal)
{
    // The guard matters: kill() with -1 would signal every process the user may signal.
    if (pid > 0)
        kill(pid, signal);
}

int ChildProgram::wait(std::chrono::milliseconds limit)
{
    if (pid <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            // Once reaped, the id may be given to another process, so it is forgotten at once.
            pid = -1;
            // A death by signal is given the shell's way: SIGKILL, 9, becomes 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise stay as a zombie.
            waitpid(pid, nullptr, 0);
            pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A missing or empty file gives an empty string, not an error.
    text << file.rdbuf();
    return text.str();
}
