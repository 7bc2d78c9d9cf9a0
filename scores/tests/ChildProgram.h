#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test with its standard input read from a file and its standard output
// and error written to one; stopped with SIGTERM (and, if need be, SIGKILL) when it goes.
class ChildProgram
{
public:
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& output, const std::filesystem::path& input = "/dev/null");
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid > 0; }
    void sendSignal(int signal);
    // The exit code, or -1 when the program did not end within the time (it is then killed).
    int wait(std::chrono::milliseconds limit);

private:
    pid_t pid = -1;
};

std::string readWholeFile(const std::filesystem::path& path);
