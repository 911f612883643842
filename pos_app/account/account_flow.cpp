// The account sign-in, step by step.
#include "pos_app/account/account_flow.h"

#include "pos_app/account/device_description.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/device/device_service.h"
#include "pos_app/manager/typed_text.h"
#include "pos_core/errors.h"

namespace pos::app {
namespace {

// Runs the account sign-in as coroutines that fetch the host's services, build an AccountApi with
// the bearer the step needs and make one request. Answers to a sign-in, registration or two-factor
// confirmation pass through received, afterSignIn and finish; the chain stops early with a record
// when the user has something left to do, and the call that settles it re-enters the chain.
// Lasting effects go to the device database, the device service and the host. Each step copies the
// host pointer before its first await and does not use the flow object afterwards, so the flow may
// be destroyed while a step is pending.
Json lastSignIn(const std::string& business, const std::string& email)
{
    return {{"business", business}, {"email", trimmedText(email)}};
}

// The closure owns its copy of the token, so the getter stays valid after the calling coroutine's
// argument is gone. The token is fixed: another token needs another client, which is why each step
// builds its own.
TokenGetter bearer(std::optional<std::string> token)
{
    return [token = std::move(token)]() -> std::optional<QString> {
        if (!token)
            return std::nullopt;
        return QString::fromStdString(*token);
    };
}

} // namespace

Json AccountFlow::deviceInfo()
{
    return deviceDescription(DeviceFacts::current());
}

QCoro::Task<QUrl> AccountFlow::server(Host host, AccountServices services)
{
    const auto stored =
        co_await DeviceValueAccess::value(*services.database, std::string(DeviceKeys::serverUrl));
    if (!stored)
        co_return host->defaultServer();
    // Strict parsing leaves a malformed stored address as an invalid URL, where tolerant parsing
    // would repair it, for instance by turning a lone "%" into "%25".
    co_return QUrl(QString::fromStdString(*stored), QUrl::StrictMode);
}

QCoro::Task<AccountApi> AccountFlow::api(Host host, AccountServices services,
                                         std::optional<std::string> token)
{
    const QUrl address = co_await server(host, services);
    // The network manager is handed over by dereferencing a plain pointer. Each step therefore
    // keeps its own services local while it uses the result, because the owner in it holds the
    // manager open.
    co_return AccountApi(ApiClient(address, *services.http, bearer(std::move(token))));
}

QCoro::Task<AccountStep> AccountFlow::signIn(std::optional<std::string> business, std::string code,
                                             std::string email, std::string password) const
{
    const Host host = m_host;
    AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, std::nullopt);
    std::optional<std::string> deviceToken = co_await services.tokens->read();
    // The order must match the fields of AccountCredentials; the last three are optional strings,
    // so a swap would compile. The email is copied, not moved, because received needs it below.
    AccountCredentials credentials{email, std::move(password), std::move(code), std::move(business),
                                   std::move(deviceToken)};
    AccountSignedIn signedIn = co_await account.signIn(std::move(credentials), deviceInfo());
    co_return co_await received(host, std::move(services), std::move(signedIn), std::move(email));
}

QCoro::Task<AccountStep> AccountFlow::registerAccount(AccountRegistration registration) const
{
    const Host host = m_host;
    AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, std::nullopt);
    // Copied before the registration is moved into the request, which would leave its email
    // unspecified.
    std::string email = registration.email;
    AccountSignedIn signedIn =
        co_await account.registerAccount(std::move(registration), deviceInfo());
    co_return co_await received(host, std::move(services), std::move(signedIn), std::move(email));
}

QCoro::Task<TwoFactorEnrolment> AccountFlow::startTwoFactor(TwoFactorSetupNeeded step) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, step.setupToken);
    co_return co_await account.startTwoFactor();
}

QCoro::Task<AccountStep> AccountFlow::confirmTwoFactor(TwoFactorSetupNeeded step,
                                                       std::string code) const
{
    const Host host = m_host;
    AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, step.setupToken);
    // Read again and not carried in the step, because the sign-in that led here may have paired
    // the device in the meantime.
    std::optional<std::string> deviceToken = co_await services.tokens->read();
    AccountSignedIn signedIn =
        co_await account.confirmTwoFactor(std::move(code), deviceInfo(), std::move(deviceToken));
    // No email is typed in this step, so the one remembered comes from the user in the earlier
    // answer. This answer takes the full path again, pairing included.
    co_return co_await received(host, std::move(services), std::move(signedIn),
                                step.signedIn.user.email);
}

QCoro::Task<std::vector<std::pair<std::string, std::string>>>
AccountFlow::securityQuestions(SecurityQuestionsNeeded step) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, step.token);
    // The isSet flag is dropped, since this step is reached only while the account record says the
    // questions are not set.
    co_return (co_await account.securityQuestions()).questions;
}

QCoro::Task<AccountStep>
AccountFlow::saveSecurityQuestions(SecurityQuestionsNeeded step, std::string currentPassword,
                                   std::string first, std::string firstAnswer, std::string second,
                                   std::string secondAnswer) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, step.token);
    co_await account.saveSecurityQuestions(std::move(currentPassword), std::move(first),
                                           std::move(firstAnswer), std::move(second),
                                           std::move(secondAnswer));
    // The request returns no new account record, so the flag is set on a copy. With the old
    // record, afterSignIn would ask for the questions again; with the copy it moves on to the
    // password check or finishes.
    co_return co_await afterSignIn(host, step.signedIn.withSecurityQuestionsSet(), step.token);
}

