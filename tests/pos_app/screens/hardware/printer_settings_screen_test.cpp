// The printer settings page on the seeded till, as a cashier or manager uses it: the offered
// connections, the search, the stored form of the fields, and the actions against the loopback
// receipt printer and the test session's real print queue server.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/hardware/printer_settings_screen.h"
#include "pos_app/shell/failure_teller.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/printer_settings_actions.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/cups_queue.h"
#include "tests/support/escpos_reader.h"
#include "tests/support/fake_bluetooth_plugin.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/manual_timers.h"
#include "tests/support/printer_test_helpers.h"
#include "tests/support/till_fixture.h"

#include <gmock/gmock.h>
#include <qcoro/qcorofuture.h>

#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QVBoxLayout>

namespace pos::test {
namespace {

using app::FoundPrinter;
using app::HardwareSettings;
using app::PrinterConnection;
using namespace std::chrono_literals;

// Shared by the fake search result and the stored settings, so that a stored printer can match the
// first row found.
const QString counterPrinter = QStringLiteral("00:11:22:33:44:AA");

// Printers found as the test lists them, each search counted; a held search ends when the test
// finishes `hold`, failing as a printer that cannot be reached.
class FakeDiscovery : public app::PrinterDiscovery {
public:
    // The order matters: the page numbers its rows from 0, so "printer-found-0" is Counter and
    // "printer-found-1" is Back office.
    std::vector<FoundPrinter> found{{"Counter", counterPrinter},
                                    {"Back office", "00:11:22:33:44:BB"}};
    // The counters are mutable because `find` is const. `searches` rises when a search starts,
    // `heldEnded` only when a held one is about to fail.
    mutable int searches = 0;
    mutable int heldEnded = 0;
    // While this is engaged, each new search waits on it. Finishing the promise does not clear it,
    // so a later search would fail without waiting.
    std::optional<QPromise<void>> hold;

    // The connection asked for is ignored. Whether a search is held is decided when it starts, so
    // `hold` must be set before the press that triggers the search; one already answered is not
    // affected.
    QCoro::Task<std::vector<FoundPrinter>> find(PrinterConnection) const override
    {
        ++searches;
        if (hold) {
            co_await hold->future();
            ++heldEnded;
            throw hw::HardwareException(hw::HardwareFailure::offline);
        }
        co_return found;
    }
};

class PrinterSettingsTest : public TillTest {
protected:
    PrinterSettingsTest()
    {
        // `open` adds the screen through `window->layout()`, which is null until this layout
        // exists.
        new QVBoxLayout(window.get());
        app::installFailureTeller(providers); // as the shell does: a failure is told
        // Time passes only when a test advances these timers, so a timeout can be tested without
        // waiting for it.
        providers.overrideWith(
            app::timersProvider,
            app::Provider<std::shared_ptr<app::Timers>>([this](app::Ref) { return timers; }));
        providers.overrideWith(app::bluetoothPluginProvider,
                               app::Provider<std::shared_ptr<app::BluetoothPlugin>>(
                                   [this](app::Ref) { return bluetooth; }));
        // Without an adapter Bluetooth is not among the offered connections. Tests that need it
        // switch this on.
        bluetooth->adapter = false;
    }

    // Call this before `open`, whose first search already uses the provider. Tests that leave it
    // out run the real search. The override hands out the fixture's own object, so the counters
    // seen by the test are those of the page's searches.
    void useFakeDiscovery()
    {
        providers.overrideWith(app::printerDiscoveryProvider,
                               app::Provider<std::shared_ptr<const app::PrinterDiscovery>>(
                                   [this](app::Ref) { return discovery; }));
    }
    // Saves through the provider rather than the page. It first waits for the initial load to end,
    // so that the save does not overlap with it.
    void store(const HardwareSettings& settings)
    {
        processEventsUntil(
            [&] { return !providers.read(app::hardwareSettingsProvider).isLoading(); });
        awaitTask(providers.notifier(app::hardwareSettingsProvider).save(settings));
    }
    HardwareSettings stored() { return providers.read(app::hardwareSettingsProvider).value(); }
    // Points at the loopback printer of this test, whose port is only known at run time. Settings
    // not named here keep their defaults.
    HardwareSettings networkPrinter(bool drawer = false) const
    {
        return {.connection = PrinterConnection::network,
                .host = printer.host().toStdString(),
                .port = printer.port(),
                .drawer = drawer};
    }
    // The session's role is "cashier" whichever id is given. What a manager may do therefore has
    // to follow from the staff id, not from the role written here.
    void signIn(const char* staffId)
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{staffId, "Someone", "cashier", std::nullopt});
    }

