// The shell's widgets over a container whose sessions, device stage and open shift the test sets
// by hand; no services open, and every screen of another area is a page named after its key.
#pragma once

#include "pos_app/manager/manager_session.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <stdexcept>

namespace pos::test {

// Takes its stage from the test, never from the services.
class HandStage : public app::DeviceStageNotifier {
public:
    // A starting stage until setStage(), setStageLoading() or failStage() replaces it.
    QCoro::Task<app::DeviceStage> build() override { co_return app::DeviceStage::unpaired; }
};

// Counts the controllers made; runs no sync.
class IdleSync : public app::SyncController {
public:
    explicit IdleSync(int& made) : m_made(made) {}
    // Counts here, when the provider builds the state, in the fixture's own counter, so the number
    // outlives the controller.
    app::SyncStatus build() override
    {
        ++m_made;
        return {};
    }

private:
    int& m_made;
};

using ShiftValue = app::AsyncValue<std::optional<app::Shift>>;

// Holds the shift value a test sets; the fixture's openShiftProvider override turns it into a
// stream.
class HandShift : public app::Notifier<ShiftValue> {
public:
    // Neither data nor error, which reads as still loading.
    ShiftValue build() override { return {}; }
};
// inline makes this one object for the whole test program, so files that include the header share
// the same provider.
inline const app::NotifierProvider<HandShift> handShiftProvider;

// Public: the tables of cases arrange the state through it.
class ShellStateTest : public ShellTest {
public:
    // The overrides go in while the container is fresh, before a test or a widget reads these
    // providers.
    ShellStateTest()
    {
        providers.overrideWith(app::posServicesProvider,
                               app::FutureProvider<std::shared_ptr<app::PosServices>>(
                                   [](app::Ref) -> QCoro::Task<std::shared_ptr<app::PosServices>> {
                                       throw std::runtime_error("no services in this test");
                                       // Not reached, but it makes the lambda a coroutine: the
                                       // throw above then fails the returned task instead of
                                       // leaving the call.
                                       co_return std::shared_ptr<app::PosServices>();
                                   }));
        providers.overrideWith(app::deviceStageProvider,
                               app::AsyncNotifierProvider<app::DeviceStageNotifier>(
                                   [] { return std::make_unique<HandStage>(); }));
        providers.overrideWith(app::syncControllerProvider,
                               app::NotifierProvider<app::SyncController>(
                                   [this] { return std::make_unique<IdleSync>(syncControllers); }));
        providers.overrideWith(
            app::openShiftProvider,
            app::StreamProvider<std::optional<app::Shift>>(
                [](app::Ref ref, app::StreamSink<std::optional<app::Shift>> sink) -> QCoro::Task<> {
                    // Watching, not just reading, ties the stream to the value, so a later
                    // setShift() makes it run again.
                    const ShiftValue& value = ref.watch(handShiftProvider);
                    // A set value of "no shift" is data too: the pointer is then valid and points
                    // to an empty optional. A loading value passes both branches and adds nothing,
                    // so the open shift stays loading.
                    if (const auto* data = value.dataOrNull())
                        sink.add(*data);
                    else if (value.hasError())
                        sink.addError(value.errorValue());
                    co_return;
                }));
        providers.overrideWith(
            app::screenTableProvider,
            app::Provider<app::ScreenTable>([](app::Ref) { return app::ScreenTable{}; }));
    }

    // The container is a member of this class and would be destroyed before the window in the base
    // class, so the window, whose widgets follow the container, is closed here first.
    ~ShellStateTest() override { closeWindow(); }

    // Like the setters below, it changes state without settling; PosGateTest does that in gate().
    void setStage(app::DeviceStage stage)
    {
        providers.notifier(app::deviceStageProvider)
            .setState(app::AsyncValue<app::DeviceStage>::data(stage));
    }
    void setStageLoading()
    {
        providers.notifier(app::deviceStageProvider).setState(app::AsyncValue<app::DeviceStage>());
    }
    void failStage(std::exception_ptr error)
    {
        providers.notifier(app::deviceStageProvider)
            .setState(app::AsyncValue<app::DeviceStage>::error(std::move(error)));
    }
    // The user id is "u1" whatever the name and role, so a second call changes the session but not
    // the person.
    void signInStaff(std::string name = "Amira", std::string role = "cashier")
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = "u1", .name = name, .role = role, .token = {}});
    }
    void signOutStaff() { providers.notifier(app::staffSessionProvider).signOut(); }
    // No role clears the session; otherwise one fixed user with that single role is signed in.
    void setManager(std::optional<std::string> role)
    {
        if (!role) {
            providers.notifier(app::managerSessionProvider).setState(std::nullopt);
            return;
        }
        app::ManagerUser user;
        user.id = "m1";
        user.name = "Owner";
        user.email = "owner@example.com";
        user.roles = {*role};
        providers.notifier(app::managerSessionProvider)
            .setState(app::ManagerSession{.token = "t", .user = user, .business = "B1"});
    }
    void setTillRequested(bool requested)
    {
        providers.notifier(app::tillRequestedProvider).set(requested);
    }
    void setShift(ShiftValue value) { providers.notifier(handShiftProvider).setState(value); }
    void openShift()
    {
        setShift(ShiftValue::data(app::Shift("s1", "a1", 1, "u1", 0, app::DateTime(), std::nullopt,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt)));
    }
    // Loaded, and the answer is none; the state before a setShift() call is loading instead.
    void noShift() { setShift(ShiftValue::data(std::nullopt)); }
    void go(const QString& location) { providers.read(app::routerProvider)->go(location); }
    QString location() { return providers.read(app::routerProvider)->location(); }

    app::Providers providers;
    int syncControllers = 0;
};

} // namespace pos::test
