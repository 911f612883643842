// The account sign-in: from a signed-out device to a paired till (or the back office alone),
// one step per call, each answering with the record of the step that comes next.
#pragma once

#include "pos_app/account/account_api.h"
#include "pos_app/account/account_records.h"
#include "pos_app/device/device_token_store.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace pos::app {

class AppDatabase;
class DeviceService;

// The till's services a step works with; `owner` keeps them open while it does.
struct AccountServices {
    std::shared_ptr<void> owner;
    AppDatabase* database = nullptr;
    QNetworkAccessManager* http = nullptr;
    DeviceTokenStore* tokens = nullptr;
    DeviceService* device = nullptr;
};

// What the flow asks of the app around it: its services, and the sessions, stage and screen
// it moves once an account is signed in. The app's state gives the real ones.
class AccountFlowHost {
public:
    virtual ~AccountFlowHost() = default;
    // Waits for the till's services to be open.
    virtual QCoro::Task<AccountServices> services() = 0;
    // The server used while none is stored.
    virtual QUrl defaultServer() = 0;
    // Whether this device is a till: a server address and a device token are stored.
    virtual QCoro::Task<bool> hasTill() = 0;
    virtual void adoptManagerSession(std::string business, std::string token, ManagerUser user) = 0;
    virtual void setNoTillReason(std::optional<std::string> reason) = 0;
    virtual void setTillRequested(bool requested) = 0;
    // Takes a register activation and syncs; a device without a register stays unassigned.
    virtual QCoro::Task<> activateTill() = 0;
    // The account's user becomes the till's signed-in staff member.
    virtual QCoro::Task<> signInStaff(std::string accountToken, ManagerUser user,
                                      std::string home) = 0;
    virtual void go(QString location) = 0;
};

// Keeps nothing between calls: what a later step needs travels in the records, which the
// screens hold and hand back. The account token lives only in those records and in the
// back-office session. Failures are the server's ApiException, a BadRow for an answer
// without what it must hold, or the failure of a step after the sign-in.
class AccountFlow {
public:
    explicit AccountFlow(std::shared_ptr<AccountFlowHost> host) : m_host(std::move(host)) {}

    // This computer, as every request that describes the device sends it.
    static Json deviceInfo();

    // Throws ChooseBusiness when the e-mail address belongs to several businesses.
    QCoro::Task<AccountStep> signIn(std::optional<std::string> business, std::string code,
                                    std::string email, std::string password) const;
    QCoro::Task<AccountStep> registerAccount(AccountRegistration account) const;
    QCoro::Task<TwoFactorEnrolment> startTwoFactor(TwoFactorSetupNeeded step) const;
    QCoro::Task<AccountStep> confirmTwoFactor(TwoFactorSetupNeeded step, std::string code) const;
    QCoro::Task<std::vector<std::pair<std::string, std::string>>>
    securityQuestions(SecurityQuestionsNeeded step) const;
    QCoro::Task<AccountStep> saveSecurityQuestions(SecurityQuestionsNeeded step,
                                                   std::string currentPassword, std::string first,
                                                   std::string firstAnswer, std::string second,
                                                   std::string secondAnswer) const;
    QCoro::Task<AccountStep> changeRequiredPassword(PasswordChangeNeeded step,
                                                    std::string currentPassword,
                                                    std::string newPassword) const;
    QCoro::Task<RecoveryStarted> startRecovery(std::optional<std::string> business,
                                               std::string code, std::string email) const;
    QCoro::Task<> finishRecovery(std::vector<std::string> answers, std::string newPassword,
                                 std::string recoveryToken) const;

private:
    using Host = std::shared_ptr<AccountFlowHost>;

    // The stored "server_url", or the default server while none is stored.
    static QCoro::Task<QUrl> server(Host host, AccountServices services);
    // The account endpoints at that server, with `token` as the bearer when one is given.
    static QCoro::Task<AccountApi> api(Host host, AccountServices services,
                                       std::optional<std::string> token);
    // Remembers the sign-in, pairs the device when the answer carries a device token, and
    // goes on to two-factor enrolment or the checks after a sign-in.
    static QCoro::Task<AccountStep> received(Host host, AccountServices services,
                                             AccountSignedIn signedIn, std::string email);
    // The owner's security questions come before a required password change.
    static QCoro::Task<AccountStep> afterSignIn(Host host, AccountSignedIn signedIn,
                                                std::string token);
    static QCoro::Task<AccountStep> finish(Host host, AccountSignedIn signedIn, std::string token);

    Host m_host;
};

} // namespace pos::app