    // Settings and overrides must be in place before this call. It returns once the page has its
    // working copy and the first search has ended, so tests start from a page at rest. The window
    // is the screen's parent and deletes it.
    app::PrinterSettingsScreen* open()
    {
        screen = new app::PrinterSettingsScreen(providers, window.get());
        window->layout()->addWidget(screen);
        screen->show();
        EXPECT_TRUE(waitFor([this] { return screen->workingCopy() && !searching(); }));
        return screen;
    }
    bool searching() { return findOrNull(QStringLiteral("printer-searching")) != nullptr; }
    bool shown(const char* name) { return findOrNull(QString::fromLatin1(name)) != nullptr; }
    bool enabled(const char* name) { return find(QString::fromLatin1(name))->isEnabled(); }
    // Presses an action and waits for it to end.
    void act(const char* button)
    {
        // For actions that a test needs to see finished. To look at the page while an action is
        // still running, use `press` alone.
        press(QString::fromLatin1(button));
        EXPECT_TRUE(waitFor([this] { return !screen->busy(); }));
    }
    // An absent line and an empty one both read as an empty string.
    QString info()
    {
        auto* line = findOrNull<app::ThemedText>(QStringLiteral("printer-info"));
        return line ? line->text() : QString();
    }
    // The error line is expected to be there even when there is nothing to tell; its text is then
    // `std::nullopt`.
    std::optional<QString> error()
    {
        return window->findChild<app::ErrorText*>(QStringLiteral("printer-error"))->text();
    }
    // Gives the full object names. The list is empty when the stored connection has no chip on
    // this device.
    QStringList checkedChips()
    {
        QStringList checked;
        for (auto* chip : window->findChildren<QPushButton*>(
                 QRegularExpression(QStringLiteral("^printer-connection-"))))
            if (chip->isChecked())
                checked << chip->objectName();
        return checked;
    }
    bool foundChosen(int index)
    {
        return find<QAbstractButton>(QStringLiteral("printer-found-%1").arg(index))->isChecked();
    }
    // What the found printer's row shows: its name, then its address when that differs.
    QStringList foundTexts(int index)
    {
        // Visibility is taken relative to the row, so an address label hidden within it is left
        // out whether or not the window itself is on screen.
        QWidget* row = find(QStringLiteral("printer-found-%1").arg(index));
        QStringList texts;
        for (auto* text : row->findChildren<app::ThemedText*>())
            if (text->isVisibleTo(row))
                texts << text->text();
        return texts;
    }
    QStringList foundNames()
    {
        // Counts up until a number has no row, which relies on the rows being numbered from 0
        // without gaps.
        QStringList names;
        for (int i = 0;
             auto* row = findOrNull<QAbstractButton>(QStringLiteral("printer-found-%1").arg(i));
             ++i)
            names << row->accessibleName();
        return names;
    }

    // Held as shared pointers because the providers hand out these same objects: what a test
    // changes here is what the page sees.
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<FakeBluetoothPlugin> bluetooth = std::make_shared<FakeBluetoothPlugin>();
    std::shared_ptr<FakeDiscovery> discovery = std::make_shared<FakeDiscovery>();
    FakeReceiptPrinter printer;
    app::PrinterSettingsScreen* screen = nullptr;
    // Taken from the same window the page is shown in, so expected texts and shown texts are in
    // one language.
    app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

TEST_F(PrinterSettingsTest, OffersTheConnectionsOfThisDevice)
{
    const auto names = [this] {
        QStringList offered;
        for (const PrinterConnection connection : app::offeredPrinterConnections(providers))
            offered << QString::fromLatin1(app::connectionName(connection));
        return offered;
    };
    EXPECT_EQ(names(), QStringList({"none", "windows", "network", "usb"}));
    // Only the plugin's state changes and no provider is overridden again, so the offer has to be
    // worked out afresh on each call.
    bluetooth->adapter = true;
    EXPECT_EQ(names(), QStringList({"none", "windows", "network", "usb", "bluetooth"}));
}

TEST_F(PrinterSettingsTest, StoredQueueIsListedAtOnceByItsNameAlone)
{
    // Where CI is "true", a missing print server fails the test, so it cannot drop out there
    // unnoticed. On other machines it is skipped.
    if (const auto why = CupsQueue::unavailable()) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << why->toStdString();
        GTEST_SKIP() << why->toStdString();
    }
    const CupsQueue queue(printer.port());
    // Name and address are equal for a queue, which is why each row is expected to show a single
    // text below.
    store({.connection = PrinterConnection::windows,
           .printerName = queue.name().toStdString(),
           .printerAddress = queue.name().toStdString()});
    open();
    EXPECT_EQ(checkedChips(), QStringList({"printer-connection-windows"}));
    // The machine may have other queues as well, so the list only has to contain this one. The
    // loop then checks that no other row is chosen.
    EXPECT_THAT(foundNames(), testing::Contains(queue.name()));
    const QStringList names = foundNames();
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(foundChosen(i), names[i] == queue.name()) << names[i].toStdString();
        EXPECT_EQ(foundTexts(i), QStringList({names[i]}));
    }
    EXPECT_EQ(find<app::ThemedText>("printer-troubleshooting")->text(), l.troubleWindows());
}

