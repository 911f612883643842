// Signing a manager in and out of the back office on this till, apart from the app's state:
// the server client on the till's stored address, the device name the server lists, the
// remembered business and e-mail, and how refusals are told apart.
#pragma once

#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_session.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pos::app {

// What the device remembers of the last manager sign-in, to fill the sign-in forms.
struct RememberedSignIn {
    QString business; // empty when none is remembered
    QString email;
};

class AppDatabase;

struct ManagerCredentials {
    std::string business;
    std::optional<std::string> code;
    std::string email;
    std::string password;
};

struct ManagerSignIn {
    static constexpr const char* notRegistered = "This till is not registered with a server.";
    static constexpr qsizetype deviceNameLimit = 100;

    // A client on the stored "server_url" with a 20-second limit; a core::StateError with
    // `notRegistered` when the till has no address.
    static QCoro::Task<ApiClient> serverClient(AppDatabase& database, QNetworkAccessManager& http,
                                               TokenGetter token);

    // "Rovalen+ POS: " and the device's name ("till" without one), cut to 100 UTF-16 units.
    static QString deviceName(const std::optional<nlohmann::ordered_json>& device);

    // Signs in with an unwatched client carrying no token, remembers the trimmed business and
    // e-mail, and gives the new session. A 422 on "code" throws TwoFactorCodeNeeded, one on
    // "email" WrongCredentials; everything else passes unchanged. Nothing is kept on failure.
    static QCoro::Task<ManagerSession> signIn(AppDatabase& database, QNetworkAccessManager& http,
                                              ManagerCredentials credentials);

    // Tells the server the old token is done with; never fails, since the session is already
    // gone on this till.
    static QCoro::Task<> signOut(AppDatabase& database, QNetworkAccessManager& http,
                                 std::string oldToken);

    // The business and e-mail of the last sign-in, or none; a remembered value that is no
    // object is none, and a member that is no text is empty.
    static QCoro::Task<std::optional<RememberedSignIn>> lastSignIn(AppDatabase& database);
    static QCoro::Task<> forgetLastSignIn(AppDatabase& database);
};

} // namespace pos::app
