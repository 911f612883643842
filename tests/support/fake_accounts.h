// The account endpoints of the fake business server over in-memory accounts: creation,
// sign-in with business choice and two-factor codes, enrolment, security questions, password
// change and recovery. Each account is a manager of the fake back office, so its token also
// opens the back office.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

struct FakeAccount {
    std::size_t manager = 0; // index into FakeBackOffice::managers
    std::string businessName;
    std::string home = "owner";
    bool enrolled = true; // false: a sign-in gets a two-factor set-up token instead of a token
    bool questionsSet = true;
    bool passwordChangeRequired = false;
    std::map<std::string, std::string> answers; // question key -> answer, in the keys' order
};

// What the answers of sign-in, creation and confirmation say of the device.
enum class FakeDeviceAnswer { none, token, recordOnly };

class FakeAccounts {
public:
    FakeAccounts(FakeBusinessServer& server, FakeBackOffice& backOffice);

    // An account of the business `code` (`businessName`) with the role of `home` ("pos" for a
    // cashier); enrolled, with its questions set and no password change pending.
    FakeAccount& addAccount(std::string code, std::string businessName, std::string email,
                            std::string password, std::string home = "owner");
    FakeManager& managerOf(const FakeAccount& account);

    std::vector<FakeAccount> accounts;
    bool signUpOpen = true;                            // false: creation answers 404
    FakeDeviceAnswer device = FakeDeviceAnswer::token; // the fake business's device and token
    int failedSignInsAllowed = 5;                      // then 429 until a sign-in succeeds
    std::string authenticatorCode = "123456";          // the code an enrolled authenticator shows
    std::vector<std::string> recoveryCodes = {"rc-1111", "rc-2222"};
    Json questions = {{"pet", "Name of your first pet?"},
                      {"street", "Street you grew up on?"},
                      {"teacher", "Your first teacher's name?"}};
    // Told every successful account sign-in: the e-mail and the business code.
    std::function<void(const std::string&, const std::string&)> onSignIn;

private:
    void addRoutes(FakeBusinessServer& server);
    FakeAnswer signIn(const RecordedRequest& request);
    FakeAnswer createAccount(const RecordedRequest& request);
    FakeAnswer startTwoFactor(const RecordedRequest& request) const;
    FakeAnswer confirmTwoFactor(const RecordedRequest& request);
    FakeAnswer securityQuestions(const RecordedRequest& request);
    FakeAnswer saveSecurityQuestions(const RecordedRequest& request);
    FakeAnswer startRecovery(const RecordedRequest& request);
    FakeAnswer finishRecovery(const RecordedRequest& request);
    // The AccountSignedIn answer for the account, with a token or a set-up token.
    FakeAnswer signedIn(std::size_t index);
    FakeAccount* accountOfToken(const RecordedRequest& request);
    bool passwordMatches(const FakeAccount& account, const std::string& password);

    FakeBusinessServer& m_server;
    FakeBackOffice& m_backOffice;
    std::map<std::string, std::size_t> m_setupTokens;    // token -> index into accounts
    std::map<std::string, std::size_t> m_recoveryTokens; // token -> index into accounts
    int m_failedSignIns = 0;
    int m_issued = 0;
};

} // namespace pos::test