TEST_F(PrinterSettingsTest, StoredConnectionThatIsNotOfferedStillShowsItsPage)
{
    useFakeDiscovery();
    // The fixture has switched the adapter off, so no chip stands for this connection. The page
    // must still show what is stored, with the matching printer chosen.
    store({.connection = PrinterConnection::bluetooth,
           .printerName = "Counter",
           .printerAddress = counterPrinter.toStdString()});
    open();
    EXPECT_EQ(checkedChips(), QStringList());
    EXPECT_EQ(foundNames(), QStringList({"Counter", "Back office"}));
    EXPECT_TRUE(foundChosen(0));
    EXPECT_FALSE(foundChosen(1));
    EXPECT_EQ(foundTexts(0), QStringList({"Counter", counterPrinter}));
    for (const char* part : {"paper-mm58", "paper-mm80", "auto-print", "drawer", "printer-save",
                             "printer-check", "printer-test-page"})
        EXPECT_TRUE(shown(part)) << part;
    // The drawer button depends on the drawer setting, which is off here. It appears below as soon
    // as the setting is pressed, before anything is saved.
    EXPECT_FALSE(shown("printer-open-drawer"));
    EXPECT_EQ(find<app::ThemedText>("printer-troubleshooting")->text(), l.troubleBluetooth());

    press("printer-found-1");
    press("auto-print");
    press("drawer");
    EXPECT_TRUE(shown("printer-open-drawer"));
    act("printer-save");
    EXPECT_EQ(stored().printerName, "Back office");
    EXPECT_EQ(stored().printerAddress, "00:11:22:33:44:BB");
    EXPECT_TRUE(stored().autoPrint);
    EXPECT_TRUE(stored().drawer);
    EXPECT_TRUE(find<QAbstractButton>("drawer")->isChecked());
    EXPECT_EQ(info(), l.catSaved());
}

TEST_F(PrinterSettingsTest, TappingAChipSearchesEvenWhenItIsTheChosenOne)
{
    useFakeDiscovery();
    store({.connection = PrinterConnection::usb});
    open();
    // Opening the page has already searched once, so the presses below count up from 1.
    EXPECT_EQ(discovery->searches, 1);
    press("printer-connection-usb");
    // Waits for the count and for the end of the search, so the next press does not fall into a
    // search still running.
    EXPECT_TRUE(waitFor([this] { return discovery->searches == 2 && !searching(); }));
    EXPECT_EQ(checkedChips(), QStringList({"printer-connection-usb"}));
    press("printer-refresh");
    EXPECT_TRUE(waitFor([this] { return discovery->searches == 3 && !searching(); }));
    // A network printer is typed in, not searched for: the found rows go away and the count stays
    // at 3.
    press("printer-connection-network");
    EXPECT_TRUE(shown("printer-host"));
    EXPECT_FALSE(shown("printer-found-0"));
    EXPECT_EQ(discovery->searches, 3);
}

TEST_F(PrinterSettingsTest, SearchThatEndsAfterAnotherChoiceChangesNothing)
{
    useFakeDiscovery();
    store({.connection = PrinterConnection::usb});
    open();
    // Set only after `open`, whose own search has to end normally.
    discovery->hold.emplace();
    press("printer-connection-usb");
    EXPECT_TRUE(searching());
    press("printer-connection-network");
    // The search fails only now, after the page has moved on to another connection. Its offline
    // failure must not show up there.
    discovery->hold->finish();
    // Proves that the late search really reached its end. Without this wait the checks below could
    // pass simply because nothing had happened yet.
    EXPECT_TRUE(waitFor([this] { return discovery->heldEnded == 1; }));
    EXPECT_EQ(error(), std::nullopt);
    EXPECT_TRUE(shown("printer-host"));
}

