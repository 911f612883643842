// The lock that lets only one copy of the program run on a data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace pos::app {

class InstanceLockUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Held while this process lives: "instance.lock" in the data folder, kept open and locked until
// the process ends and the system lets it go. There is no release.
class InstanceLock {
public:
    static constexpr auto fileName = "instance.lock";

    // The lock, or none while another process holds it. Creates the data folder when needed.
    // Throws InstanceLockUnavailable when the lock file cannot be opened at all.
    static std::optional<InstanceLock> acquire(const std::filesystem::path& dataFolder);

private:
    InstanceLock() = default;
};

} // namespace pos::app
