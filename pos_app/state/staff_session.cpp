// The cashier signed in on this till.
#include "pos_app/state/staff_session.h"

#include "pos_app/data/database.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/sync_controller.h"
#include "pos_core/errors.h"

namespace pos::app {

// Signs a cashier in by PIN or by back-office account and publishes the session as the notifier's
// state. Both ways wait for the services, then for the API client, and set the state only after
// the sign-in call has succeeded. A missing client is passed on as null for a PIN, but ends an
// account sign-in, which needs the server.
QCoro::Task<> StaffSessionNotifier::signIn(StaffMember member, std::string pin)
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    const auto client = co_await services->client();
    auto session = co_await services->staffAuth().signIn(std::move(member), std::move(pin),
                                                         client ? &*client : nullptr);
    setState(std::move(session));
}

QCoro::Task<> StaffSessionNotifier::signInWithAccount(std::string accountToken, ManagerUser user,
                                                      std::string home)
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    const auto client = co_await services->client();
    if (!client)
        throw core::StateError("This device is not a till.");
    auto token =
        co_await services->staffAuth().openAccountSession(std::move(accountToken), *client);
    // With the roles owner and cashier, in that order, the session gets owner; with no roles it
    // gets home.
    auto role = user.roles.empty() ? std::move(home) : user.roles.front();
    // Set before the sync, so the session is already in place while it runs and stays if it fails.
    setState(StaffSession{user.id, user.name, std::move(role), std::move(token)});
    co_await self.notifier(syncControllerProvider).syncNow();
}

const NotifierProvider<StaffSessionNotifier> staffSessionProvider;

} // namespace pos::app