TEST_F(PrinterSettingsTest, NoPrinterOffersOnlySave)
{
    // Nothing was stored beforehand, so this is the page of a till without a printer.
    open();
    EXPECT_EQ(checkedChips(), QStringList({"printer-connection-none"}));
    EXPECT_TRUE(shown("printer-save"));
    for (const char* part :
         {"printer-check", "printer-test-page", "printer-open-drawer", "paper-mm58", "auto-print",
          "drawer", "printer-host", "printer-refresh", "printer-troubleshooting"})
        EXPECT_FALSE(shown(part)) << part;
}

TEST_F(PrinterSettingsTest, FieldsKeepWhatWasTypedAndStoreItsSoundForm)
{
    store(networkPrinter());
    open();
    typeInto("printer-host", " 127.0.0.1 ");
    // The letter is refused while typing, so "9a1" leaves "91" in the field.
    typeInto("printer-port", "9a1"); // digits only
    EXPECT_EQ(find<QLineEdit>("printer-port")->text(), "91");
    // Each pair gives the field's text and the port stored for it. Port 65535 is the highest kept,
    // while 0, 65536, empty, non-numeric and overflowing texts fall back to 9100. Leading zeros
    // are dropped, so "00080" is stored as 80.
    const struct {
        QString typed;
        std::int64_t stored;
    } ports[] = {
        {"0", 9100},   {"65536", 9100},  {"65535", 65535}, {"", 9100},
        {"abc", 9100}, {" 9100 ", 9100}, {"00080", 80},    {"99999999999999999999999", 9100}};
    for (const auto& port : ports) {
        SCOPED_TRACE(port.typed.toStdString());
        find<QLineEdit>("printer-port")->setText(port.typed); // pasted: the field takes it
        act("printer-save");
        EXPECT_EQ(stored().host, "127.0.0.1");
        EXPECT_EQ(stored().port, port.stored);
        // Saving corrects only the stored value. The fields still show what was typed, spaces
        // included.
        EXPECT_EQ(find<QLineEdit>("printer-port")->text(), port.typed);
        EXPECT_EQ(find<QLineEdit>("printer-host")->text(), " 127.0.0.1 ");
    }
}

TEST_F(PrinterSettingsTest, CheckTellsWhatThePrinterAnswers)
{
    store(networkPrinter());
    open();
    // The replies are used up in order, one for each check. The second byte, 0x72, is 0x12 with
    // the bits 0x60 added, and that turns "ready" into "paper out".
    printer.script({FakeReceiptPrinter::Reply::with(QByteArray(1, 0x12)),
                    FakeReceiptPrinter::Reply::with(QByteArray(1, 0x72)),
                    FakeReceiptPrinter::Reply::none()});
    act("printer-check");
    EXPECT_EQ(info(), l.printerReady());
    act("printer-check");
    EXPECT_EQ(info(), l.printerPaperOut());

    // Unanswered: the status timer decides. Meanwhile the actions wait and the choices do not.
    press("printer-check");
    // Time may only be advanced once the timer is armed and the request has gone out. The count is
    // 3 because each check opens its own connection.
    EXPECT_TRUE(waitFor([this] {
        return !timers->pending().empty() && printer.connections().size() == 3 &&
            printer.connections().back().statusRequests == 1;
    }));
    for (const char* action : {"printer-save", "printer-check", "printer-test-page"})
        EXPECT_FALSE(enabled(action)) << action;
    for (const char* choice :
         {"printer-connection-none", "paper-mm58", "auto-print", "printer-host"})
        EXPECT_TRUE(enabled(choice)) << choice;
    // Lets the pending status timer run out without any real waiting.
    timers->advance(1500ms);
    EXPECT_TRUE(waitFor([this] { return !screen->busy(); }));
    // A printer that accepts the connection but does not answer is told as connected with unknown
    // state, not as an error.
    EXPECT_EQ(info(), l.printerConnectedUnknown());
    EXPECT_EQ(error(), std::nullopt);
    EXPECT_TRUE(waitFor([this] { return printer.openNow() == 0; }));
}

TEST_F(PrinterSettingsTest, FailedCheckStillStoresTheChangedPaper)
{
    quint16 closedPort = 0;
    {
        // Listening briefly gets a free port from the system. The server closes at the end of this
        // scope, so a connection to that port is then refused.
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closedPort = gone.serverPort();
    }
    store({.connection = PrinterConnection::network, .host = "127.0.0.1", .port = closedPort});
    open();
    press("paper-mm58");
    act("printer-check");
    // Both lines are filled: the changed paper was stored before the check, and the failure of the
    // check does not undo that.
    EXPECT_EQ(info(), l.catSaved());
    EXPECT_EQ(error(), l.printerOffline());
    EXPECT_EQ(stored().paper, hw::PaperWidth::mm58);
}

