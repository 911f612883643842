// What the account endpoints answer and what each step of the account sign-in hands to the
// next: the signed-in account, its stores, and the records that name the step still to come.
#pragma once

#include "pos_app/manager/manager_user.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pos::app {

struct StoreInfo {
    std::string id;
    std::string name;
    bool isActive = true; // false only when the server says exactly false
    bool till = false;    // true only when the server says exactly true

    static StoreInfo fromJson(const Json& store);
    bool operator==(const StoreInfo&) const = default;
};

// The server's answer to a sign-in, an account creation or a two-factor confirmation. Its
// tokens live only in memory, in this record and in the sessions made from it.
struct AccountSignedIn {
    ManagerUser user;
    std::string home = "pos"; // "pos" is the till; "owner", "manager", "stock" manage
    std::string businessCode;
    std::string businessName;
    std::vector<StoreInfo> stores;
    std::optional<std::string> token;               // the account token
    std::optional<std::string> twoFactorSetupToken; // instead of the token until enrolled
    std::optional<std::string> deviceToken;         // this device's new bearer token
    std::optional<Json> device;                     // the device record beside it
    bool securityQuestionsSet = true;
    bool passwordChangeRequired = false;

    // Reads an answer's "data" object; a BadRow names the key that is missing or wrong.
    static AccountSignedIn fromJson(const Json& data);

    bool managesBusiness() const;
    AccountSignedIn withSecurityQuestionsSet() const;
    AccountSignedIn withPasswordChanged() const;
    bool operator==(const AccountSignedIn&) const = default;
};

struct TwoFactorSetupNeeded {
    AccountSignedIn signedIn;
    std::string setupToken;
};

struct SecurityQuestionsNeeded {
    AccountSignedIn signedIn;
    std::string token;
};

struct PasswordChangeNeeded {
    AccountSignedIn signedIn;
    std::string token;
};

// Signed in, but this device holds no till: only the back office is open.
struct SignedInWithoutTill {};

// What a sign-in step leads to; the screens show the step it names.
using AccountStep = std::variant<AccountSignedIn, SignedInWithoutTill, TwoFactorSetupNeeded,
                                 SecurityQuestionsNeeded, PasswordChangeNeeded>;

struct BusinessChoice {
    std::string code;
    std::string name;
    bool operator==(const BusinessChoice&) const = default;
};

// The e-mail address belongs to several businesses: the sign-in must name one of them.
class ChooseBusiness : public std::exception {
public:
    explicit ChooseBusiness(std::vector<BusinessChoice> businesses)
        : m_businesses(std::move(businesses))
    {
    }
    const std::vector<BusinessChoice>& businesses() const { return m_businesses; }
    const char* what() const noexcept override { return "Choose a business"; }

private:
    std::vector<BusinessChoice> m_businesses;
};

// The secret to enter in an authenticator app, and the one-time recovery codes.
struct TwoFactorEnrolment {
    std::string key;
    std::vector<std::string> recoveryCodes;
};

struct RecoveryStarted {
    std::string recoveryToken;
    std::vector<std::string> questions;
};

struct SecurityQuestions {
    bool isSet = false;
    std::vector<std::pair<std::string, std::string>> questions; // key, text; server order
};

} // namespace pos::app
