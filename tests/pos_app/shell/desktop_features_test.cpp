// Touch mode, F11 and the customer display feed around a real widget tree, over real hardware
// settings in a database and a runner answering the window channel.
#include "pos_app/screens/customer_display/customer_display_screen.h"
#include "pos_app/shell/desktop_features.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/hardware_state.h"
#include "pos_core/decimal.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/pos_app/state/state_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPromise>
#include <QTest>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::ChannelValue;
using app::HardwareSettings;
using testing::ElementsAre;

// Records every call; a held call waits until released, as a display window that is slow to
// answer would.
class FakeDisplay : public hw::CustomerDisplay {
public:
    // Only the total is recorded, so a test can compare sums: five items priced 100 to 500 read
    // "cart 1500".
    QCoro::Task<> showCart(core::CustomerDisplayCart cart) override
    {
        co_await call("cart " + std::to_string(cart.total));
    }
    QCoro::Task<> showIdle() override { co_await call("idle"); }
    QCoro::Task<> hide() override { co_await call("hide"); }

    // Sets up the promise that the next recorded call will wait on. Each use must be paired with
    // release, or that call never completes.
    void holdNext() { m_hold = std::make_shared<QPromise<void>>(); }
    // Finishing the promise resumes the waiting call. It needs an earlier holdNext, since m_hold
    // is dereferenced here, and it clears m_hold so that later calls run straight through.
    void release()
    {
        m_hold->start();
        m_hold->finish();
        m_hold.reset();
    }

    std::vector<std::string> calls;
    // Read at the end of each call, so a test can make a single update fail by setting it, waiting
    // for that call and setting it back.
    bool fail = false;

private:
    // The shared path of the three overrides: record, wait if held, then fail if asked. Recording
    // comes before the wait, so a test can see a call that has started but not finished.
    QCoro::Task<> call(std::string what)
    {
        calls.push_back(std::move(what));
        // The local copy keeps the promise alive while this coroutine is suspended, even after
        // release resets the member. The member gets the same pointer back, because release has to
        // find it there.
        if (auto hold = std::exchange(m_hold, nullptr); hold) {
            m_hold = hold;
            co_await hold->future();
        }
        if (fail)
            throw hw::HardwareException(hw::HardwareFailure::offline);
    }
    std::shared_ptr<QPromise<void>> m_hold;
};

// Swaps in a fake at both ends of the features: the customer display, and the handler that answers
// the window channel. The settings, the cart and the database are those of the state fixture.
class DesktopFeaturesTest : public StateTest {
protected:
    DesktopFeaturesTest()
    {
        providers.overrideWith(
            app::customerDisplayProvider,
            app::Provider<std::shared_ptr<hw::CustomerDisplay>>([this](app::Ref ref) {
                // Watching the settings, rather than reading them once, makes this provider yield
                // a new display or null when they change. While they load or have failed there is
                // no data, and the result is null as if the setting were off.
                const auto* settings = ref.watch(app::hardwareSettingsProvider).dataOrNull();
                return settings && settings->customerDisplay
                    ? std::shared_ptr<hw::CustomerDisplay>(display)
                    : nullptr;
            }));
        // Installed in the constructor, before a test calls place, so even the first setFullScreen
        // of new features is recorded.
        channels().setHandler(
            app::DesktopWindow::channelName,
            [this](const QString& method,
                   const ChannelValue& argument) -> QCoro::Task<ChannelValue> {
                // A null argument adds nothing to the record: minimize reads "minimize", while a
                // full screen request reads "setFullScreen true".
                windowCalls.push_back(method.toStdString() +
                                      (argument.is_null() ? "" : " " + argument.dump()));
                // The refusal comes after the recording, so a refused call still counts in
                // windowCalls.
                if (runnerRefuses)
                    throw app::MethodChannelException(app::MethodFailure::error, "refused");
                // A full screen request is answered with the state it asked for, the other methods
                // with null.
                co_return method == "setFullScreen" ? argument : ChannelValue();
            });
    }
    // Runs before the base fixture is torn down, so the widgets go while the providers they use
    // still exist. In a test that failed before place the pointer is null and the delete does
    // nothing.
    ~DesktopFeaturesTest() override { delete window; }

    app::MethodChannels& channels() { return *providers.read(app::methodChannelsProvider); }

