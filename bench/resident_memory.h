// The process's resident memory as the kernel counts it, for benchmarks that report what a till
// holds after a piece of work.
#pragma once

#include <fstream>
#include <string>

namespace pos::bench {

// VmRSS in MiB; 0 where the kernel does not tell.
inline double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

} // namespace pos::bench