QCoro::Task<AccountStep> AccountFlow::changeRequiredPassword(PasswordChangeNeeded step,
                                                             std::string currentPassword,
                                                             std::string newPassword) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, step.token);
    co_await account.changePassword(std::move(currentPassword), std::move(newPassword));
    // Clearing the flag on a copy keeps afterSignIn from asking for the change again. The session
    // goes on with the token obtained before the change.
    co_return co_await afterSignIn(host, step.signedIn.withPasswordChanged(), step.token);
}

QCoro::Task<RecoveryStarted> AccountFlow::startRecovery(std::optional<std::string> business,
                                                        std::string code, std::string email) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, std::nullopt);
    // The argument order differs from this method's own: email, code, business here against
    // business, code, email above.
    co_return co_await account.startRecovery(std::move(email), std::move(code),
                                             std::move(business));
}

QCoro::Task<> AccountFlow::finishRecovery(std::vector<std::string> answers, std::string newPassword,
                                          std::string recoveryToken) const
{
    const Host host = m_host;
    const AccountServices services = co_await host->services();
    const AccountApi account = co_await api(host, services, std::nullopt);
    co_await account.finishRecovery(std::move(recoveryToken), std::move(answers),
                                    std::move(newPassword));
}

QCoro::Task<AccountStep> AccountFlow::received(Host host, AccountServices services,
                                               AccountSignedIn signedIn, std::string email)
{
    // Stored before the tokens are looked at, so the business and email are remembered even if the
    // user leaves during two-factor enrolment.
    co_await DeviceValueAccess::setJson(*services.database, std::string(DeviceKeys::managerSignIn),
                                        lastSignIn(signedIn.businessCode, email));
    const QUrl address = co_await server(host, services);
    // Without pairing, the address in use is written down, so a default becomes this device's
    // stored server and a later change of the default does not move it. With a device token, adopt
    // gets the address instead. Dereferencing the device record relies on
    // AccountSignedIn::fromJson, which sets it whenever it sets the device token.
    if (!signedIn.deviceToken) {
        co_await DeviceValueAccess::setValue(*services.database, std::string(DeviceKeys::serverUrl),
                                             address.toString().toStdString());
    } else {
        co_await services.device->adopt(*signedIn.device, address, *signedIn.deviceToken);
    }
    // An account token wins if both are present. The set-up token is copied out first because the
    // braces below move signedIn before their second element is evaluated.
    if (!signedIn.token && signedIn.twoFactorSetupToken) {
        std::string setupToken = *signedIn.twoFactorSetupToken;
        co_return TwoFactorSetupNeeded{std::move(signedIn), std::move(setupToken)};
    }
    if (!signedIn.token)
        throw core::FormatError("The sign-in answer holds no token", "data");
    std::string token = *signedIn.token;
    co_return co_await afterSignIn(host, std::move(signedIn), std::move(token));
}

QCoro::Task<AccountStep> AccountFlow::afterSignIn(Host host, AccountSignedIn signedIn,
                                                  std::string token)
{
    // Each check is passed once its flag is settled. An owner with both open gets
    // SecurityQuestionsNeeded, after saving PasswordChangeNeeded, and after the change reaches
    // finish. A manager without questions goes straight to the password check.
    if (signedIn.home == "owner" && !signedIn.securityQuestionsSet)
        co_return SecurityQuestionsNeeded{std::move(signedIn), std::move(token)};
    if (signedIn.passwordChangeRequired)
        co_return PasswordChangeNeeded{std::move(signedIn), std::move(token)};
    co_return co_await finish(host, std::move(signedIn), std::move(token));
}

QCoro::Task<AccountStep> AccountFlow::finish(Host host, AccountSignedIn signedIn, std::string token)
{
    // Asked after received has paired the device, so a till adopted by this very sign-in already
    // counts.
    const bool till = co_await host->hasTill();
    const bool manages = signedIn.managesBusiness();
    // An "owner" on a till gets a back-office session and also continues below; "pos" on a till
    // gets none; "pos" without a till gets one, as the back office is all that is left to open.
    if (manages || !till)
        host->adoptManagerSession(signedIn.businessCode, token, signedIn.user);
    if (!till) {
        // This path ends without activation, staff sign-in or a call to go, so moving the screen
        // is left to whoever receives the record.
        host->setNoTillReason("role");
        co_return SignedInWithoutTill{};
    }
    // Clears a reason left by an earlier sign-in on this device.
    host->setNoTillReason(std::nullopt);
    host->setTillRequested(!manages);
    // Activation and its sync come before the staff sign-in, and navigation comes last. If either
    // await throws, the screen has not been moved from here, but a manager session adopted above
    // is not undone.
    co_await host->activateTill();
    co_await host->signInStaff(token, signedIn.user, signedIn.home);
    host->go(signedIn.home == "pos" ? QStringLiteral("/sell") : QStringLiteral("/dashboard"));
    co_return signedIn;
}

} // namespace pos::app
