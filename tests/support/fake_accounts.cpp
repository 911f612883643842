// The account endpoints of the fake business server over in-memory accounts.
#include "tests/support/fake_accounts.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QString>

#include <algorithm>

namespace pos::test {

// Answers the sign-up, sign-in, two-factor, security-question and recovery routes under "app/". An
// account here holds only an index into the back office's managers; the e-mail, password, business
// code and two-factor code live in the manager, so both fakes check the same credentials. Sign-in,
// creation and two-factor confirmation all end in signedIn(), which gives an enrolled account a
// live manager token and any other a set-up token that confirmation trades for a live one.
// Recovery takes two calls joined by a recovery token. Set-up and recovery tokens store positions
// in `accounts`, so removing or reordering accounts while one is outstanding would point it at
// another account.
FakeAccounts::FakeAccounts(FakeBusinessServer& server, FakeBackOffice& backOffice)
    : m_server(server), m_backOffice(backOffice)
{
    // The back office reports an index into its managers, the same number FakeAccount::manager
    // holds, so a password changed there clears the pending flag here.
    m_backOffice.onPasswordChanged = [this](std::size_t manager) {
        for (FakeAccount& account : accounts)
            if (account.manager == manager)
                account.passwordChangeRequired = false;
    };
    addRoutes(server);
}

// The manager is created first because the account needs its index. The returned reference points
// into `accounts` and may dangle after the next addAccount.
FakeAccount& FakeAccounts::addAccount(std::string code, std::string businessName, std::string email,
                                      std::string password, std::string home)
{
    FakeManager& manager = m_backOffice.addManager(email, std::move(password));
    // Replaces the business "corner" that addManager gives every new manager.
    manager.business = std::move(code);
    // Only the role is translated: an account with home "pos" gets the role "cashier", while its
    // home stays "pos" in the sign-in answer. Any other home doubles as the role.
    manager.user["roles"] = Json::array({home == "pos" ? "cashier" : home});
    FakeAccount account;
    // addManager has just appended the manager, so its index is the last one.
    account.manager = m_backOffice.managers.size() - 1;
    account.businessName = std::move(businessName);
    account.home = std::move(home);
    // The keys must be ones `questions` knows for recovery to ask their full text. The map sorts
    // them, so recovery expects "Rex" before "Elm".
    account.answers = {{"pet", "Rex"}, {"street", "Elm"}};
    accounts.push_back(std::move(account));
    return accounts.back();
}

// Looked up by index each time, since a pointer kept in the account would dangle once the
// managers' vector grows.
FakeManager& FakeAccounts::managerOf(const FakeAccount& account)
{
    return m_backOffice.managers[account.manager];
}

void FakeAccounts::addRoutes(FakeBusinessServer& server)
{
    // Wraps a member function as a route callback. The callbacks capture `this`, so the object
    // must stay at its address for as long as requests arrive.
    const auto route = [this](FakeAnswer (FakeAccounts::*handler)(const RecordedRequest&)) {
        return [this, handler](const RecordedRequest& r) { return (this->*handler)(r); };
    };
    server.on("POST", QStringLiteral("app/sign-in"), route(&FakeAccounts::signIn));
    server.on("POST", QStringLiteral("app/register"), route(&FakeAccounts::createAccount));
    // startTwoFactor is const, and a pointer to a const member does not convert to the type
    // `route` takes, hence its own lambda.
    server.on("POST", QStringLiteral("app/two-factor"),
              [this](const RecordedRequest& r) { return startTwoFactor(r); });
    server.on("POST", QStringLiteral("app/two-factor/confirm"),
              route(&FakeAccounts::confirmTwoFactor));
    server.on("GET", QStringLiteral("app/security-questions"),
              route(&FakeAccounts::securityQuestions));
    server.on("PUT", QStringLiteral("app/security-questions"),
              route(&FakeAccounts::saveSecurityQuestions));
    server.on("POST", QStringLiteral("app/recover"), route(&FakeAccounts::startRecovery));
    server.on("POST", QStringLiteral("app/recover/reset"), route(&FakeAccounts::finishRecovery));
}

FakeAnswer FakeAccounts::signIn(const RecordedRequest& request)
{
    // Checked before the credentials: with 5 allowed, five failures make the next request answer
    // 429 whatever password it carries.
    if (m_failedSignIns >= failedSignInsAllowed)
        return FakeAnswer::error(429, "too_many_attempts");
    const Json body = BodyFields(request).body();
    const std::string email = textOf(body, "email");
    // An absent "business" matches accounts of every business. One that is present but not text
    // becomes "", which matches only an empty code.
    const std::optional<std::string> business =
        body.contains("business") ? std::optional(textOf(body, "business")) : std::nullopt;
    // The same e-mail and password may belong to accounts in several businesses, so all matches
    // are collected before deciding.
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const FakeManager& manager = managerOf(accounts[i]);
        if (manager.email == email && passwordMatches(accounts[i], textOf(body, "password")) &&
            (!business || manager.business == *business))
            matching.push_back(i);
    }
    if (matching.empty()) {
        // Only unmatched credentials count as failures; a business choice, a suspension or a wrong
        // two-factor code leaves the counter as it is.
        ++m_failedSignIns;
        return fieldError("email", "These credentials do not match our records.");
    }
    // No token is given yet. The client repeats the sign-in with one of these codes as "business",
    // which narrows the match.
    if (matching.size() > 1) {
        Json choices = Json::array();
        for (std::size_t i : matching)
            choices.push_back(
                {{"code", managerOf(accounts[i]).business}, {"name", accounts[i].businessName}});
        return FakeAnswer::json(200, {{"data", {{"choose_business", choices}}}});
    }
    const FakeAccount& account = accounts[matching.front()];
    if (auto refused = m_backOffice.suspension(managerOf(account)))
        return *refused;
    const auto& required = managerOf(account).twoFactorCode;
    // Asked only of an enrolled account whose manager has a code set. addAccount sets none, so
    // such an account signs in by password alone until a test or confirmTwoFactor gives it one. An
    // account not enrolled passes through to receive its set-up token.
    if (account.enrolled && required && textOf(body, "code") != *required)
        return codeRefused(body);
    m_failedSignIns = 0;
    // Also told of accounts that will only get a set-up token; creation and confirmation do not
    // report here.
    if (onSignIn)
        onSignIn(email, managerOf(account).business);
    return signedIn(matching.front());
}

