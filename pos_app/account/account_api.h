// The server's account endpoints: creating an account, signing in, two-factor enrolment,
// security questions, password change and recovery.
#pragma once

#include "pos_app/account/account_records.h"
#include "pos_app/api/api_client.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct AccountRegistration {
    std::string ownerName;
    std::string businessName;
    std::string storeName;
    std::string email;
    std::string password;
    std::string phone; // sent only when not blank
};

struct AccountCredentials {
    std::string email;
    std::string password;
    std::optional<std::string> code;        // sent trimmed, only when not blank
    std::optional<std::string> business;    // the chosen business code, sent as it is
    std::optional<std::string> deviceToken; // this device's token, when it has one
};

// Names, e-mails, phone numbers, codes and answers are sent trimmed; passwords, question keys
// and the chosen business code exactly as given. The client decides the bearer: none, the
// two-factor set-up token or the account token. Failures are the client's ApiException, or a
// BadRow for an answer without the keys it must hold.
class AccountApi {
public:
    explicit AccountApi(ApiClient client) : m_client(std::move(client)) {}

    QCoro::Task<AccountSignedIn> registerAccount(AccountRegistration account, Json device) const;
    // Throws ChooseBusiness when the e-mail address belongs to several businesses.
    QCoro::Task<AccountSignedIn> signIn(AccountCredentials credentials, Json device) const;
    QCoro::Task<TwoFactorEnrolment> startTwoFactor() const;
    QCoro::Task<AccountSignedIn> confirmTwoFactor(std::string code, Json device,
                                                  std::optional<std::string> deviceToken) const;
    QCoro::Task<SecurityQuestions> securityQuestions() const;
    QCoro::Task<> saveSecurityQuestions(std::string currentPassword, std::string first,
                                        std::string firstAnswer, std::string second,
                                        std::string secondAnswer) const;
    QCoro::Task<> changePassword(std::string currentPassword, std::string password) const;
    // The business code is sent trimmed and in lower case, only when not blank.
    QCoro::Task<RecoveryStarted> startRecovery(std::string email, std::string code,
                                               std::optional<std::string> business) const;
    QCoro::Task<> finishRecovery(std::string recoveryToken, std::vector<std::string> answers,
                                 std::string password) const;

private:
    ApiClient m_client;
};

} // namespace pos::app
