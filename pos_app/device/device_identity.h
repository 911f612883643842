// The till's hardware key: a digest of the machine's installation id and the signed-in user.
#pragma once

#include <filesystem>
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

    // Derives hardwareKey() from this machine and user. Never fails: any error leaves none.
    static void load();

    // None until load() has run, and when no key could be derived.
    static const std::optional<std::string>& hardwareKey();
};

} // namespace pos::app
