#pragma once

// The memory a benchmark's process holds, as the system counts it.

#include <cstdio>

#include <unistd.h>

namespace folivo::bench {

// Resident memory of the whole process now, in MB.
inline double ResidentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

}  // namespace folivo::bench
