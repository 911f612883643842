// The account sign-in in the app's state: the one flow every account screen drives, and what
// it tells the gate (why this device has no till, whether the till was asked for).
#pragma once

#include "pos_app/account/account_flow.h"
#include "pos_app/state/providers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pos::app {

class NoTillReasonNotifier : public Notifier<std::optional<std::string>> {
public:
    std::optional<std::string> build() override { return std::nullopt; }
    void set(std::optional<std::string> reason) { setState(std::move(reason)); }
};

class TillRequestedNotifier : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool requested) { setState(requested); }
};

// Why the signed-in account has no till on this device ("role"), or none.
extern const NotifierProvider<NoTillReasonNotifier> noTillReasonProvider;
// True while the user of a paired till asks for the till rather than the back office.
extern const NotifierProvider<TillRequestedNotifier> tillRequestedProvider;

// Signs the account's user in as the till's staff member (account token, user, home).
using StaffAccountSignIn =
    std::function<QCoro::Task<>(std::string accountToken, ManagerUser user, std::string home)>;
extern const Provider<StaffAccountSignIn> staffAccountSignInProvider;

// The flow on the app's services, sessions, device stage and router.
extern const Provider<std::shared_ptr<const AccountFlow>> accountFlowProvider;

} // namespace pos::app
