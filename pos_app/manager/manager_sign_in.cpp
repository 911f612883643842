// Signing a manager in and out of the back office on this till, apart from the app's state.
#include "pos_app/manager/manager_sign_in.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/typed_text.h"
#include "pos_app/manager/utf16_cut.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// The server's refusal as the sign-in screens tell it apart; the code comes first because a
// body naming both fields is asking for the code. Other failures are left to the caller.
void throwIfRefused(const ApiException& error, bool codeWasGiven)
{
    // Field errors are read for a rejected answer alone. For a failure of another kind this
    // returns normally, and signIn's bare throw then passes the original exception on.
    if (error.kind() != ApiErrorKind::rejected)
        return;
    if (error.fieldErrors().contains("code"))
        throw TwoFactorCodeNeeded(codeWasGiven);
    // A rejection that names neither field falls through here as well, so the caller still sees
    // the server's own error.
    if (error.fieldErrors().contains("email"))
        throw WrongCredentials::instance();
}

// The business arrives already trimmed from signIn, so the e-mail is the one text trimmed here.
// The two keys must stay the ones lastSignIn reads back; the password and the code are left out of
// what is stored.
nlohmann::ordered_json remembered(const std::string& business, const std::string& email)
{
    return {{"business", business}, {"email", trimmedText(email)}};
}

} // namespace

// Shared by signIn and signOut, which differ in the token getter they hand over. The database and
// the network manager are held by reference across a suspension, so both must outlive the task.
QCoro::Task<ApiClient> ManagerSignIn::serverClient(AppDatabase& database,
                                                   QNetworkAccessManager& http, TokenGetter token)
{
    const auto address =
        co_await DeviceValueAccess::value(database, std::string(DeviceKeys::serverUrl));
    // Must come before the address is dereferenced below; signOut swallows this error, while
    // signIn lets it through to its caller.
    if (!address)
        throw core::StateError(notRegistered);
    // StrictMode leaves a malformed stored address as an invalid URL instead of letting Qt repair
    // it into a different one.
    co_return ApiClient(QUrl(QString::fromStdString(*address), QUrl::StrictMode), http,
                        std::move(token), ApiClient::defaultTimeLimit);
}

QString ManagerSignIn::deviceName(const std::optional<nlohmann::ordered_json>& device)
{
    // A missing device becomes JSON null, so both cases share one lookup. The local copy also has
    // to stay alive while `name` refers into it.
    const nlohmann::ordered_json value = device.value_or(nullptr);
    const nlohmann::ordered_json& name = pulled::member(value, "name");
    const QString suffix =
        name.is_null() ? QStringLiteral("till") : QString::fromStdString(textForm(name));
    // The cut applies to the joined text: the prefix takes 14 units, which leaves at most 86 for
    // the name.
    return cutToUtf16(QStringLiteral("Rovalen+ POS: ") + suffix, deviceNameLimit);
}

QCoro::Task<ManagerSession> ManagerSignIn::signIn(AppDatabase& database,
                                                  QNetworkAccessManager& http,
                                                  ManagerCredentials credentials)
{
    // No session exists yet, so the getter answers none.
    TokenGetter noToken = [] { return std::optional<QString>(); };
    const ManagerApi api(co_await serverClient(database, http, std::move(noToken)));
    const auto device =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::device));
    // The members are filled by position, so this order must follow ManagerSignInRequest. The
    // credentials are copied, not moved, because the code, the business and the e-mail are read
    // again after the request.
    ManagerSignInRequest request{credentials.business, credentials.code,
                                 deviceName(device).toStdString(), credentials.email,
                                 credentials.password};
    // Declared outside the try so that the answer outlives it. Both ways out of the catch throw,
    // so it holds a value from there on.
    std::optional<ManagerToken> signedIn;
    try {
        signedIn = co_await api.signIn(std::move(request));
    } catch (const ApiException& error) {
        // A blank code counts as not given, so the screen can ask for one instead of calling it
        // wrong.
        throwIfRefused(error, !isBlank(credentials.code));
        throw;
    }
    // Reached after the server has accepted the sign-in, so a refused attempt leaves the
    // remembered entry as it was.
    const std::string business = trimmedText(credentials.business);
    co_await DeviceValueAccess::setJson(database, std::string(DeviceKeys::managerSignIn),
                                        remembered(business, credentials.email));
    co_return ManagerSession{std::move(signedIn->token), std::move(signedIn->user), business};
}

QCoro::Task<> ManagerSignIn::signOut(AppDatabase& database, QNetworkAccessManager& http,
                                     std::string oldToken)
{
    // The client is built inside the try too, so a till without a stored address also signs out
    // quietly.
    try {
        // The getter captures its own copy of the token and so does not depend on this function's
        // parameter.
        TokenGetter token = [oldToken]() -> std::optional<QString> {
            return QString::fromStdString(oldToken);
        };
        const ManagerApi api(co_await serverClient(database, http, std::move(token)));
        co_await api.signOut();
    } catch (...) {
        // The till has already forgotten the session; a server that did not hear of it lets
        // the token run out on its own.
    }
}

QCoro::Task<std::optional<RememberedSignIn>> ManagerSignIn::lastSignIn(AppDatabase& database)
{
    const std::optional<Json> stored =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::managerSignIn));
    if (!stored || !stored->is_object())
        co_return std::nullopt;
    // A missing member is no string either and gives an empty text: {"business": "acme", "email":
    // 5} is read as "acme" and an empty e-mail.
    const auto text = [&](const char* key) {
        const Json& value = pulled::member(*stored, key);
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    };
    co_return RememberedSignIn{text("business"), text("email")};
}

QCoro::Task<> ManagerSignIn::forgetLastSignIn(AppDatabase& database)
{
    co_await DeviceValueAccess::removeValue(database, std::string(DeviceKeys::managerSignIn));
}

} // namespace pos::app
