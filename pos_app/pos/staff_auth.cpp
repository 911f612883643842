// Staff PIN sign-in and manager approval.
#include "pos_app/pos/staff_auth.h"

#include "pos_app/api/api_client.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/activation_context.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/json_member.h"
#include "pos_core/rule_violation.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <exception>
#include <set>
#include <stdexcept>
#include <vector>

namespace pos::app {

namespace {

// The first of the four fields, parted by "$", that rememberPin writes: scheme, iteration count,
// salt and hash, the last two in Base64.
constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr int saltBytes = 16;
// Sets both the output buffer and the length asked of OpenSSL. Changing it would make every
// verifier stored at the old length fail in sameBytes, which compares lengths too.
constexpr int hashBytes = 32;
// A stored count outside this range is not ours: 0 makes the derivation fail and a huge one
// would hang the till, so such a verifier counts as absent.
constexpr std::int64_t maxIterations = 10'000'000;

const QString epochHeader = QStringLiteral("X-Activation-Epoch");

// A stored verifier taken apart, with salt and hash as raw bytes. The count is an int because
// OpenSSL takes one.
struct Verifier {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Never names the verifier: it is a secret in its own right.
[[noreturn]] void malformedVerifier()
{
    throw std::runtime_error("The stored PIN verifier is malformed");
}

QByteArray decodedBase64(const std::string& text)
{
    // With this option a stray character fails the decoding instead of being skipped. Empty text
    // decodes without an error, so it is tested for separately.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.empty())
        malformedVerifier();
    return *decoded;
}

// None when the iteration count is out of range; throws when a field does not parse.
std::optional<Verifier> parsedVerifier(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Pushes the text before each "$", and the rest follows after the loop. Empty fields are kept:
    // "a$$b" gives "a", "" and "b". The Base64 alphabet has no "$", so a salt or hash cannot split
    // a field.
    for (std::size_t end; (end = text.find('$', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    if (fields.size() != 4)
        malformedVerifier();

    const std::string& count = fields[1];
    // from_chars alone would accept a minus sign and would stop quietly at the first other
    // character, reading "600x" as 600.
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
        malformedVerifier();
    std::int64_t iterations = 0;
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), iterations);
    // Both fields are decoded before the range is judged, so broken Base64 throws even when the
    // count is out of range as well. The 0 only fills the place of the count.
    const Verifier verifier{0, decodedBase64(fields[2]), decodedBase64(fields[3])};
    // A count too long for 64 bits reports result_out_of_range and is treated like any other count
    // outside the range. What passes is at most 10,000,000, so the cast to int below loses
    // nothing.
    if (error == std::errc::result_out_of_range || iterations < 1 || iterations > maxIterations)
        return std::nullopt;
    return Verifier{static_cast<int>(iterations), verifier.salt, verifier.hash};
}

// Takes as long for a near miss as for a far one.
bool sameBytes(const QByteArray& expected, const QByteArray& derived)
{
    // Starting from the sizes makes unequal lengths fail even if the shared bytes agree: 32
    // against 16 gives 48, and the loop can only add bits. It has no early exit, which keeps the
    // time independent of where the first difference lies.
    auto diff = static_cast<unsigned>(expected.size() ^ derived.size());
    const auto common = std::min(expected.size(), derived.size());
    for (qsizetype i = 0; i < common; ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ derived[i]);
    return diff == 0;
}

// Runs on a pooled thread.
QByteArray pbkdf2Sha256(const std::string& pin, const QByteArray& salt, int iterations)
{
    QByteArray out(hashBytes, '\0');
    const int derived = PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()),
                                          reinterpret_cast<const unsigned char*>(salt.constData()),
                                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                          hashBytes, reinterpret_cast<unsigned char*>(out.data()));
    // The thread's OpenSSL state goes now, not when the pool ends the thread: that can be while
    // the process exits, after the pool was waited for, and the state was then freed racing it.
    OPENSSL_thread_stop();
    // Checked after the thread's state is released, so a failed derivation releases it too.
    if (derived != 1)
        throw std::runtime_error("The PIN key derivation failed");
    return out;
}

// The server's answer about this member's PIN or standing, not about the till, the network or
// its own load: only such an answer may take the offline PIN away.
bool refusesPinOrMember(const ApiException& error)
{
    static const std::set<std::string, std::less<>> codes{"pin_invalid", "pin_locked",
                                                          "staff_suspended", "account_suspended"};
    // A 403 with "staff_suspended" counts; a 429 with "pin_locked", any 5xx, or an answer without
    // a status or code does not.
    const auto status = error.status();
    return status && *status >= 400 && *status < 500 && *status != 429 && error.code() &&
        codes.contains(*error.code());
}

std::int64_t unixMs(DateTime time)
{
    // Relies on DateTime counting in milliseconds; signInOffline turns the number back on the same
    // footing.
    return time.time_since_epoch().count();
}

} // namespace

std::string_view failureName(StaffSignInFailure failure)
{
    // Matched to the enum by position, so a new failure needs its name at the same place. at()
    // throws for a value beyond the table.
    static constexpr std::array<std::string_view, 3> names{"wrongPin", "locked",
                                                           "needsOnlineSignIn"};
    return names.at(static_cast<std::size_t>(failure));
}

// The text is built once and kept, so the pointer from what() stays valid as long as the exception
// does.
StaffSignInException::StaffSignInException(StaffSignInFailure failure)
    : m_failure(failure), m_text("StaffSignInException(" + std::string(failureName(failure)) + ")")
{
}

StaffAuth::StaffAuth(AppDatabase& database, TrustedClock& trustedClock, WallClock wallClock,
                     int iterations, RandomSource random)
    : m_database(database), m_trustedClock(trustedClock), m_wallClock(std::move(wallClock)),
      m_iterations(iterations), m_random(std::move(random))
{
}

QCoro::Task<StaffSession> StaffAuth::signIn(StaffMember member, std::string pin,
                                            const ApiClient* client)
{
    if (client) {
        // A coroutine cannot co_await inside a catch block, so the exception is kept here and
        // forgetPin is awaited after the handler.
        std::exception_ptr refusal;
        bool refusesMember = false;
        try {
            co_return co_await signInOnline(member, pin, *client);
        } catch (const ApiException& error) {
            // A network error or timeout leaves refusal empty and control falls through to the
            // offline sign-in. Any other API error is rethrown below, so it never leads to an
            // offline attempt.
            if (error.kind() != ApiErrorKind::network && error.kind() != ApiErrorKind::timeout) {
                refusal = std::current_exception();
                refusesMember = refusesPinOrMember(error);
            }
        }
        if (refusal) {
            // Otherwise a member the server has just refused, a suspended one among them, would
            // go on signing in offline as soon as the cable is pulled.
            if (refusesMember)
                co_await forgetPin(member);
            std::rethrow_exception(refusal);
        }
    }
    co_return co_await signInOffline(member, std::move(pin));
}

QCoro::Task<> StaffAuth::forgetPin(const StaffMember& member)
{
    StaffMembersCompanion change;
    // An empty value clears the column, after which signInOffline answers needsOnlineSignIn. The
    // failed count and any lock are not touched.
    change.pinVerifier = std::optional<std::string>();
    change.pinVerifierVersion = std::optional<std::int64_t>();
    const auto& staff = m_database.staffMembers();
    co_await m_database.run([&](SqliteConnection& connection) {
        update(connection, staff).where(staff.id() == member.id()).write(change);
    });
}

QCoro::Task<StaffSession> StaffAuth::signInOnline(const StaffMember& member, const std::string& pin,
                                                  const ApiClient& client)
{
    Json body = {{"user_id", member.id()}, {"pin", pin}};
    auto token =
        co_await openSession(client, QString::fromLatin1("device/staff-sessions"), std::move(body));
    // Reached only when the server has accepted the PIN, so a refused one is never stored.
    co_await rememberPin(member, pin);
    co_return StaffSession{member.id(), member.name(), member.role(), std::move(token)};
}

QCoro::Task<std::optional<std::string>> StaffAuth::openAccountSession(std::string accountToken,
                                                                      const ApiClient& client)
{
    Json body = {{"account_token", std::move(accountToken)}};
    co_return co_await openSession(client, QString::fromLatin1("device/staff-sessions/account"),
                                   std::move(body));
}

QCoro::Task<std::optional<std::string>> StaffAuth::openSession(const ApiClient& client,
                                                               QString path, Json body)
{
    // The epoch is read from the database for each request.
    const auto activation = co_await ActivationContext::of(m_database);
    ApiTexts headers{{epochHeader, QString::number(activation.epoch)}};
    const Json answer =
        co_await client.post(path, std::optional<Json>(std::move(body)), std::move(headers));
    const Json& data = core::member(answer, "data");
    if (!data.is_object())
        throw ApiException(ApiErrorKind::malformedResponse, "POST",
                           client.requestUrl(path).path(QUrl::FullyEncoded).toStdString());
    co_return core::textMember(data, "token");
}

QCoro::Task<StaffSession> StaffAuth::signInOffline(const StaffMember& member, std::string pin)
{
    const auto& staff = m_database.staffMembers();
    // The row is read again because the caller's member may be older than the last failed try; the
    // lock, count and verifier must be the stored ones.
    const StaffMember stored = co_await m_database.run([&](SqliteConnection& connection) {
        return select(connection, staff).where(staff.id() == member.id()).getSingle();
    });
    const auto lockedUntil =
        stored.lockedUntil() ? std::optional(unixMs(*stored.lockedUntil())) : std::nullopt;
    // Judged before the PIN is looked at, so during a lock even the right PIN is refused and no
    // try is counted.
    const bool locked = co_await lockHolds(lockedUntil);
    if (locked)
        throw StaffSignInException(StaffSignInFailure::locked);
    // A verifier serves only the PIN version it was made for. Once the member's version moves on,
    // the old PIN no longer works offline.
    if (!stored.pinVerifier() || stored.pinVerifierVersion() != stored.pinVersion())
        throw StaffSignInException(StaffSignInFailure::needsOnlineSignIn);
    // Without this, matches would return false for an unusable count and the member would be
    // charged with a wrong PIN.
    if (!parsedVerifier(*stored.pinVerifier()))
        throw StaffSignInException(StaffSignInFailure::needsOnlineSignIn);

    StaffMembersCompanion change;
    // Clears a lock that has run out, unless the last branch below sets a new one.
    change.lockedUntil = std::optional<DateTime>();
    std::optional<StaffSignInFailure> failure;
    const bool pinMatches = co_await matches(*stored.pinVerifier(), std::move(pin));
    if (pinMatches) {
        change.failedPins = 0;
    } else if (stored.failedPins() + 1 < wrongPinsBeforeLock) {
        change.failedPins = stored.failedPins() + 1;
        failure = StaffSignInFailure::wrongPin;
    } else {
        // Trusted time is preferred, with the device clock as fallback when there is none. The
        // lock ends 300 seconds after it.
        const auto trusted = co_await m_trustedClock.now();
        const std::int64_t nowMs = trusted ? unixMs(*trusted) : unixMs(m_wallClock());
        change.failedPins = 0;
        change.lockedUntil = std::optional(DateTime(std::chrono::milliseconds(nowMs)) +
                                           std::chrono::seconds(lockSeconds));
        failure = StaffSignInFailure::locked;
    }
    // Written before the failure is thrown; otherwise a wrong PIN would leave no trace and the
    // lock would never come.
    co_await m_database.run([&](SqliteConnection& connection) {
        update(connection, staff).where(staff.id() == member.id()).write(change);
    });
    if (failure)
        throw StaffSignInException(*failure);
    co_return StaffSession{member.id(), member.name(), member.role(), std::nullopt};
}

// A lock holds while the trusted clock (when it has an anchor) or the device clock says so:
// setting the device clock forward must not end it early.
QCoro::Task<bool> StaffAuth::lockHolds(const std::optional<std::int64_t>& lockedUntilMs)
{
    if (!lockedUntilMs)
        co_return false;
    // Example: locked until 10:05 with the device set to 11:00, this test fails, but a trusted
    // 10:02 still holds the lock. At exactly 10:05 on both clocks it has ended.
    if (*lockedUntilMs > unixMs(m_wallClock()))
        co_return true;
    const auto trusted = co_await m_trustedClock.now();
    co_return trusted&&* lockedUntilMs > unixMs(*trusted);
}

QCoro::Task<bool> StaffAuth::matches(const std::string& verifier, std::string pin)
{
    const auto parsed = parsedVerifier(verifier);
    if (!parsed)
        co_return false;
    // Uses the salt and count stored in the verifier, not m_iterations, so verifiers made with
    // another count still match.
    const QByteArray derived = co_await derive(std::move(pin), parsed->salt, parsed->iterations);
    co_return sameBytes(parsed->hash, derived);
}

QCoro::Task<QByteArray> StaffAuth::derive(std::string pin, QByteArray salt, int iterations)
{
    // The arguments are copied into the task, so the pooled thread holds no reference into this
    // coroutine.
    QFuture<QByteArray> derived =
        QtConcurrent::run(&pbkdf2Sha256, std::move(pin), salt, iterations);
    co_return co_await derived;
}

QCoro::Task<> StaffAuth::rememberPin(StaffMember member, std::string pin)
{
    QByteArray salt(saltBytes, '\0');
    // A new salt each time, so the same PIN stored twice gives different verifiers.
    m_random(std::span(reinterpret_cast<std::uint8_t*>(salt.data()), saltBytes));
    const QByteArray hash = co_await derive(std::move(pin), salt, m_iterations);
    std::string verifier = std::string(scheme) + "$" + std::to_string(m_iterations) + "$" +
        salt.toBase64().toStdString() + "$" + hash.toBase64().toStdString();

    StaffMembersCompanion change;
    change.pinVerifier = std::optional(std::move(verifier));
    // signInOffline compares this with the row's own PIN version, so the verifier is usable only
    // while the two agree.
    change.pinVerifierVersion = std::optional(member.pinVersion());
    change.failedPins = 0;
    change.lockedUntil = std::optional<DateTime>();
    const auto& staff = m_database.staffMembers();
    co_await m_database.run([&](SqliteConnection& connection) {
        update(connection, staff).where(staff.id() == member.id()).write(change);
    });
}

QCoro::Task<StaffSession> StaffAuth::approve(StaffMember approver, std::string pin,
                                             const ApiClient* client, std::string permission)
{
    if (!permission::permissionSet(approver.permissions()).contains(permission))
        throw core::RuleViolation(core::rule_code::roleNotAllowed);
    StaffSession session = co_await signIn(approver, std::move(pin), client);
    // An offline sign-in yields no token, so there is no server session to end.
    if (client && session.token) {
        try {
            ApiTexts headers{
                {QStringLiteral("X-Staff-Session"), QString::fromStdString(*session.token)}};
            const auto activation = co_await ActivationContext::of(m_database);
            headers.push_back({epochHeader, QString::number(activation.epoch)});
            co_await client->deleteResource(QStringLiteral("device/staff-session"),
                                            std::move(headers));
        } catch (const ApiException&) {
            // The session ends on the server by itself; the approval stands.
        }
    }
    co_return session;
}

} // namespace pos::app
