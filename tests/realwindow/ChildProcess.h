#pragma once

// Programs that a real-window case starts: each in a process group of its
// own, so that ending it ends whatever it started too, and each killed
// when the test program dies, however it dies.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace realwindow {

using Bound = std::chrono::milliseconds;

struct Launch {
    std::vector<std::string> argv;         // argv[0] is looked up on PATH unless it has a "/"
    std::vector<std::string> environment;  // the whole environment, NAME=value
    std::filesystem::path workingFolder;   // empty: the test's own
    std::filesystem::path outputFile;      // stdout and stderr; empty: see stdoutFd
    int stdoutFd = -1;                     // without an output file: stdout only, stderr discarded
    int keepOpenFd = -1;                   // one descriptor the child inherits as it is
};

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // exit code, or the signal's number
};

std::string Describe(const ExitStatus& status);

class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    const std::filesystem::path& OutputFile() const { return outputFile_; }

    // The status once the process has ended, waiting up to bound for it.
    std::optional<ExitStatus> WaitForExit(Bound bound);
    bool Running();
    // Ends the whole process group: politely, then by force.
    void End();

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::filesystem::path outputFile_;
};

struct ToolResult {
    ExitStatus status;
    std::string output;  // stdout
    bool timedOut = false;
};

// Runs a short command to its end, giving up (and killing it) after bound.
ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& environment, Bound bound);

// Full path of a program on PATH, empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace realwindow