FakeAnswer FakeAccounts::createAccount(const RecordedRequest& request)
{
    if (!signUpOpen)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    const std::string email = textOf(body, "email");
    if (email.empty() || email.find('@') == std::string::npos)
        return fieldError("email", "The e-mail address is not valid.");
    // A missing password reads as "", so the length check refuses it too.
    if (textOf(body, "password").size() < 8 ||
        textOf(body, "password") != textOf(body, "password_confirmation"))
        return fieldError("password", "The password is too short or differs.");
    // The business code is derived from the name: "Corner Shop" becomes "corner-shop".
    std::string code = QString::fromStdString(textOf(body, "business_name"))
                           .toLower()
                           .replace(QLatin1Char(' '), QLatin1Char('-'))
                           .toStdString();
    FakeAccount& account =
        addAccount(std::move(code), textOf(body, "business_name"), email, textOf(body, "password"));
    managerOf(account).user["name"] = textOf(body, "owner_name");
    // addAccount gives an enrolled account with stock answers. Clearing these makes signedIn issue
    // a set-up token, and leaves recovery no questions to ask until the user saves some.
    account.enrolled = false;
    account.questionsSet = false;
    account.answers.clear();
    return signedIn(accounts.size() - 1);
}

FakeAnswer FakeAccounts::startTwoFactor(const RecordedRequest& request) const
{
    // The set-up token is only looked up, not used up, so the key can be fetched again before it
    // is confirmed.
    const auto found = m_setupTokens.find(bearerOf(request));
    if (found == m_setupTokens.end())
        return unauthenticated();
    const std::string key = "JBSWY3DPEHPK3PXP";
    // Goes to the managers directly because managerOf is not const and this method is.
    const std::string& email = m_backOffice.managers[accounts[found->second].manager].email;
    return FakeAnswer::json(200,
                            {{"data",
                              {{"key", key},
                               {"uri", "otpauth://totp/Rovalen:" + email + "?secret=" + key},
                               {"recovery_codes", recoveryCodes}}}});
}

FakeAnswer FakeAccounts::confirmTwoFactor(const RecordedRequest& request)
{
    const auto found = m_setupTokens.find(bearerOf(request));
    if (found == m_setupTokens.end())
        return unauthenticated();
    // A wrong code leaves the set-up token in place, so the client can try again with it.
    if (textOf(BodyFields(request).body(), "code") != authenticatorCode)
        return fieldError("code", "The code is wrong.");
    // The index is copied out first, as erasing the token invalidates `found`.
    const std::size_t index = found->second;
    m_setupTokens.erase(found);
    // Must precede signedIn, which would otherwise issue another set-up token. Storing the code in
    // the manager makes both this sign-in and the back office's "auth/token" ask for it from now
    // on.
    accounts[index].enrolled = true;
    managerOf(accounts[index]).twoFactorCode = authenticatorCode;
    return signedIn(index);
}

FakeAnswer FakeAccounts::securityQuestions(const RecordedRequest& request)
{
    // Wants a live manager token; a set-up token is not among the back office's tokens and is
    // answered as unauthenticated.
    const FakeAccount* account = accountOfToken(request);
    if (!account)
        return unauthenticated();
    return FakeAnswer::json(
        200, {{"data", {{"questions", questions}, {"is_set", account->questionsSet}}}});
}

