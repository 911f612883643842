// The process's resident memory as the kernel counts it, for benchmarks that report what a till
// holds after a piece of work.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace pos::bench {

// A size line of /proc/self/status ("VmRSS", "RssAnon", "RssFile", ...) in MiB; 0 where the
// kernel does not tell.
inline double statusMegabytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

// VmRSS in MiB.
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

} // namespace pos::bench
