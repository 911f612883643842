// The hardware settings as app-wide state, and the desktop objects made from them.
#include "pos_app/state/hardware_state.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/hardware/device_platform_info.h"
#include "pos_app/l10n/customer_display_language.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_services.h"

#include <QLocale>

#include <nlohmann/json.hpp>
#include <qcoro/qcorofuture.h>

#include <QPromise>

namespace pos::app {

// Loads and stores the hardware settings, and builds the desktop objects that depend on them or on
// the window channels. Changes pass through one queue, where each is written to the database and
// then published. The objects form a chain in which the customer display keeps the secondary
// windows alive and those keep the channels alive. The settings reach that chain at its end only,
// where the customer display flag decides whether the window display is handed out.
const AsyncNotifierProvider<HardwareSettingsNotifier> hardwareSettingsProvider;

QCoro::Task<HardwareSettings> HardwareSettingsNotifier::build()
{
    const auto services = co_await ref().future(posServicesProvider);
    co_return HardwareSettings::fromJson(co_await DeviceValueAccess::jsonValue(
        services->database(), std::string(DeviceKeys::hardware)));
}

QCoro::Task<> HardwareSettingsNotifier::save(HardwareSettings settings)
{
    const Ref self = ref();
    // The turn is asked for before anything else is awaited, so the queue's order is the order of
    // the calls. It stays in a local to the end of the coroutine, which covers both the write and
    // the publishing.
    const TaskQueue::Turn turn = co_await m_saves.turn();
    const auto services = co_await self.readFuture(posServicesProvider);
    co_await store(self, services->database(), std::move(settings));
}

QCoro::Task<> HardwareSettingsNotifier::update(HardwareSettingsChanges change)
{
    const Ref self = ref();
    const TaskQueue::Turn turn = co_await m_saves.turn();
    const auto services = co_await self.readFuture(posServicesProvider);
    // Every earlier turn wrote before it published, so the stored record is the newest one,
    // also while the state is still loading.
    const HardwareSettings newest =
        HardwareSettings::fromJson(co_await DeviceValueAccess::jsonValue(
            services->database(), std::string(DeviceKeys::hardware)));
    co_await store(self, services->database(), newest.copyWith(change));
}

// The last step shared by save() and update(). The caller must hold a turn of m_saves, or two
// writes could be stored in one order and published in the other.
QCoro::Task<> HardwareSettingsNotifier::store(const Ref& self, AppDatabase& database,
                                              HardwareSettings settings)
{
    co_await DeviceValueAccess::setJson(database, std::string(DeviceKeys::hardware),
                                        settings.toJson());
    self.element(); // a notifier disposed meanwhile publishes nothing
    setState(AsyncValue<HardwareSettings>::data(std::move(settings)));
}

const Provider<std::shared_ptr<MethodChannels>> methodChannelsProvider([](Ref) {
    return std::make_shared<MethodChannels>();
});

namespace {

// `object` together with what it points into: the owner lives at least as long as the object.
template <class T, class Owner>
std::shared_ptr<T> ownedWith(T* object, std::shared_ptr<Owner> owner)
{
    // The deleter's capture is what holds the owner. When the last reference goes, the deleter
    // first deletes the object, and the captured owner is let go only afterwards, when the deleter
    // itself is destroyed. The object's destructor can therefore still use what it points into.
    // The raw pointer must come from new and have no other owner.
    return std::shared_ptr<T>(object, [owner = std::move(owner)](T* gone) { delete gone; });
}

} // namespace

const Provider<SecondaryWindows::Start> secondaryWindowStartProvider([](Ref) {
    return SecondaryWindows::Start([](SecondaryWindow&) {});
});

const Provider<std::shared_ptr<SecondaryWindows>> secondaryWindowsProvider([](Ref ref) {
    std::shared_ptr<MethodChannels> channels = ref.watch(methodChannelsProvider);
    // The constructor gets the bare object and not the shared pointer, so the channels are passed
    // to ownedWith as well to keep them alive.
    return ownedWith(new SecondaryWindows(*channels, ref.watch(secondaryWindowStartProvider)),
                     channels);
});

const Provider<WindowCustomerDisplay::Delay> displayPingDelayProvider([](Ref ref) {
    const std::shared_ptr<Timers> timers = ref.watch(timersProvider);
    return WindowCustomerDisplay::Delay([timers](std::chrono::milliseconds time) -> QCoro::Task<> {
        // Shared between this coroutine and the timer's callback, so the promise lives until both
        // have let go of it. The callback's finish() completes the future awaited below.
        auto elapsed = std::make_shared<QPromise<void>>();
        elapsed->start();
        // The captured timers are used here, before the first suspension; after it the coroutine
        // touches only its own locals, as captures live in the lambda object and not in the
        // coroutine's frame.
        const auto timer = timers->oneShot(time, [elapsed] { elapsed->finish(); });
        co_await elapsed->future();
    });
});

const Provider<WindowCustomerDisplay::Log> displayLogProvider([](Ref) {
    return WindowCustomerDisplay::Log([](std::string_view line) {
        try {
            // The folder is looked up and the log object made anew for each line, so a failure
            // loses that line alone and the next one tries again.
            AppLog(localDataDirectory()).write(line);
        } catch (const std::exception&) { // no data folder: nowhere to log
        }
    });
});

const Provider<std::shared_ptr<const StartWithWindows>> startWithWindowsProvider([](Ref) {
    return std::make_shared<const StartWithWindows>(StartWithWindows::appName);
});

const Provider<DesktopWindow> desktopWindowProvider([](Ref ref) {
    return DesktopWindow(*ref.watch(methodChannelsProvider));
});

const Provider<std::shared_ptr<WindowCustomerDisplay>> windowCustomerDisplayProvider([](Ref ref) {
    const std::shared_ptr<SecondaryWindows> windows = ref.watch(secondaryWindowsProvider);
    auto* display = new WindowCustomerDisplay(
        customerDisplayTitle(QLocale::system().uiLanguages()), ref.watch(desktopWindowProvider),
        *windows, ref.watch(displayPingDelayProvider), ref.watch(displayLogProvider));
    return ownedWith(display, windows);
});

namespace {

// The customer display flag alone, so that the display follows only its own setting.
const Provider<bool> customerDisplayFlagProvider([](Ref ref) {
    // A change to another setting computes this flag again with the same result, such as true
    // after true, so the display is not rebuilt for it.
    const auto* settings = ref.watch(hardwareSettingsProvider).dataOrNull();
    return settings && settings->customerDisplay;
});

} // namespace

const Provider<std::shared_ptr<hw::CustomerDisplay>> customerDisplayProvider([](Ref ref) {
    // While the flag is off this returns before the window display's provider is watched, so this
    // provider doesn't cause the display to be made.
    if (!ref.watch(customerDisplayFlagProvider))
        return std::shared_ptr<hw::CustomerDisplay>();
    return std::shared_ptr<hw::CustomerDisplay>(ref.watch(windowCustomerDisplayProvider));
});

const Provider<std::shared_ptr<const hw::PlatformInfo>> platformInfoProvider([](Ref) {
    return std::make_shared<const DevicePlatformInfo>(videoInputPresent());
});

} // namespace pos::app