FakeAnswer FakeAccounts::saveSecurityQuestions(const RecordedRequest& request)
{
    FakeAccount* account = accountOfToken(request);
    if (!account)
        return unauthenticated();
    const Json body = BodyFields(request).body();
    if (!passwordMatches(*account, textOf(body, "current_password")))
        return fieldError("current_password", "The current password is wrong.");
    const std::string first = textOf(body, "first");
    const std::string second = textOf(body, "second");
    if (!questions.contains(first))
        return fieldError("first", "Choose a question.");
    // The keys must differ because the answers are a map: a repeated key would leave a single
    // question.
    if (!questions.contains(second) || second == first)
        return fieldError("second", "Choose two different questions.");
    // Replaces both earlier answers. The map orders by key, not by choice: with "street" first and
    // "pet" second, recovery still asks "pet" first.
    account->answers = {{first, textOf(body, "first_answer")},
                        {second, textOf(body, "second_answer")}};
    account->questionsSet = true;
    return FakeAnswer::json(200, {{"data", Json::object()}});
}

FakeAnswer FakeAccounts::startRecovery(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const FakeManager& manager = managerOf(accounts[i]);
        if (manager.email == textOf(body, "email") &&
            (!body.contains("business") || manager.business == textOf(body, "business")))
            matching.push_back(i);
    }
    // Recovery works on exactly one account, so an e-mail shared by several businesses needs
    // "business" as well.
    if (matching.size() > 1)
        return fieldError("business", "Name the business.");
    const std::string code = textOf(body, "code");
    // The codes belong to the whole fake rather than to one account, and using one does not remove
    // it from the list.
    const bool known =
        std::find(recoveryCodes.begin(), recoveryCodes.end(), code) != recoveryCodes.end() ||
        code == authenticatorCode;
    // An unknown e-mail and a wrong code get the same answer.
    if (matching.empty() || !known)
        return fieldError("code", "These recovery details are wrong.");
    // The counter is shared with the set-up tokens, so no number is given out twice.
    const std::string token = "recovery-token-" + std::to_string(++m_issued);
    m_recoveryTokens[token] = matching.front();
    Json asked = Json::array();
    // Sends the question's text, or the bare key when `questions` does not list it. finishRecovery
    // expects the answers in this same key order.
    for (const auto& [key, answer] : accounts[matching.front()].answers)
        asked.push_back(questions.value(key, key));
    return FakeAnswer::json(200, {{"data", {{"recovery_token", token}, {"questions", asked}}}});
}

FakeAnswer FakeAccounts::finishRecovery(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const auto found = m_recoveryTokens.find(textOf(body, "recovery_token"));
    if (found == m_recoveryTokens.end())
        return fieldError("recovery_token", "Start the recovery again.");
    FakeAccount& account = accounts[found->second];
    Json expected = Json::array();
    for (const auto& [key, answer] : account.answers)
        expected.push_back(answer);
    // Compares whole arrays, so order, count and spelling must all match. A missing "answers"
    // reads as null, which differs even from an empty array.
    if (body.value("answers", Json()) != expected)
        return fieldError("answers", "The answers are wrong.");
    if (textOf(body, "password").size() < 8 ||
        textOf(body, "password") != textOf(body, "password_confirmation"))
        return fieldError("password", "The password is too short or differs.");
    // Written straight to the manager, so onPasswordChanged is not called and
    // passwordChangeRequired keeps its value.
    managerOf(account).password = textOf(body, "password");
    // Removed only on success; refused answers or a refused password can be sent again with the
    // same token.
    m_recoveryTokens.erase(found);
    return FakeAnswer::json(200, {{"data", Json::object()}});
}

FakeAnswer FakeAccounts::signedIn(std::size_t index)
{
    const FakeAccount& account = accounts[index];
    const FakeManager& manager = managerOf(account);
    Json data = {{"user", manager.user},
                 {"home", account.home},
                 {"business", {{"code", manager.business}, {"name", account.businessName}}},
                 {"stores", Json::array({{{"id", "store-1"}, {"name", "Main street"}}})}};
    if (account.enrolled) {
        // Takes the manager's index, not `index`, which counts accounts; the two differ once a
        // manager exists without an account.
        data["token"] = m_backOffice.issueToken(account.manager);
    } else {
        const std::string setup = "setup-token-" + std::to_string(++m_issued);
        m_setupTokens[setup] = index;
        data["two_factor_setup_token"] = setup;
    }
    const FakeBusiness& business = m_server.business();
    // With FakeDeviceAnswer::none the answer has no "device" key at all.
    if (device == FakeDeviceAnswer::token)
        data["device"] = {{"token", business.deviceToken}, {"device", business.device}};
    else if (device == FakeDeviceAnswer::recordOnly)
        data["device"] = {{"device", business.device}};
    data["security_questions_set"] = account.questionsSet;
    data["password_change_required"] = account.passwordChangeRequired;
    return FakeAnswer::json(200, {{"data", data}});
}

// Goes from token to manager index to account. Null also for a live token of a manager added
// without an account.
FakeAccount* FakeAccounts::accountOfToken(const RecordedRequest& request)
{
    const auto found = m_backOffice.tokens.find(bearerOf(request));
    if (found == m_backOffice.tokens.end())
        return nullptr;
    for (FakeAccount& account : accounts)
        if (account.manager == found->second)
            return &account;
    return nullptr;
}

bool FakeAccounts::passwordMatches(const FakeAccount& account, const std::string& password)
{
    return managerOf(account).password == password;
}

} // namespace pos::test
