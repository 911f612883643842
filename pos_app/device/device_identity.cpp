// The hardware key from the machine id and the user name.
#include "pos_app/device/device_identity.h"

#include <QString>

#include <openssl/sha.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace pos::app {

namespace {

// The key is set by the start's own thread, and read by the sign-ins.
std::mutex& keyMutex()
{
    // A static inside a function is created on first use, and C++ makes that safe when two threads
    // arrive together.
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared value, so the caller must hold keyMutex() for as long as it
// uses it.
std::optional<std::string>& storedKey()
{
    static std::optional<std::string> key;
    return key;
}

// Storing none is meaningful: it clears a key set by an earlier load.
void storeKey(std::optional<std::string> key)
{
    const std::lock_guard lock(keyMutex());
    storedKey() = std::move(key);
}

std::string hexOf(const unsigned char* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first and zeros are kept, so 0x0a gives "0a" and each
        // byte gives two digits.
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xf];
    }
    return hex;
}

// Ids that many machines share, so they identify nothing.
bool identifiesNothing(const QString& id)
{
    if (id.isEmpty() || id == QLatin1String("9774d56d682e549c"))
        return true;
    // Dashes are dropped before counting: "0000-00" becomes six zeros out of six characters and is
    // refused, while "0000-01" is kept.
    QString digits = id;
    digits.remove(QLatin1Char('-'));
    return !digits.isEmpty() && digits.count(QLatin1Char('0')) == digits.size();
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as missing, so userName() goes on to its next
    // source.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

#ifdef Q_OS_WIN
std::optional<std::string> windowsMachineGuid()
{
    wchar_t buffer[128] = {};
    // RegGetValueW takes the size in bytes, not in characters. A value too long for the buffer
    // makes the call fail, which gives none.
    DWORD size = sizeof buffer;
    // The WOW6464 flag reads the 64-bit view of the registry, so a 32-bit and a 64-bit build on
    // one machine find the same id.
    const LSTATUS result =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer, &size);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(buffer).toStdString();
}
#endif

} // namespace

std::optional<std::string> DeviceIdentity::hashOf(std::string_view platformId)
{
    // Trimmed and lower-cased before the test and the digest, so the same id in another spelling
    // gives the same key.
    const QString id =
        QString::fromUtf8(platformId.data(), static_cast<qsizetype>(platformId.size()))
            .trimmed()
            .toLower();
    if (identifiesNothing(id))
        return std::nullopt;
    // The prefix is part of the digest: changing it changes the key of every till.
    const std::string input = std::string(digestPrefix) + id.toStdString();
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    return hexOf(digest, sizeof digest);
}

std::optional<std::string> DeviceIdentity::platformId(const std::optional<std::string>& machineId,
                                                      std::string_view userName)
{
    if (!machineId)
        return std::nullopt;
    // Only the user name is lowered here; hashOf() lowers the rest. "AB12" and "Anna" give
    // "AB12|anna", which is hashed as "ab12|anna".
    const QString user =
        QString::fromUtf8(userName.data(), static_cast<qsizetype>(userName.size())).toLower();
    return *machineId + "|" + user.toStdString();
}

std::optional<std::string> DeviceIdentity::machineId(const std::filesystem::path& machineIdFile)
{
#ifdef Q_OS_WIN
    (void)machineIdFile;
    return windowsMachineGuid();
#else
    std::ifstream file(machineIdFile);
    std::string line;
    if (!file || !std::getline(file, line) || line.empty())
        return std::nullopt;
    return line;
#endif
}

std::string DeviceIdentity::userName()
{
    // The order matters: a different source may give a different name, and with it another key.
    for (const char* name : {"USERNAME", "USER"})
        if (auto value = environmentValue(name))
            return *value;
#ifndef Q_OS_WIN
    // The account itself: two users of one machine must never share a key.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name)
        return account->pw_name;
#endif
    // An empty name is no failure: platformId() then ends in "|" and the key rests on the machine
    // id alone.
    return {};
}

std::optional<std::string> DeviceIdentity::derived()
{
    try {
        const auto id = platformId(machineId(), userName());
        return id ? hashOf(*id) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

// Runs on the caller's thread and takes as long as the machine id does; loadWithin() is the form
// with a limit.
void DeviceIdentity::load()
{
    storeKey(derived());
}

bool DeviceIdentity::waitReal(std::future<void>& ended, std::chrono::milliseconds limit)
{
    return ended.wait_for(limit) == std::future_status::ready;
}

bool DeviceIdentity::loadWithin(std::chrono::milliseconds limit, Derive derive,
                                const WaitFor& waitFor)
{
    std::promise<void> done;
    // A future taken from a promise does not block when destroyed, unlike one from std::async, so
    // this function can return while the thread still runs.
    std::future<void> ended = done.get_future();
    // Detached: a load that never ends must not hold the program's exit either.
    std::thread([derive = std::move(derive), done = std::move(done)]() mutable {
        // Declared outside the try, so after an exception it is still empty and the load ends with
        // no key.
        std::optional<std::string> key;
        try {
            key = derive();
        } catch (...) { // an exception must not end the program from this thread
        }
        // The key is stored before the promise is fulfilled: a caller that gets true can read the
        // result from hardwareKey() at once.
        storeKey(std::move(key));
        done.set_value();
    }).detach();
    // False means only that the limit passed; the thread goes on by itself.
    return waitFor(ended, limit);
}

std::optional<std::string> DeviceIdentity::hardwareKey()
{
    // The lock is held until the returned copy is made, so a load on another thread cannot change
    // the text halfway.
    const std::lock_guard lock(keyMutex());
    return storedKey();
}

} // namespace pos::app
