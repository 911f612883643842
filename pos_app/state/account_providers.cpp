// The account sign-in in the app's state.
#include "pos_app/state/account_providers.h"

#include "pos_app/state/api_providers.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/router_provider.h"

namespace pos::app {
namespace {

// Reads the providers when a step asks, never before: the flow itself holds nothing.
class StateAccountHost : public AccountFlowHost {
public:
    explicit StateAccountHost(Ref ref) : m_ref(std::move(ref)) {}

    QCoro::Task<AccountServices> services() override
    {
        // Waits until the services are open. The four addresses are obtained through `open`, so
        // `open` itself travels with them in the same AccountServices.
        const auto open = co_await m_ref.readFuture(posServicesProvider);
        co_return AccountServices{open, &open->database(), &open->http(), &open->tokens(),
                                  &open->device()};
    }
    QUrl defaultServer() override { return m_ref.read(apiBaseUrlProvider); }
    QCoro::Task<bool> hasTill() override
    {
        const auto open = co_await m_ref.readFuture(posServicesProvider);
        co_return (co_await open->client()).has_value();
    }
    void adoptManagerSession(std::string business, std::string token, ManagerUser user) override
    {
        m_ref.notifier(managerSessionProvider)
            .adopt(std::move(business), std::move(token), std::move(user));
    }
    void setNoTillReason(std::optional<std::string> reason) override
    {
        m_ref.notifier(noTillReasonProvider).set(std::move(reason));
    }
    void setTillRequested(bool requested) override
    {
        m_ref.notifier(tillRequestedProvider).set(requested);
    }
    QCoro::Task<> activateTill() override
    {
        // Awaited, so the flow's step continues only after activation has ended, and a failure of
        // it reaches the flow.
        co_await m_ref.notifier(deviceStageProvider).activate();
    }
    QCoro::Task<> signInStaff(std::string accountToken, ManagerUser user, std::string home) override
    {
        // A copy of the callable sits in the coroutine's frame, so it outlives the sign-in awaited
        // on the next line.
        const StaffAccountSignIn signIn = m_ref.read(staffAccountSignInProvider);
        co_await signIn(std::move(accountToken), std::move(user), std::move(home));
    }
    void go(QString location) override { m_ref.read(routerProvider)->go(location); }

private:
    Ref m_ref;
};

} // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be local to this file. Their first values, none and false, come from the notifiers'
// build().
const NotifierProvider<NoTillReasonNotifier> noTillReasonProvider;
const NotifierProvider<TillRequestedNotifier> tillRequestedProvider;

const Provider<StaffAccountSignIn> staffAccountSignInProvider([](Ref ref) -> StaffAccountSignIn {
    // The function outlives this builder, so it captures the Ref by value. It looks the notifier
    // up at each call and hands back the notifier's own task, which the caller has to await.
    return [ref](std::string accountToken, ManagerUser user, std::string home) {
        return ref.notifier(staffSessionProvider)
            .signInWithAccount(std::move(accountToken), std::move(user), std::move(home));
    };
});

const Provider<std::shared_ptr<const AccountFlow>> accountFlowProvider([](Ref ref) {
    // The flow receives the only pointer to its host. Creating both reads no provider; that
    // happens when a step calls the host.
    return std::make_shared<const AccountFlow>(std::make_shared<StateAccountHost>(ref));
});

} // namespace pos::app