    // The write is awaited before the invalidation; the other way round, the reload could still
    // read the old value.
    void store(const HardwareSettings& settings)
    {
        awaitTask(app::DeviceValueAccess::setJson(db(), "hardware", settings.toJson()));
        providers.invalidate(app::hardwareSettingsProvider);
    }
    // Waits for the settings to finish loading, so it also serves as the step that ends the
    // loading state.
    const HardwareSettings& settings() { return settled(app::hardwareSettingsProvider); }

    // The features around a child holding one text field, shown with the field focused.
    void place()
    {
        auto* child = new QWidget;
        auto* column = new QVBoxLayout(child);
        field = new QLineEdit(child);
        column->addWidget(field);
        features = new app::DesktopFeatures(child, providers);
        window = features;
        // Fixes the language of the labels, which the window bar test compares as English text.
        window->setLocale(QLocale(QLocale::English));
        window->resize(800, 600);
        window->show();
        // A field gets keyboard focus only in the active window, so activation comes before
        // setFocus. The events are then processed so that the focus is in place when the test
        // starts sending keys.
        QApplication::setActiveWindow(window);
        field->setFocus();
        QApplication::processEvents();
    }
    bool touchLayout() const
    {
        return features->findChild<QWidget*>("full-screen-window-bar") &&
            features->findChild<QWidget*>("on-screen-keyboard");
    }
    // Not the opposite of touchLayout: with just one of the two widgets present both methods
    // return false, so a half-built layout passes neither check.
    bool noTouchLayout() const
    {
        return !features->findChild<QWidget*>("full-screen-window-bar") &&
            !features->findChild<QWidget*>("on-screen-keyboard");
    }
    // Runs what is already posted, waiting for nothing.
    static void drain() { QCoreApplication::processEvents(); }
    // Waits for at least this many calls, then demands exactly this many. Waiting with >= ends the
    // wait at once when one call too many has come, and the comparison then fails.
    static bool reaches(const std::vector<std::string>& calls, std::size_t count)
    {
        processEventsUntil([&] { return calls.size() >= count; });
        return calls.size() == count;
    }
    app::CartNotifier& cart() { return providers.notifier(app::cartProvider); }
    // The quantity is 1, so the price is also the line total and the expected cart totals are
    // plain sums of prices.
    static core::CartItem item(const char* variant, std::int64_t price)
    {
        return core::CartItem({.variantId = variant,
                               .productName = variant,
                               .quantity = core::Decimal::parse("1"),
                               .unitPrice = price});
    }

