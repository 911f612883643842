// The server's account endpoints.
#include "pos_app/account/account_api.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/manager/typed_text.h"

#include <QString>

namespace pos::app {
namespace {

// Builds the JSON body of each account request, sends it through the client and reads the answer's
// "data" object into a record. Body builders leave an optional key out instead of sending null.
// The endpoint coroutines take their arguments by value, so these live in the coroutine frame
// while the network call is pending. Answers are read after the await, so a BadRow can reach the
// caller although the server has already answered the request. Sign-in, registration and
// two-factor confirmation share one answer form; sign-in alone may also be answered with a list of
// businesses.
Json registrationBody(const AccountRegistration& account, Json device)
{
    // The confirmation repeats the same string, so a mistyped password cannot show up here; a form
    // that asks for it twice has to compare the two before calling.
    Json body = {{"owner_name", trimmedText(account.ownerName)},
                 {"business_name", trimmedText(account.businessName)},
                 {"store_name", trimmedText(account.storeName)},
                 {"email", trimmedText(account.email)},
                 {"password", account.password},
                 {"password_confirmation", account.password}};
    if (!isBlank(account.phone))
        body["phone"] = trimmedText(account.phone);
    // A constant, as AccountRegistration has no field for it: agreement to the terms has to be
    // settled before this request is made.
    body["terms"] = true;
    body["device"] = std::move(device);
    return body;
}

Json signInBody(const AccountCredentials& credentials, Json device)
{
    Json body = {{"email", trimmedText(credentials.email)}, {"password", credentials.password}};
    // AccountFlow::signIn fills this optional from a plain string, so "present but empty" is an
    // ordinary case, and testing presence alone would send an empty code. The dereference below
    // relies on isBlank being true for an unset optional.
    if (!isBlank(credentials.code))
        body["code"] = trimmedText(*credentials.code);
    // Only presence is tested here, unlike the code above: a caller without a chosen business must
    // pass nullopt, since an empty string would be sent as it is.
    if (credentials.business)
        body["business"] = *credentials.business;
    if (credentials.deviceToken)
        body["device_token"] = *credentials.deviceToken;
    body["device"] = std::move(device);
    return body;
}

Json confirmationBody(const std::string& code, Json device,
                      const std::optional<std::string>& deviceToken)
{
    // A braced list whose elements are all pairs starting with a string becomes a JSON object; an
    // element of another form would turn the whole list into an array.
    Json body = {{"code", trimmedText(code)}, {"device", std::move(device)}};
    if (deviceToken)
        body["device_token"] = *deviceToken;
    return body;
}

// The answers are trimmed here and in resetBody alike. Both must treat them the same way, or an
// answer saved from text with a stray space would differ from the one typed during recovery.
Json questionsBody(const std::string& currentPassword, const std::string& first,
                   const std::string& firstAnswer, const std::string& second,
                   const std::string& secondAnswer)
{
    return {{"current_password", currentPassword},
            {"first", first},
            {"first_answer", trimmedText(firstAnswer)},
            {"second", second},
            {"second_answer", trimmedText(secondAnswer)}};
}

Json passwordBody(const std::string& currentPassword, const std::string& password)
{
    return {{"current_password", currentPassword},
            {"password", password},
            {"password_confirmation", password}};
}

Json recoveryBody(const std::string& email, const std::string& code,
                  const std::optional<std::string>& business)
{
    Json body = {{"email", trimmedText(email)}, {"code", trimmedText(code)}};
    // The code is typed by hand here, whereas sign-in passes on one taken from the server's list.
    // " SHOP1 " is sent as "shop1". QString lowers case by Unicode rules and regardless of the
    // system locale, which a bytewise conversion of UTF-8 would not do.
    if (!isBlank(business))
        body["business"] = QString::fromStdString(trimmedText(*business)).toLower().toStdString();
    return body;
}

Json resetBody(const std::string& recoveryToken, const std::vector<std::string>& answers,
               const std::string& password)
{
    // Starts as an array so that no answers give [] and not null. The answers carry no question
    // keys, so their position is their only link to the questions and the order must be kept.
    Json trimmedAnswers = Json::array();
    for (const std::string& answer : answers)
        trimmedAnswers.push_back(trimmedText(answer));
    return {{"recovery_token", recoveryToken},
            {"answers", std::move(trimmedAnswers)},
            {"password", password},
            {"password_confirmation", password}};
}

// The businesses an ambiguous sign-in must choose from; none when the answer is a sign-in.
std::optional<std::vector<BusinessChoice>> choicesOf(const Json& data)
{
    // Anything but an array, a missing key included, means an ordinary sign-in. An empty array
    // still counts as a choice to make.
    const Json& listed = pulled::member(data, "choose_business");
    if (!listed.is_array())
        return std::nullopt;
    std::vector<BusinessChoice> choices;
    for (const Json& entry : listed) {
        if (!entry.is_object())
            throw BadRow("a business to choose is not an object");
        choices.push_back({pulled::text(entry, "code"), pulled::text(entry, "name")});
    }
    return choices;
}

SecurityQuestions questionsOf(const Json& data)
{
    SecurityQuestions result;
    // Only the boolean true counts; 1 or "true" leaves isSet false.
    result.isSet = pulled::member(data, "is_set") == Json(true);
    // The list follows the iteration order of the Json object, so the order the screens show
    // depends on how Json keeps its keys.
    for (const auto& [key, text] : pulled::object(data, "questions").items())
        result.questions.emplace_back(key, textForm(text));
    return result;
}

} // namespace

QCoro::Task<AccountSignedIn> AccountApi::registerAccount(AccountRegistration account,
                                                         Json device) const
{
    const Json answer = co_await m_client.post(QStringLiteral("app/register"),
                                               registrationBody(account, std::move(device)));
    co_return AccountSignedIn::fromJson(server_object::dataObject(answer));
}

QCoro::Task<AccountSignedIn> AccountApi::signIn(AccountCredentials credentials, Json device) const
{
    const Json answer = co_await m_client.post(QStringLiteral("app/sign-in"),
                                               signInBody(credentials, std::move(device)));
    const Json& data = server_object::dataObject(answer);
    // Has to come before fromJson, which demands a user and a business and would report an answer
    // that only lists choices as a BadRow. The caller signs in again with the chosen code in
    // credentials.business.
    if (auto choices = choicesOf(data))
        throw ChooseBusiness(std::move(*choices));
    co_return AccountSignedIn::fromJson(data);
}

QCoro::Task<TwoFactorEnrolment> AccountApi::startTwoFactor() const
{
    // No body is sent: the account is known by the bearer alone, so the client must have been
    // built with the set-up token, as AccountFlow does.
    const Json answer = co_await m_client.post(QStringLiteral("app/two-factor"));
    const Json& data = server_object::dataObject(answer);
    pulled::text(data, "uri"); // required, though the enrolment shows the key alone
    co_return TwoFactorEnrolment{pulled::text(data, "key"),
                                 server_object::textList(data, "recovery_codes")};
}

QCoro::Task<AccountSignedIn>
AccountApi::confirmTwoFactor(std::string code, Json device,
                             std::optional<std::string> deviceToken) const
{
    const Json answer =
        co_await m_client.post(QStringLiteral("app/two-factor/confirm"),
                               confirmationBody(code, std::move(device), deviceToken));
    co_return AccountSignedIn::fromJson(server_object::dataObject(answer));
}

QCoro::Task<SecurityQuestions> AccountApi::securityQuestions() const
{
    const Json answer = co_await m_client.get(QStringLiteral("app/security-questions"));
    co_return questionsOf(server_object::dataObject(answer));
}

QCoro::Task<> AccountApi::saveSecurityQuestions(std::string currentPassword, std::string first,
                                                std::string firstAnswer, std::string second,
                                                std::string secondAnswer) const
{
    // The answer is dropped; returning without an exception is the only sign of success. All five
    // parameters are strings, so swapped arguments would still compile.
    co_await m_client.put(QStringLiteral("app/security-questions"),
                          questionsBody(currentPassword, first, firstAnswer, second, secondAnswer));
}

QCoro::Task<> AccountApi::changePassword(std::string currentPassword, std::string password) const
{
    co_await m_client.put(QStringLiteral("app/password"), passwordBody(currentPassword, password));
}

QCoro::Task<RecoveryStarted> AccountApi::startRecovery(std::string email, std::string code,
                                                       std::optional<std::string> business) const
{
    const Json answer =
        co_await m_client.post(QStringLiteral("app/recover"), recoveryBody(email, code, business));
    const Json& data = server_object::dataObject(answer);
    // The caller must keep both parts: the token goes back to finishRecovery, along with one list
    // of answers in the order of these questions.
    co_return RecoveryStarted{pulled::text(data, "recovery_token"),
                              server_object::textList(data, "questions")};
}

QCoro::Task<> AccountApi::finishRecovery(std::string recoveryToken,
                                         std::vector<std::string> answers,
                                         std::string password) const
{
    // Yields no session; after a reset the user still has to sign in with the new password.
    co_await m_client.post(QStringLiteral("app/recover/reset"),
                           resetBody(recoveryToken, answers, password));
}

} // namespace pos::app
