// The back-office session of the app: who is signed in to the back office, whether the account
// was suspended, the one back-office client of every screen and the remembered last sign-in;
// with it the records many back-office screens share (a place, a product, a code, a transfer,
// an account, the day's figures and the pages they come in). The calls that give them are the
// features' clients, in back_office_clients.h.
#pragma once

#include "pos_app/manager/barcode_hit.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_session.h"
#include "pos_app/manager/manager_sign_in.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/place.h"
#include "pos_app/manager/product_info.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/today_report.h"
#include "pos_app/manager/transfer_info.h"
#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

namespace pos::app {

// Lives only in memory: a restart, a sign-out, a staff sign-out or a refused token ends it.
class ManagerSessionNotifier : public Notifier<std::optional<ManagerSession>> {
public:
    std::optional<ManagerSession> build() override;

    // Sets the session and clears the suspended flag only when the whole sign-in succeeded;
    // throws TwoFactorCodeNeeded, WrongCredentials or the failure unchanged.
    QCoro::Task<> signIn(ManagerCredentials credentials);
    // Clears the session at once, and the staff session of the same user (the account signed in
    // at the till), then tells the server with the old token; never fails.
    QCoro::Task<> signOut();
    // Opens the session of an account sign-in; its token is not checked here.
    void adopt(std::string business, std::string token, ManagerUser user);
    // The server refused the token: the session ends without a server call.
    void expired();
    QCoro::Task<> forgetLastSignIn();
    // A cashier signing out of the till takes the back-office session with them; a staff
    // member signing in or taking over leaves it alone.
    void staffSessionChanged(bool wasSignedIn, bool isSignedIn);
};

class AccessSuspendedNotifier : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool suspended) { setState(suspended); }
};

extern const NotifierProvider<ManagerSessionNotifier> managerSessionProvider;
// True from a refusal with "account_suspended" until the next sign-in or adopted session.
extern const NotifierProvider<AccessSuspendedNotifier> accessSuspendedProvider;
// One client for every back-office screen, rebuilt only with new services: its token getter
// reads the session at every request, and a refused token ends the session.
extern const FutureProvider<std::shared_ptr<const ManagerApi>> managerApiProvider;
// What the device remembers of the last sign-in, or none.
extern const FutureProvider<std::optional<RememberedSignIn>> lastManagerSignInProvider;

} // namespace pos::app
