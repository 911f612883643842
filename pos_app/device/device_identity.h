// The till's hardware key: a digest of the machine's installation id and the signed-in user.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

// One process-wide hardware key, derived once at start-up and sent with the account sign-in
// so the server can tell tills apart. Two users of one machine get different keys.
class DeviceIdentity {
public:
    static constexpr std::string_view digestPrefix = "rovalen-device-v1:";

    // The key of a platform id: 64 lower-case hexadecimal digits of SHA-256 over the prefix
    // and the trimmed, lower-cased id; none for an id that identifies nothing (empty, the
    // known bogus id, or only zeros and dashes).
    static std::optional<std::string> hashOf(std::string_view platformId);

    // The machine id, "|" and the user name in lower case; none without a machine id.
    static std::optional<std::string> platformId(const std::optional<std::string>& machineId,
                                                 std::string_view userName);

    // The installation's id: the registry's MachineGuid on Windows, else the first line of
    // `machineIdFile`; none when it cannot be read or is empty.
    static std::optional<std::string>
    machineId(const std::filesystem::path& machineIdFile = "/etc/machine-id");

    // USERNAME, else USER, else the login name of the process's account; empty when none is
    // known.
    static std::string userName();

    // The key of this machine and user. Never fails: any error gives none.
    static std::optional<std::string> derived();
    // Sets hardwareKey() to derived().
    static void load();

    // What the start's load derives the key with, and how it waits for it.
    using Derive = std::function<std::optional<std::string>()>;
    using WaitFor = std::function<bool(std::future<void>& ended, std::chrono::milliseconds limit)>;
    static bool waitReal(std::future<void>& ended, std::chrono::milliseconds limit);

    // The start's load: `derive` runs on a thread of its own and is waited for at most `limit`,
    // since a machine id that does not answer must not hold the till before its first frame. A
    // load that ends later still sets the key. True when it ended in time.
    static bool loadWithin(std::chrono::milliseconds limit,
                           Derive derive = &DeviceIdentity::derived,
                           const WaitFor& waitFor = &DeviceIdentity::waitReal);

    // None until a load has ended, and when no key could be derived. Safe from any thread.
    static std::optional<std::string> hardwareKey();
};

} // namespace pos::app
