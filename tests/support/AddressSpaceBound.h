#pragma once

// Runs a piece of a test in a child process whose address space may grow
// by a bounded amount: a decoder that allocates what a hostile file
// declares fails there, however its own checks go.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace folivo::testing {

#if defined(__SANITIZE_ADDRESS__)
#define FOLIVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOLIVO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(FOLIVO_ADDRESS_SANITIZER)
inline constexpr bool kAddressSpaceCanBeBounded = false;  // the sanitizer reserves terabytes
#else
inline constexpr bool kAddressSpaceCanBeBounded = true;
#endif

// True when body returned true in a child that could map at most `room`
// bytes more than this process has mapped now. Where the address space
// cannot be bounded, body runs here, unbounded.
inline bool RunsWithin(std::size_t room, const std::function<bool()>& body) {
    if (!kAddressSpaceCanBeBounded) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        std::_Exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace folivo::testing
