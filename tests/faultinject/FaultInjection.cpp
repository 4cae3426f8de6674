/*
 * Turns the process-wide C fault injector into scoped tools for save tests. The fault tables feed
 * ArmedFaults, which loads rules into the injector and clears them when it is destroyed;
 * KilledInChild does this in a forked child, so that a kill ends the child alone and the parent
 * reads the signal. UnfinishedSaves then shows what the broken save left behind. SmallFileSystem
 * injects nothing: it mounts a real tmpfs that can be filled or made read-only. Arming replaces
 * whatever was armed before, so two ArmedFaults cannot be in force together.
 */
#include "FaultInjection.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

namespace folivo::testing {

namespace fs = std::filesystem;

const std::vector<Fault>& RefusingFaults() {
    // Entries with every set go on failing: a save that retries a write after ENOSPC is refused
    // again. Without it only the nth call fails and a retry would go through. There are more
    // entries here than the injector has room for, so they are armed one at a time.
    static const std::vector<Fault> faults = {
        {"disk full at the first write", "write", 1, ENOSPC, true},
        {"disk filled during a write", "write", 1, FAULTINJECT_SHORT, true},
        {"quota used up", "write", 1, EDQUOT, true},
        {"write error", "write", 1, EIO},
        {"sync error", "fsync", 1, EIO},
        {"disk full at sync", "fsync", 1, ENOSPC},
        {"folder sync error", "fsync", 2, EIO},
        {"close error", "close", 1, EIO},
        {"rename error", "rename", 1, EIO},
        {"no room for a new file", "mkstemp", 1, ENOSPC, true},
        {"read-only media", "mkstemp", 1, EROFS, true},
        {"folder refuses new files", "mkstemp", 1, EACCES, true},
    };
    return faults;
}

::testing::AssertionResult JapaneseApartFrom(const std::string& message, const std::string& path) {
    std::string rest = message;
    const std::size_t at = rest.find(path);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no path " << path << " in: " << message;
    // Only the first occurrence goes. A second mention of a path with ASCII letters would fail the
    // check below.
    rest.erase(at, path.size());
    if (std::regex_search(rest, std::regex("[A-Za-z]")))
        return ::testing::AssertionFailure() << "not Japanese: " << message;
    return ::testing::AssertionSuccess();
}

const std::vector<Fault>& KillingFaults() {
    static const std::vector<Fault> faults = {
        {"killed while writing", "write", 1, FAULTINJECT_KILL},
        {"killed at the sync", "fsync", 1, FAULTINJECT_KILL},
        {"killed at the close", "close", 1, FAULTINJECT_KILL},
        {"killed at the rename", "rename", 1, FAULTINJECT_KILL},
        {"killed at the folder's sync", "fsync", 2, FAULTINJECT_KILL},
    };
    return faults;
}

ArmedFaults::ArmedFaults(const fs::path& folder, const std::vector<Fault>& faults, const std::string& label) {
    // Rules left from earlier would take calls and add to Injected(), so both start from nothing.
    faultinject_disarm();
    faultinject_label(label.c_str());
    // The injector refuses a folder that does not start with "/".
    const std::string where = fs::absolute(folder).string();
    for (const Fault& fault : faults)
        if (faultinject_arm(fault.function, fault.nth, fault.fault, fault.every, where.c_str()) != 0)
            throw std::invalid_argument(std::string("fault not understood: ") + fault.what);
}

ArmedFaults::~ArmedFaults() {
    faultinject_disarm();
    faultinject_label("");
}

std::optional<int> KilledInChild(const fs::path& folder, const Fault& fault, const std::function<void()>& step,
                                 const std::string& label) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        // Armed after the fork, in the child's own copy of the rules; the parent's stay as they
        // were.
        ArmedFaults armed(folder, fault, label);
        step();
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
        // which would otherwise be printed twice.
        std::_Exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    // A crash in step also ends up here with its own signal, so callers should compare the result
    // with SIGKILL.
    if (WIFSIGNALED(status)) return WTERMSIG(status);
    return std::nullopt;
}

std::vector<std::string> UnfinishedSaves(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Eight characters of prefix and six of suffix make 14.
        if (name.size() == 14 && name.starts_with(".folivo-")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Mounts made from here on stay in a namespace of this thread's own and
// never reach the machine's.
bool PrivateMountNamespace(std::string& why) {
    // -1 is untried, 0 failed, 1 entered. The outcome is kept for the process while unshare moves
    // only the calling thread, so file systems must be made on the thread that came first.
    static int entered = -1;
    static std::string reason;
    if (entered < 0) {
        // Mounts copied into the new namespace may still be shared with the old one; making them
        // private stops propagation.
        entered = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!entered) reason = std::string("no mount namespace of our own: ") + std::strerror(errno);
    }
    why = reason;
    return entered;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const fs::path& folder, std::size_t bytes) : folder_(folder) {
    if (!PrivateMountNamespace(why_)) return;
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
    // Detaching works even while files on the mount are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::Fill() {
    const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ENOSPC;
    const std::string block(4096, 'f');
    bool full = false;
    while (!full) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        // A short write does not end the loop; the next one takes what is left or reports ENOSPC.
        // Another error gives false.
        full = n < 0 && errno == ENOSPC;
        if (n < 0 && !full) break;
    }
    ::close(fd);
    return full;
}

bool SmallFileSystem::MakeReadOnly() {
    // A remount replaces the flags, so those of the first mount are repeated. It fails while a
    // file there is open for writing.
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace folivo::testing
