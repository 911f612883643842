// Staff PIN sign-in, online through the server and offline against a stored verifier, and a
// manager's approval of a cashier's action.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_app/platform/random_source.h"
#include "pos_core/json.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class ApiClient;
class AppDatabase;
class StaffMember;
class TrustedClock;

// Why an offline PIN sign-in was refused, in declared order.
enum class StaffSignInFailure { wrongPin, locked, needsOnlineSignIn };

// The value's name, such as "wrongPin".
std::string_view failureName(StaffSignInFailure failure);

class StaffSignInException : public std::exception {
public:
    explicit StaffSignInException(StaffSignInFailure failure);

    StaffSignInFailure failure() const { return m_failure; }

    // "StaffSignInException(wrongPin)".
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    StaffSignInFailure m_failure;
    std::string m_text;
};

// The signed-in member. The token is the server's staff session; none after an offline
// sign-in.
struct StaffSession {
    std::string userId;
    std::string name;
    std::string role;
    std::optional<std::string> token;

    bool operator==(const StaffSession&) const = default;
};

class StaffAuth {
public:
    static constexpr int defaultIterations = 60'000;
    static constexpr int wrongPinsBeforeLock = 5;
    static constexpr std::int64_t lockSeconds = 300;

    // `trustedClock` judges the offline lock-out on time the cashier cannot set by hand.
    StaffAuth(AppDatabase& database, TrustedClock& trustedClock, WallClock wallClock,
              int iterations = defaultIterations, RandomSource random = secureRandom());

    // Online through `client` when given; offline only when there is none or the server could
    // not be reached in time. When the server refuses this member's PIN or standing, the stored
    // verifier goes, so offline sign-in waits for a PIN the server accepts again.
    // Throws StaffSignInException, ApiException or a database error.
    QCoro::Task<StaffSession> signIn(StaffMember member, std::string pin, const ApiClient* client);

    // Signs in an approver who holds `permission` and ends their server session at once.
    // Throws RuleViolation "role_not_allowed" before any PIN is checked.
    QCoro::Task<StaffSession> approve(StaffMember approver, std::string pin,
                                      const ApiClient* client, std::string permission);

    // Opens the staff session of a back-office account signed in on this till; the server's
    // session token when it gives one.
    QCoro::Task<std::optional<std::string>> openAccountSession(std::string accountToken,
                                                               const ApiClient& client);

    // Stores a fresh salted verifier of `pin` for the member's current PIN version and clears
    // the offline lock-out.
    QCoro::Task<> rememberPin(StaffMember member, std::string pin);

private:
    QCoro::Task<StaffSession> signInOnline(const StaffMember& member, const std::string& pin,
                                           const ApiClient& client);
    // POSTs `body` to `path` under the activation's epoch; the answer's "data" must be an
    // object, whose text "token" is the session's.
    QCoro::Task<std::optional<std::string>> openSession(const ApiClient& client, QString path,
                                                        Json body);
    // Drops the member's offline verifier.
    QCoro::Task<> forgetPin(const StaffMember& member);
    QCoro::Task<StaffSession> signInOffline(const StaffMember& member, std::string pin);
    QCoro::Task<bool> matches(const std::string& verifier, std::string pin);
    // PBKDF2-HMAC-SHA256 to 32 bytes, on a worker thread so the till stays responsive.
    static QCoro::Task<QByteArray> derive(std::string pin, QByteArray salt, int iterations);
    QCoro::Task<bool> lockHolds(const std::optional<std::int64_t>& lockedUntilMs);

    AppDatabase& m_database;
    TrustedClock& m_trustedClock;
    WallClock m_wallClock;
    int m_iterations;
    RandomSource m_random;
};

} // namespace pos::app
