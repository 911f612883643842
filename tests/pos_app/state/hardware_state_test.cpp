// The hardware settings as app-wide state over a real database, and the customer display that
// follows their flag.
#include "pos_app/state/hardware_state.h"
#include "pos_core/errors.h"
#include "tests/pos_app/state/state_fixture.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotimer.h>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;

// Runs the settings notifier on the stored `hardware` record and checks what it publishes, what it
// writes and how the customer display provider reacts. The fixture replaces the provider of the
// window display with one that counts how often it is built. `state()` waits until loading is
// over, and `save()` builds on that state, so the tests see settled settings, while `display()`
// reads without waiting. The task queue is tested by itself, with two coroutines that compete for
// a turn.
class HardwareStateTest : public StateTest {
protected:
    HardwareStateTest()
    {
        providers.overrideWith(
            app::windowCustomerDisplayProvider,
            app::Provider<std::shared_ptr<app::WindowCustomerDisplay>>([this](app::Ref ref) {
                ++displaysMade;
                return std::make_shared<app::WindowCustomerDisplay>(
                    "Customer display", ref.watch(app::desktopWindowProvider), windows);
            }));
    }
    app::HardwareSettingsNotifier& notifier()
    {
        return providers.notifier(app::hardwareSettingsProvider);
    }
    const app::AsyncValue<HardwareSettings>& state()
    {
        // A failed load ends the wait as well, so the result may hold an error instead of a value.
        processEventsUntil(
            [&] { return !providers.read(app::hardwareSettingsProvider).isLoading(); });
        return providers.read(app::hardwareSettingsProvider);
    }
    void save(const app::HardwareSettingsChanges& changes)
    {
        // Starts from the current settings, so fields not named in `changes` keep their values.
        // The state must therefore hold a value.
        awaitTask(notifier().save(state().value().copyWith(changes)));
    }
    std::shared_ptr<hw::CustomerDisplay> display()
    {
        return providers.read(app::customerDisplayProvider);
    }

    // Declared before `windows`, which is constructed from it.
    app::MethodChannels channels;
    app::SecondaryWindows windows{channels, [](app::SecondaryWindow&) {}};
    int displaysMade = 0;
};

TEST_F(HardwareStateTest, LoadsTheStoredRecordAndACorruptOneIsTheErrorUntilTheNextSave)
{
    EXPECT_EQ(state().value(), HardwareSettings{});

    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware",
                                               R"({"connection":"Windows","paper":"mm58",)"
                                               R"("port":9100.9,"touch_mode":true})"));
    // The record was written past the notifier, so the state has to be built again to see it.
    providers.invalidate(app::hardwareSettingsProvider);
    // Only the paper and the touch mode differ from the defaults: the connection `Windows` and the
    // fractional port 9100.9 both read as the default values.
    EXPECT_EQ(state().value(),
              HardwareSettings{}.copyWith({.paper = hw::PaperWidth::mm58, .touchMode = true}));

    // Three ways to be corrupt: a field of the wrong type, JSON that is not an object, and text
    // that is not JSON.
    for (const char* stored : {R"({"port":"9100"})", "[]", "{not json"}) {
        awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", stored));
        providers.invalidate(app::hardwareSettingsProvider);
        EXPECT_TRUE(state().hasError()) << stored;
        EXPECT_EQ(deviceText("hardware"), stored); // neither repaired nor deleted
    }

    const HardwareSettings saved{.connection = PrinterConnection::network, .host = "10.0.0.9"};
    // Calls the notifier with a whole record, because the fixture's `save()` would need the
    // current value and the state holds an error here.
    awaitTask(notifier().save(saved));
    EXPECT_EQ(state().value(), saved); // published over the error
    EXPECT_EQ(deviceJson("hardware"), saved.toJson());
    // Reads the record back from the database, which shows that the save was stored and not just
    // published.
    providers.invalidate(app::hardwareSettingsProvider);
    EXPECT_EQ(state().value(), saved);
}

