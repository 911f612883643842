// The cashier signed in on this till, held for the whole application: nobody at start, a
// session after a PIN or account sign-in, nobody again after signing out.
#pragma once

#include "pos_app/manager/manager_user.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

class StaffMember;

class StaffSessionNotifier : public Notifier<std::optional<StaffSession>> {
public:
    std::optional<StaffSession> build() override { return std::nullopt; }

    // Online when the till is paired, else against the member's stored PIN verifier. A failed
    // sign-in leaves the state as it was.
    QCoro::Task<> signIn(StaffMember member, std::string pin);
    // Signs in the back-office account that has just set this till up, as the user's first
    // role (`home` when the user has none), then runs one sync and completes when it ends.
    // Throws pos::core::StateError("This device is not a till.") when the till is not paired.
    QCoro::Task<> signInWithAccount(std::string accountToken, ManagerUser user, std::string home);
    // Ends the session on this till only; the server's session is left to expire.
    void signOut() { setState(std::nullopt); }
};

extern const NotifierProvider<StaffSessionNotifier> staffSessionProvider;

} // namespace pos::app
