// The back-office session of the app and the providers around it.
#include "pos_app/state/manager_session_notifier.h"

#include "pos_app/state/pos_services.h"
#include "pos_app/state/staff_session.h"

namespace pos::app {

std::optional<ManagerSession> ManagerSessionNotifier::build()
{
    auto& container = ref().container();
    auto staffSignedIn = std::make_shared<bool>(container.read(staffSessionProvider).has_value());
    auto following = std::make_shared<Subscription>(
        container.listen(staffSessionProvider, [this, &container, staffSignedIn] {
            const bool now = container.read(staffSessionProvider).has_value();
            staffSessionChanged(std::exchange(*staffSignedIn, now), now);
        }));
    ref().onDispose([following] { *following = Subscription(); });
    return std::nullopt;
}

QCoro::Task<> ManagerSessionNotifier::signIn(ManagerCredentials credentials)
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    ManagerSession session =
        co_await ManagerSignIn::signIn(services->database(), services->http(), credentials);
    if (!self.mounted())
        co_return;
    setState(std::move(session));
    self.notifier(accessSuspendedProvider).set(false);
    self.invalidate(lastManagerSignInProvider);
}

QCoro::Task<> ManagerSessionNotifier::signOut()
{
    if (!state())
        co_return;
    const std::string oldToken = state()->token;
    const std::string userId = state()->user.id;
    // The screens switch to the signed-out view before any network traffic, and a second
    // sign-out started meanwhile finds nothing to do.
    setState(std::nullopt);
    const Ref self = ref();
    // The account's owner signed in at the till through the account leaves the till with it:
    // nobody may go on selling, or voiding, in their name without a PIN.
    if (const auto& staff = self.read(staffSessionProvider); staff && staff->userId == userId)
        self.notifier(staffSessionProvider).signOut();
    try {
        const auto services = co_await self.readFuture(posServicesProvider);
        co_await ManagerSignIn::signOut(services->database(), services->http(), oldToken);
    } catch (...) { // no services: nobody is left to tell
    }
}

void ManagerSessionNotifier::adopt(std::string business, std::string token, ManagerUser user)
{
    ref().notifier(accessSuspendedProvider).set(false);
    setState(ManagerSession{std::move(token), std::move(user), std::move(business)});
    // The account sign-in that hands its session over has stored its own e-mail as the last.
    ref().invalidate(lastManagerSignInProvider);
}

void ManagerSessionNotifier::expired()
{
    setState(std::nullopt);
}

QCoro::Task<> ManagerSessionNotifier::forgetLastSignIn()
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    co_await ManagerSignIn::forgetLastSignIn(services->database());
    if (self.mounted())
        self.invalidate(lastManagerSignInProvider);
}

void ManagerSessionNotifier::staffSessionChanged(bool wasSignedIn, bool isSignedIn)
{
    if (wasSignedIn && !isSignedIn)
        signOut(); // not awaited: the till's sign-out must not wait for the server
}

const NotifierProvider<ManagerSessionNotifier> managerSessionProvider;
const NotifierProvider<AccessSuspendedNotifier> accessSuspendedProvider;

const FutureProvider<std::shared_ptr<const ManagerApi>>
    managerApiProvider([](Ref ref) -> QCoro::Task<std::shared_ptr<const ManagerApi>> {
        const auto services = co_await ref.future(posServicesProvider);
        // Both read the container at call time; once this client is replaced they stand down.
        TokenGetter token = [ref]() -> std::optional<QString> {
            if (!ref.mounted())
                return std::nullopt;
            const auto& session = ref.read(managerSessionProvider);
            if (!session)
                return std::nullopt;
            return QString::fromStdString(session->token);
        };
        ExpiryHandler expired = [ref](bool suspended) {
            if (!ref.mounted())
                return;
            if (suspended)
                ref.notifier(accessSuspendedProvider).set(true);
            ref.notifier(managerSessionProvider).expired();
        };
        ApiClient client = co_await ManagerSignIn::serverClient(services->database(),
                                                                services->http(), std::move(token));
        co_return std::make_shared<const ManagerApi>(std::move(client), std::move(expired));
    });

const FutureProvider<std::optional<RememberedSignIn>>
    lastManagerSignInProvider([](Ref ref) -> QCoro::Task<std::optional<RememberedSignIn>> {
        const auto services = co_await ref.future(posServicesProvider);
        co_return co_await ManagerSignIn::lastSignIn(services->database());
    });

} // namespace pos::app
