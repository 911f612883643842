// The keyboard-wedge scanner around the routed pages: attached while its listener lives, on the
// stored settings, keeping the last ones through a reload that fails.
#include "pos_app/hardware/scanners.h"
#include "pos_app/shell/keyboard_scanner_listener.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/hardware_state.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gmock/gmock.h>

#include <stdexcept>

namespace pos::app {
namespace {

using testing::ElementsAre;

// Stored defaults; the test publishes the later values by hand.
class StoredDefaults : public HardwareSettingsNotifier {
public:
    // Finishes without a database, so what the listener sees later is just what publish sets.
    QCoro::Task<HardwareSettings> build() override { co_return HardwareSettings{}; }
};

class KeyboardScannerListenerTest : public testing::Test {
protected:
    KeyboardScannerListenerTest()
    {
        providers.overrideWith(hardwareSettingsProvider,
                               AsyncNotifierProvider<HardwareSettingsNotifier>(
                                   [] { return std::make_unique<StoredDefaults>(); }));
        // The receiver is the context object of the connection, so the lambda is dropped when it
        // is destroyed.
        QObject::connect(providers.read(barcodeSourceProvider).get(), &AppBarcodeSource::scanned,
                         &receiver,
                         [this](const hw::BarcodeScan& scan) { codes.push_back(scan.code()); });
        button = new QPushButton(QStringLiteral("Pay"));
        listener = new KeyboardScannerListener(button, providers, &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(listener);
        window.show();
        window.activateWindow();
        // Key clicks are sent to the native window, so it has to be active before a test starts.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }
    void publish(AsyncValue<HardwareSettings> value)
    {
        // Sets the state directly, without a rebuild, which lets a test put an error after a
        // loaded value.
        providers.notifier(hardwareSettingsProvider).setState(std::move(value));
    }
    // Sends the keys to the window and not to a widget, so they take the way of real key input.
    // They follow one another without a pause, as from a scanner, and Return ends the code.
    void scan(const char* keys)
    {
        for (const char* c = keys; *c; ++c)
            QTest::keyClick(window.windowHandle(), *c);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    }

    Providers providers;
    QObject receiver;
    std::vector<QString> codes;
    QWidget window;
    QPushButton* button;
    KeyboardScannerListener* listener;
};

TEST_F(KeyboardScannerListenerTest, FollowsEveryLoadedValueAndKeepsTheLastOnAnError)
{
    scan("1234");
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("1234")));

    // With prefix "#" and minimum length 2, "#56" gives the code "56": the prefix is cut off, and
    // the two characters left just meet the minimum.
    publish(AsyncValue<HardwareSettings>::data(
        HardwareSettings{}.copyWith({.scannerPrefix = "#", .scannerMinLength = 2})));
    scan("#56");
    publish(AsyncValue<HardwareSettings>::error(
        std::make_exception_ptr(std::runtime_error("unreadable"))));
    // Read as "78" only if the "#" prefix from before the error is still in force.
    scan("#78");
    EXPECT_THAT(codes,
                ElementsAre(QStringLiteral("1234"), QStringLiteral("56"), QStringLiteral("78")));
    EXPECT_EQ(listener->scanner().settings().scannerPrefix, "#");
}

TEST_F(KeyboardScannerListenerTest, DetachedWhenTheListenerEnds)
{
    // Another focused widget takes the place of the listener, so the keys still have somewhere to
    // go and only the missing listener explains the empty list.
    auto* page = new QPushButton(QStringLiteral("Other"));
    delete listener;
    window.layout()->addWidget(page);
    page->setFocus();
    scan("4321");
    EXPECT_TRUE(codes.empty());
}

} // namespace
} // namespace pos::app
