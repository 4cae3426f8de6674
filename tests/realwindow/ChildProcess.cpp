/*
 * Starts programs by fork and exec, watches them and ends them by process group. ChildProcess owns
 * the pid that Spawn returns: WaitForExit polls it and keeps its status, and End signals the group
 * and then gives the pid up. Started groups are also entered in a table shared with the exit and
 * fatal-signal handlers, which kill what is still listed. RunTool adds a pipe to a ChildProcess
 * and reads its output under a single deadline.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace realwindow {

namespace {

// Process groups still alive, for the exit and fatal-signal handlers; a
// fixed table because a signal handler may not allocate.
std::array<std::atomic<pid_t>, 64> liveGroups{};

// Taking each entry out with exchange lets only one caller kill it, even if a signal arrives while
// the exit handler runs. The negative number addresses the whole group.
void KillLiveGroups() {
    for (auto& group : liveGroups) {
        const pid_t pgid = group.exchange(0);
        if (pgid > 0) ::kill(-pgid, SIGKILL);
    }
}

// Raises the signal again under its default action, so that the test program still ends by that
// signal and its parent sees so.
void OnFatalSignal(int signal) {
    KillLiveGroups();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallCleanupOnce() {
    // The initialiser of a static local runs once, even with several threads, so later calls
    // change no handlers.
    static const bool installed = [] {
        std::atexit(KillLiveGroups);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, OnFatalSignal);
        return true;
    }();
    (void)installed;
}

void Remember(pid_t pgid) {
    InstallCleanupOnce();
    for (auto& group : liveGroups) {
        pid_t empty = 0;
        if (group.compare_exchange_strong(empty, pgid)) return;
    }
}

void Forget(pid_t pgid) {
    for (auto& group : liveGroups) {
        // Set anew for each slot, because a failed exchange overwrites it with the value it found.
        pid_t expected = pgid;
        if (group.compare_exchange_strong(expected, 0)) return;
    }
}

// An exit with 3 gives {true, 3}, a death by SIGKILL {false, 9}.
ExitStatus FromWaitStatus(int status) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// The pointers borrow the strings' memory, so the strings must stay alive and unchanged until
// exec. The null at the end is the terminator execve needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Everything between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeChild(pid_t parent, const char* program, char** argv, char** envp, const char* folder,
                              int outputFd, bool stderrToo, int keepFd) {
    ::setpgid(0, 0);
    // Dies with the test program, even when that is killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come any more. A changed
    // parent pid reveals that case.
    if (::getppid() != parent) ::_exit(127);
    if (folder != nullptr && ::chdir(folder) != 0) ::_exit(127);
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) ::dup2(devNull, 0);
    // The copy made by dup2 is not close-on-exec, so it survives exec even when outputFd itself
    // does not.
    if (outputFd >= 0) ::dup2(outputFd, 1);
    if (outputFd >= 0 && stderrToo) {
        ::dup2(outputFd, 2);
    } else if (devNull >= 0) {
        ::dup2(devNull, 2);
    }
    // Clears close-on-exec, so that this descriptor keeps its number in the new program.
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    // The test program's signal handlers are not the child's.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    ::execve(program, argv, envp);
    ::_exit(127);
}

pid_t Spawn(const Launch& launch, int outputFd, bool stderrToo) {
    if (launch.argv.empty()) throw std::runtime_error("nothing to start");
    std::string program = launch.argv[0];
    if (program.find('/') == std::string::npos) program = FindOnPath(program);
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        throw std::runtime_error("cannot start " + launch.argv[0] + ": not found");
    // Copies, strings and pointer lists are all made before the fork, since allocating memory in
    // the child is not allowed there.
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = launch.environment;
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const std::string folder = launch.workingFolder.string();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0)
        BecomeChild(parent, program.c_str(), argv.data(), envp.data(), folder.empty() ? nullptr : folder.c_str(),
                    outputFd, stderrToo, launch.keepOpenFd);
    // Also from this side, so that a kill of the group right after the fork
    // cannot miss the child.
    ::setpgid(pid, pid);
    Remember(pid);
    return pid;
}

}  // namespace

std::string Describe(const ExitStatus& status) {
    return status.exited ? "exit status " + std::to_string(status.code)
                         : "signal " + std::to_string(status.code) + " (" + strsignal(status.code) + ")";
}

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        // Empty entries of PATH are skipped, so "/usr/bin::/bin" does not search the current
        // folder.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

ChildProcess::ChildProcess(const Launch& launch) : outputFile_(launch.outputFile) {
    int outputFd = -1;
    if (!outputFile_.empty()) {
        outputFd = ::open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outputFd < 0) throw std::runtime_error("cannot write " + outputFile_.string());
    }
    try {
        // With an output file both streams go there. Otherwise only stdout goes to the caller's
        // descriptor, which stays the caller's to close.
        pid_ = outputFd >= 0 ? Spawn(launch, outputFd, true) : Spawn(launch, launch.stdoutFd, false);
    } catch (...) {
        if (outputFd >= 0) ::close(outputFd);
        throw;
    }
    if (outputFd >= 0) ::close(outputFd);
}

ChildProcess::~ChildProcess() { End(); }

// waitpid can collect a process only once, so the status is kept and later calls return it at
// once, also after End.
std::optional<ExitStatus> ChildProcess::WaitForExit(Bound bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!status_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = FromWaitStatus(status);
            break;
        }
        // The process can no longer be waited for, so it counts as ended with no known code. An
        // interrupted call is tried again.
        if (done < 0 && errno != EINTR) {
            status_ = ExitStatus{false, 0};
            break;
        }
        // Tested after waitpid, so a bound of 0 still looks once; Running relies on that.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

bool ChildProcess::Running() { return !WaitForExit(Bound(0)); }

void ChildProcess::End() {
    // Makes a second call harmless, as when the destructor follows an explicit End.
    if (pid_ <= 0) return;
    // The group may outlive its leader (a helper the program started).
    ::kill(-pid_, SIGTERM);
    if (!WaitForExit(Bound(3000))) {
        ::kill(-pid_, SIGKILL);
        WaitForExit(Bound(5000));
    }
    ::kill(-pid_, SIGKILL);
    // Done after the last kill, so that the exit handler does not signal a number the system may
    // have given to another group.
    Forget(pid_);
    pid_ = -1;
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& environment, Bound bound) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the tool, apart from its stdout copy. The write
    // end must also be closed here after the start, or the read below would not see the end of the
    // output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ToolResult result;
    {
        Launch launch;
        launch.argv = argv;
        launch.environment = environment;
        launch.stdoutFd = pipeFds[1];
        std::optional<ChildProcess> tool;
        try {
            tool.emplace(launch);
        } catch (...) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            throw;
        }
        ::close(pipeFds[1]);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        char buffer[4096];
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.timedOut = true;
                break;
            }
            pollfd p{pipeFds[0], POLLIN, 0};
            // A timeout or an interruption goes back to the top, where the time left is worked out
            // again.
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            result.output.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipeFds[0]);
        if (!result.timedOut) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The end of the output is not the end of the process, so the exit may use what is
            // left of the bound, or one look if nothing is.
            if (auto status = tool->WaitForExit(std::max(left, Bound(0)))) {
                result.status = *status;
            } else {
                result.timedOut = true;
            }
        }
        // Ends the tool if it outlived the bound, and whatever it started.
        tool.reset();
    }
    return result;
}

}  // namespace realwindow