TEST_F(HardwareStateTest, SavesStartedTogetherPublishInCallOrderAndTheLastStays)
{
    // Finishes the first load before listening, so `published` holds nothing but the two saves.
    state();
    std::vector<std::string> published;
    const auto subscription = providers.listen(app::hardwareSettingsProvider, [&] {
        published.push_back(providers.read(app::hardwareSettingsProvider).value().host);
    });
    auto first = notifier().save({.host = "first"});
    auto second = notifier().save({.host = "second"});
    // Awaited in reverse on purpose: both saves are already started, so the order in `published`
    // must come from the calls and not from who is awaited first.
    awaitTask(std::move(second));
    awaitTask(std::move(first));
    EXPECT_THAT(published, testing::ElementsAre("first", "second"));
    EXPECT_EQ(state().value().host, "second");
    EXPECT_EQ(deviceJson("hardware")->at("host"), "second");
}

TEST_F(HardwareStateTest, TheCustomerDisplayFollowsOnlyItsFlag)
{
    EXPECT_EQ(display(), nullptr); // while loading
    state();
    EXPECT_EQ(display(), nullptr);
    EXPECT_EQ(displaysMade, 0); // no window display is made while the flag is off

    int changes = 0;
    const auto subscription = providers.listen(app::customerDisplayProvider, [&] { ++changes; });
    save({.customerDisplay = true});
    const auto shown = display();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(changes, 1);
    // This save changes the settings, but the display provider still gives the same display, so
    // its listeners are not called.
    save({.host = "elsewhere", .touchMode = true});
    EXPECT_EQ(changes, 1); // other settings leave it alone
    save({.customerDisplay = false});
    EXPECT_EQ(display(), nullptr);
    save({.customerDisplay = true});
    EXPECT_EQ(display(), shown); // the window display itself is kept
    EXPECT_EQ(displaysMade, 1);

    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", "[]"));
    providers.invalidate(app::hardwareSettingsProvider);
    // Waits for the failed load, so the check below sees the error and not the loading state,
    // which gives no display either.
    state();
    EXPECT_EQ(display(), nullptr); // settings that failed to load count as off
}

TEST(TaskQueueTest, ATurnStartsOnlyWhenEveryEarlierTurnHasEnded)
{
    app::TaskQueue queue;
    std::vector<std::string> order;
    // The captures live in the lambda object, not in the coroutine frame, so `hold` must outlive
    // both tasks. `name` is passed by value and so is copied into the frame.
    auto hold = [&](std::string name, bool fail) -> QCoro::Task<> {
        // The turn is a local, released when the coroutine ends, also by an exception. That is
        // what lets the second task start after the first one fails.
        const auto turn = co_await queue.turn();
        order.push_back(name + " starts");
        co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // holds the turn over a loop pass
        order.push_back(name + " ends");
        if (fail)
            throw std::runtime_error(name);
    };
    auto first = hold("first", true);
    auto second = hold("second", false);
    EXPECT_FALSE(queue.idle());
    // The failure reaches only the one who awaits the first task; the second still gets its turn.
    EXPECT_THROW(awaitTask(std::move(first)), std::runtime_error);
    awaitTask(std::move(second));
    EXPECT_THAT(order,
                testing::ElementsAre("first starts", "first ends", "second starts", "second ends"));
    EXPECT_TRUE(queue.idle());
}

TEST_F(HardwareStateTest, TheDesktopConstants)
{
    EXPECT_EQ(providers.read(app::startWithWindowsProvider)->name(), "Rovalen+ POS");
    // Compared as a set, so these three kinds of input must be there and no others.
    EXPECT_EQ(providers.read(app::platformInfoProvider)->inputs(),
              (std::set{hw::InputCapability::keyboard, hw::InputCapability::mouse,
                        hw::InputCapability::touch}));
}

} // namespace
} // namespace pos::test