    // The test holds its own reference, so the record of calls outlives the moments when the
    // provider gives null.
    std::shared_ptr<FakeDisplay> display = std::make_shared<FakeDisplay>();
    std::vector<std::string> windowCalls;
    bool runnerRefuses = false;
    QWidget* window = nullptr;
    app::DesktopFeatures* features = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(DesktopFeaturesTest, F11InAFocusedFieldSwitchesTouchModeAndTypesNothing)
{
    place(); // the settings are still loading
    ASSERT_TRUE(providers.read(app::hardwareSettingsProvider).isLoading());
    // Pressed before there is a loaded value to switch, so it must neither save nor turn touch
    // mode on later.
    QTest::keyClick(field, Qt::Key_F11);
    // Waits for the load and shows the defaults came out of it, untouched by the key pressed
    // meanwhile.
    EXPECT_EQ(settings(), HardwareSettings{});
    ASSERT_TRUE(reaches(windowCalls, 1));
    EXPECT_THAT(windowCalls, ElementsAre("setFullScreen false")); // once the settings load
    EXPECT_EQ(deviceText("hardware"), std::nullopt);              // the early F11 saved nothing

    // Held modifiers make no difference: Ctrl+Shift+F11 switches touch mode as F11 alone would.
    QTest::keyClick(field, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    // The switch goes through a save to the database, so the new value arrives some events later,
    // not when the key click returns.
    processEventsUntil([&] { return settings().touchMode; });
    ASSERT_TRUE(settings().touchMode);
    EXPECT_EQ(deviceJson("hardware")->at("touch_mode"), true);
    EXPECT_TRUE(touchLayout());
    // The layout around the field has changed, yet the same field keeps its focus and has received
    // no text from either F11.
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(field->text(), "a"); // other keys pass
    ASSERT_TRUE(reaches(windowCalls, 2));
    EXPECT_THAT(windowCalls, ElementsAre("setFullScreen false", "setFullScreen true"));

    // Valid JSON, but an array where the settings need an object, so the reload ends in an error.
    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", "[]"));
    providers.invalidate(app::hardwareSettingsProvider);
    processEventsUntil([&] { return providers.read(app::hardwareSettingsProvider).hasError(); });
    QTest::keyClick(field, Qt::Key_F11);
    EXPECT_EQ(deviceText("hardware"), "[]"); // failed settings: F11 does nothing
    EXPECT_TRUE(noTouchLayout());            // and count as touch mode off
}

TEST_F(DesktopFeaturesTest, TheWindowBarLeavesTouchModeAndRunnerFailuresChangeNothingElse)
{
    store(HardwareSettings{.touchMode = true});
    // Set before place, so the very first request for full screen is refused. The touch layout
    // must appear all the same, since it follows the settings and not the runner's answer.
    runnerRefuses = true;
    place();
    processEventsUntil([&] { return touchLayout(); });
    ASSERT_TRUE(touchLayout());
    ASSERT_TRUE(reaches(windowCalls, 1));
    EXPECT_THAT(windowCalls, ElementsAre("setFullScreen true"));

    // The lookup result is used without a null check, which is why the touch layout is asserted
    // first.
    auto button = [&](const char* key) { return features->findChild<QAbstractButton*>(key); };
    EXPECT_EQ(button("window-exit-full-screen")->accessibleName(), "Exit full screen (F11)");
    // A button that takes no focus leaves it with the field being typed in when it is clicked.
    EXPECT_EQ(button("window-close")->focusPolicy(), Qt::NoFocus);
    // Still refused by the runner: the call is recorded, and the bar has to go on working for the
    // next click.
    button("window-minimize")->click();
    runnerRefuses = false;
    button("window-exit-full-screen")->click();
    processEventsUntil([&] { return noTouchLayout(); });
    ASSERT_TRUE(noTouchLayout());
    EXPECT_FALSE(settings().touchMode);
    EXPECT_EQ(deviceJson("hardware")->at("touch_mode"), false);
    ASSERT_TRUE(reaches(windowCalls, 3));
    EXPECT_THAT(windowCalls, ElementsAre("setFullScreen true", "minimize", "setFullScreen false"));
}

TEST_F(DesktopFeaturesTest, ChangesDuringARunningShowSendOnlyTheNewestAfterwards)
{
    store(HardwareSettings{.customerDisplay = true});
    settings();
    place();
    ASSERT_TRUE(reaches(display->calls, 1));
    EXPECT_THAT(display->calls, ElementsAre("idle")); // the current (empty) cart at once

    // The next display call, made for the first added item, will stay unfinished until release.
    display->holdNext();
    cart().add(item("v1", 100));
    // These run the total through 300, 600, 1000 and 1500 while "cart 100" is still being shown.
    // Only 1500 may be sent afterwards.
    for (std::int64_t price : {200, 300, 400, 500})
        cart().add(item(("v" + std::to_string(price)).c_str(), price));
    // No further call is expected here, so there is nothing to wait for; running the posted events
    // gives a wrong extra call its chance to appear.
    drain();
    EXPECT_THAT(display->calls, ElementsAre("idle", "cart 100"));
    display->release();
    ASSERT_TRUE(reaches(display->calls, 3));
    // Once more after the third call, to catch a total such as 300 or 600 being sent late.
    drain();
    EXPECT_THAT(display->calls, ElementsAre("idle", "cart 100", "cart 1500"));

    display->fail = true; // a failing display ends that update only
    cart().add(item("v6", 600));
    // The call must be on record before fail is cleared. With no hold set, the fake records and
    // throws in one go, so the failure has happened by then.
    ASSERT_TRUE(reaches(display->calls, 4));
    display->fail = false;
    // An empty cart is shown as idle, and its arrival proves that updates go on after the failed
    // one.
    cart().clear();
    ASSERT_TRUE(reaches(display->calls, 5));
    EXPECT_THAT(display->calls, ElementsAre("idle", "cart 100", "cart 1500", "cart 2100", "idle"));
}

TEST_F(DesktopFeaturesTest, TheDisplayFollowsItsSettingAndAnUnpriceableCartShowsIdle)
{
    settings();
    place();
    cart().add(item("v1", 250));
    drain();
    EXPECT_TRUE(display->calls.empty()); // the setting is off

    // Saved through the notifier and not with store, so the change reaches the features as it
    // would from a running app.
    awaitTask(providers.notifier(app::hardwareSettingsProvider)
                  .save(HardwareSettings{.customerDisplay = true}));
    ASSERT_TRUE(reaches(display->calls, 1));
    EXPECT_THAT(display->calls, ElementsAre("cart 250")); // the current cart at once

    // A negative amount is not a discount the cart can be priced with. The display must fall back
    // to idle, because leaving "cart 250" would show a total that no longer holds.
    cart().setLineDiscount(0,
                           core::Discount{core::DiscountType::amount, core::Decimal::parse("-5")});
    ASSERT_TRUE(reaches(display->calls, 2));
    EXPECT_THAT(display->calls, ElementsAre("cart 250", "idle")); // not the stale total

    // Default settings have the customer display off, so the features lose their display and must
    // hide it as they let go.
    awaitTask(providers.notifier(app::hardwareSettingsProvider).save(HardwareSettings{}));
    ASSERT_TRUE(reaches(display->calls, 3));
    EXPECT_THAT(display->calls, ElementsAre("cart 250", "idle", "hide"));
    // With the setting off again a cart change must send nothing, so the count stays at 3.
    cart().clear();
    drain();
    EXPECT_EQ(display->calls.size(), 3u);
}

// The whole road: the cart, the features, the real provider chain and the display app running in a
// real second top-level window whose code starts after one ping.
TEST_F(StateTest, TheCartReachesTheDisplayWindowThroughTheRealProviders)
{
    // Filled in by the overridden start below, and null until the features ask for the window.
    app::SecondaryWindow* created = nullptr;
    // Instead of starting the window's code, this only keeps the window. The test can then let the
    // first ping go unanswered and start the code at a moment of its choosing.
    providers.overrideWith(app::secondaryWindowStartProvider,
                           app::Provider<app::SecondaryWindows::Start>([&](app::Ref) {
                               return [&](app::SecondaryWindow& window) { created = &window; };
                           }));
    auto& channels = *providers.read(app::methodChannelsProvider);
    std::vector<std::string> placed;
    channels.setHandler(
        app::DesktopWindow::channelName,
        [&](const QString& method, const ChannelValue& title) -> QCoro::Task<ChannelValue> {
            if (method != "showCustomerDisplay")
                co_return ChannelValue();
            // Stands in for the runner: it notes the title it was asked for, shows the window and
            // answers where it was placed.
            placed.push_back(title.get<std::string>());
            created->widget().show();
            co_return ChannelValue("second_monitor");
        });
    awaitTask(app::DeviceValueAccess::setJson(db(), "hardware",
                                              HardwareSettings{.customerDisplay = true}.toJson()));
    settled(app::hardwareSettingsProvider);

    auto* child = new QWidget;
    // Destroyed at the end of the test body, while the fixture's providers still exist.
    const std::unique_ptr<app::DesktopFeatures> features(
        new app::DesktopFeatures(child, providers));
    providers.notifier(app::cartProvider)
        .add(core::CartItem({.variantId = "v1",
                             .productName = "Paracetamol 500 mg",
                             .quantity = core::Decimal::parse("2"),
                             .unitPrice = 350}));
    // An armed timer is the wait before the next ping, so it shows that the first one has gone out
    // and failed.
    processEventsUntil([&] { return timers.armed() == 1; });
    ASSERT_TRUE(timers.armed() == 1); // the first ping failed
    EXPECT_EQ(timers.nextOneShot(), std::chrono::milliseconds(100));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->widget().isVisible()); // made hidden
    // The display code must be running before the clock moves on: the retry fired by the next line
    // needs something to answer it.
    app::runCustomerDisplayIfAsked(*created);
    timers.advance(std::chrono::milliseconds(100));

    auto* display = created->widget().findChild<app::CustomerDisplayApp*>();
    ASSERT_NE(display, nullptr);
    processEventsUntil([&] { return display->state().has_value(); });
    ASSERT_TRUE(display->state().has_value());
    EXPECT_EQ(display->state()->at("lines").at(0).at("name"), "Paracetamol 500 mg");
    EXPECT_EQ(display->state()->at("lines").at(0).at("quantity"), "2");
    // The title depends on the languages of the machine, so the expected one is derived the same
    // way and not written out.
    EXPECT_THAT(
        placed,
        ElementsAre(app::customerDisplayTitle(QLocale::system().uiLanguages()).toStdString()));
    EXPECT_TRUE(created->widget().isVisible());
}

} // namespace
} // namespace pos::test
