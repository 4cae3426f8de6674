#pragma once

// What the save tests build on: a fault armed for the length of a scope, a
// save run in a child process that the fault kills, the temporary files a
// save leaves in a folder, and a small file system of our own (a tmpfs in a
// private mount namespace) where the machine lets us mount one.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faultinject.h"

namespace folivo::testing {

// One way a file system can refuse a save, as the tables of the tests name
// it: the call that fails, on which of its calls, and how.
struct Fault {
    const char* what;      // for the test's trace and the injection log
    const char* function;  // "mkstemp", "write", "fsync", "close", "rename"
    int nth;
    int fault;  // an error number, FAULTINJECT_KILL or FAULTINJECT_SHORT
    bool every = false;

    // Whether it comes once the new file has taken the old one's place
    // (the sync of the folder).
    bool AfterRename() const { return std::string(function) == "fsync" && nth == 2; }
};

// The faults every write path is put through: a full disk (the write that
// finds it full, one that fills it halfway, the quota), a failing disk
// (write, sync of the file, sync of its folder once it is renamed, close,
// rename), a folder with no room for a new file, read-only media and a
// folder that refuses new files.
const std::vector<Fault>& RefusingFaults();

// The process killed at each step of a save: while writing, at the sync, at
// the close, at the rename, and at the sync of the folder once renamed.
const std::vector<Fault>& KillingFaults();

// Whether a message, once the path in it is taken out, has no word in a
// Latin script, which says the reason is given in Japanese too; the path
// must be there.
::testing::AssertionResult JapaneseApartFrom(const std::string& message, const std::string& path);

// Arms faults on every path below a folder until destroyed; the label names
// the write path in the injection log (FAULTINJECT_LOG).
class ArmedFaults {
public:
    ArmedFaults(const std::filesystem::path& folder, const std::vector<Fault>& faults, const std::string& label = "");
    ArmedFaults(const std::filesystem::path& folder, const Fault& fault, const std::string& label = "")
        : ArmedFaults(folder, std::vector<Fault>{fault}, label) {}
    ~ArmedFaults();
    ArmedFaults(const ArmedFaults&) = delete;
    ArmedFaults& operator=(const ArmedFaults&) = delete;

    // Faults injected so far: a test whose fault never fired proves nothing.
    int Injected() const { return faultinject_injected(); }
};

// Runs step in a forked child with fault armed below folder, and gives the
// signal that ended the child, or nothing when it exited on its own.
std::optional<int> KilledInChild(const std::filesystem::path& folder, const Fault& fault,
                                 const std::function<void()>& step, const std::string& label = "");

// The temporary files of unfinished saves in a folder (".folivo-" and six
// characters), by name.
std::vector<std::string> UnfinishedSaves(const std::filesystem::path& folder);

// A tmpfs of the given size mounted over folder in a mount namespace of
// this thread's own, unmounted when destroyed. Where the machine does not
// let us mount, Mounted() is false and Why() says why.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Fills every free block with one file; true once the disk is full.
    bool Fill();
    // Makes the mount read-only, as read-only media; true when it is.
    bool MakeReadOnly();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace folivo::testing