TEST_F(PrinterSettingsTest, FailureThatIsNotThePrintersEndsBusyAndIsReported)
{
    // Throws a plain `std::runtime_error`, not a `HardwareException`, so it stands for a failure
    // the page cannot explain as the printer's.
    providers.overrideWith(
        app::printerFactoryProvider,
        app::Provider<app::PrinterFactory>([](app::Ref) -> app::PrinterFactory {
            return [](const HardwareSettings&) -> std::unique_ptr<hw::ReceiptPrinter> {
                throw std::runtime_error("no printer object");
            };
        }));
    store(networkPrinter());
    open();
    act("printer-check");
    EXPECT_EQ(info(), l.catSaved());
    // The page's error line stays empty. The failure is told in the snack bar instead, and the
    // button is usable again.
    EXPECT_EQ(error(), std::nullopt);
    EXPECT_TRUE(enabled("printer-check"));
    EXPECT_TRUE(waitFor([this] { return !app::SnackBar::of(window.get())->message().isEmpty(); }));
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.unexpectedError());
}

TEST_F(PrinterSettingsTest, TestPageIsPrintedForTheChosenPaper)
{
    store(networkPrinter());
    open();
    press("paper-mm58");
    act("printer-test-page");
    EXPECT_EQ(info(), l.printed());
    // Once the connection is closed, everything the page sent has arrived and the bytes can be
    // read as a whole.
    EXPECT_TRUE(waitFor([this] { return printer.openNow() == 0; }));
    QStringList lines;
    for (const EscPosItem& item : readEscPos(printer.allReceived()))
        if (item.kind == EscPosItem::text)
            lines << item.line();
    // The 58 mm paper takes 32 characters a line. The row of digits is 50 long, so it breaks into
    // 32 digits ending in 2 and the remaining 18, starting with 3. Other lines may be printed as
    // well.
    EXPECT_THAT(lines,
                testing::IsSupersetOf({QStringLiteral("32 characters per line"),
                                       QStringLiteral("12345678901234567890123456789012"),
                                       QStringLiteral("345678901234567890")}));
    // The length is given because the last byte is zero, which would otherwise end the string and
    // be left out of the search.
    EXPECT_FALSE(printer.allReceived().contains(QByteArray("\x1B\x70\x00", 3))); // no kick
}

TEST_F(PrinterSettingsTest, OnlyAManagerOpensTheDrawerFromHere)
{
    // The drawer must be switched on in the settings, or the page has no button for it.
    store(networkPrinter(true));
    open();
    act("printer-open-drawer"); // nobody signed in
    EXPECT_EQ(info(), l.drawerManagersOnly());
    signIn(till::cashierId);
    act("printer-open-drawer");
    EXPECT_EQ(info(), l.drawerManagersOnly());
    // Gives a connection started by mistake the chance to show up, so that the empty list really
    // means the printer was not contacted.
    turnEventLoop();
    EXPECT_TRUE(printer.connections().empty());

    signIn(till::managerId);
    act("printer-open-drawer");
    EXPECT_EQ(info(), l.drawerOpened());
    EXPECT_TRUE(waitFor([this] { return printer.openNow() == 0; }));
    // With the status requests removed, the drawer command must be all that was sent, and sent
    // once. Its length is given because the third byte is zero.
    EXPECT_EQ(QByteArray(printer.allReceived()).replace(statusRequest, ""),
              QByteArray("\x1B\x70\x00\x19\xFA", 5));
}

TEST_F(PrinterSettingsTest, SearchThatFailsLeavesAnEmptyListAndAUsablePage)
{
    // Must be set before `open`, since the search that is to fail is the one the page starts by
    // itself.
    bluetooth->on = false; // the real search, on a Bluetooth link that is switched off
    store({.connection = PrinterConnection::bluetooth});
    open();
    EXPECT_TRUE(shown("printer-none-found"));
    EXPECT_EQ(error(), l.printerOffline());
    act("printer-save");
    EXPECT_EQ(info(), l.catSaved());
    // A successful save also clears the error that the failed search left behind.
    EXPECT_EQ(error(), std::nullopt);
}

} // namespace
} // namespace pos::test
