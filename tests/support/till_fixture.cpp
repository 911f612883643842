// Builds the seeded till of the screen tests.
#include "tests/support/till_fixture.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/device_stage.h"
#include "pos_core/money.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/server_rows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pos::test {

namespace {

using Services = std::shared_ptr<app::PosServices>;

// Two categories with an item each: one at 0 in stock, one without a stock row; the rice bag
// gets a barcode of its own.
void seedShelves(app::SqliteConnection& connection)
{
    writeCatalogRows(connection, "categories",
                     Json::array({CategoryRow{.id = "c-care", .name = "Care"}.toJson(),
                                  CategoryRow{.id = "c-home", .name = "Home"}.toJson()}));
    writeCatalogRows(
        connection, "products",
        Json::array(
            {ProductRow{.id = "p-bandage", .name = "Bandage", .categoryId = "c-care"}.toJson(),
             ProductRow{.id = "p-candle", .name = "Candle", .categoryId = "c-home"}.toJson()}));
    writeCatalogRows(
        connection, "variants",
        Json::array(
            {VariantRow{.id = till::bandage, .productId = "p-bandage", .price = 150}.toJson(),
             VariantRow{.id = till::candle, .productId = "p-candle", .price = 90}.toJson()}));
    writeCatalogRows(
        connection, "stock_levels",
        Json::array({StockRow{.variantId = till::bandage, .quantity = "0.000"}.toJson()}));
    writeCatalogRows(connection, "barcodes",
                     Json::array({BarcodeRow{.id = "b-rice-bag",
                                             .variantId = till::rice,
                                             .code = till::riceBagBarcode,
                                             .packSizeId = till::riceBag}
                                      .toJson()}));
}

// Named people, a manager who may approve everything the till asks for, a second cashier.
void seedStaff(app::SqliteConnection& connection)
{
    // An UPDATE that matches no row raises no error, so the staff these statements rename must be
    // in the table already: seed() calls seedTill() before this.
    connection.exec("UPDATE staff_members SET name = 'Grace Wanjiru' WHERE id = 'u-cashier'");
    connection.exec("UPDATE staff_members SET name = 'Amina Odhiambo', permissions = "
                    "'[\"discounts.override\",\"returns.approve\",\"sales.void\","
                    "\"quotations.manage\",\"shifts.manage\"]' WHERE id = 'u-manager'");
    connection.exec("INSERT INTO staff_members (id, name, role, permissions, "
                    "discount_limit_percent, pin_version) VALUES ('u-cashier-2', 'Brian Kamau', "
                    "'cashier', '[\"returns.process\"]', '5', 1)");
}

void seedDeviceValues(app::SqliteConnection& connection)
{
    app::DeviceValueAccess::setJson(connection, "receipt",
                                    {{"business", {{"name", "Corner Pharmacy"}}},
                                     {"templates",
                                      {{"80",
                                        {{"header", "Corner Pharmacy\nMain street 4"},
                                         {"footer", "Thank you for your visit"}}}}}});
    app::DeviceValueAccess::setJson(
        connection, "pos_settings",
        {{"refund_approval_threshold", 500000}, {"quotation_validity_days", 14}});
}

// The business as the server knows it, made the one the till was seeded with: every sync pulls
// the bootstrap, which replaces the till's staff, settings and receipt texts with the server's.
void mirrorOnServer(app::SqliteConnection& connection, FakeBusiness& business)
{
    using app::DeviceKeys;
    using app::DeviceValueAccess;
    // A key the till has no value for reaches the server as JSON null.
    const auto value = [&](std::string_view key) {
        return DeviceValueAccess::jsonValue(connection, key).value_or(Json());
    };
    business.device = value(DeviceKeys::device);
    business.registerInfo = value(DeviceKeys::cashRegister);
    business.location = value(DeviceKeys::location);
    business.posSettings = value(DeviceKeys::posSettings);
    business.currency = value(DeviceKeys::currency);
    business.receipt = value(DeviceKeys::receipt);
    // The stored value's presence alone turns the pharmacy on; what it holds is not looked at.
    business.pharmacyEnabled =
        DeviceValueAccess::jsonValue(connection, DeviceKeys::rvPharmacy).has_value();
    // Json::value() throws on anything but an object, so the seed must have stored the catalogue
    // value as one. Only its \"data\" part may be missing, and then becomes an empty object.
    business.pharmacyData = value(DeviceKeys::rvCatalog).value("data", Json::object());
    business.serverTimeMs = till::serverMs;
    business.staffVersion =
        DeviceValueAccess::value(connection, DeviceKeys::staffVersion).value_or("");
    business.staff = Json::array();
    // Read back from the database instead of repeated here, so the server gets the names and
    // permissions seedStaff() wrote. The first sync then changes nobody.
    auto staff = connection.prepare("SELECT id, name, role, permissions, discount_limit_percent, "
                                    "pin_version FROM staff_members ORDER BY id");
    // Permissions are stored as JSON text and parsed into an array for the server, and the PIN
    // version becomes a number. The discount limit stays text.
    while (staff.step())
        business.staff.push_back(Json{{"id", staff.text(0)},
                                      {"name", staff.text(1)},
                                      {"role", staff.text(2)},
                                      {"permissions", Json::parse(staff.text(3))},
                                      {"discount_limit_percent", staff.text(4)},
                                      {"pin_version", std::stoll(staff.text(5))}});
}

} // namespace

TillTest::TillTest()
{
    // Set before any provider is built, so the services start at the same instant the server
    // reports and the seed is anchored to.
    clocks.wallMs = till::serverMs;
    providers.overrideWith(
        app::posServicesProvider,
        app::FutureProvider<Services>([this](app::Ref ref) -> QCoro::Task<Services> {
            // Counts each opening of the services, so the destructor can tell when as many have
            // closed.
            ++m_opened;
            auto made = std::make_shared<app::PosServices>(
                folder.open(), std::make_unique<app::ClosableNetworkAccess>(),
                std::make_shared<MemorySecureStore>(),
                app::DeviceClocks{clocks.wall(), clocks.stopwatch()});
            // The callback holds its own share of the services, which keeps them alive until
            // close() has finished. The count goes up only after that.
            ref.onDisposeAsync([this, made]() -> QCoro::Task<> {
                co_await made->close();
                ++m_closed;
            });
            co_return made;
        }));
    // The clock, file and log overrides read this fixture's members when the provider is built, so
    // screens see the same fake time and folders as the services.
    providers.overrideWith(app::wallClockProvider, app::Provider<app::WallClock>([this](app::Ref) {
                               return clocks.wall();
                           }));
    providers.overrideWith(
        app::monotonicClockProvider,
        app::Provider<app::MonotonicClock>([this](app::Ref) { return clocks.stopwatch(); }));
    providers.overrideWith(
        app::databaseFileProvider,
        app::Provider<std::filesystem::path>([this](app::Ref) { return folder.file(); }));
    providers.overrideWith(
        app::appLogProvider, app::Provider<std::shared_ptr<const app::AppLog>>([this](app::Ref) {
            return std::make_shared<const app::AppLog>(logFolder.path().toStdString());
        }));
    // Comes after the overrides, because seed() reads the services through the providers and would
    // otherwise open ones that are not the test's own.
    seed();
    // Chosen explicitly, so a test does not depend on the language of the machine it runs on.
    useLanguage(QStringLiteral("en"));
    window->setObjectName(QStringLiteral("till-window"));
    window->resize(1024, 700);
    window->show();
}

TillTest::~TillTest()
{
    // Takes the innermost visible dialog each time, so a dialog goes before the one it was opened
    // from. Deleting the parent first would delete both.
    while (QDialog* dialog = topDialog())
        delete dialog;
    // Widgets go before the providers they were built on.
    window.reset();
    container.reset();
    // Closing is asynchronous and needs the event loop. Without the wait the database folder and
    // the counters, members of this fixture, would go while a close still uses them.
    processEventsUntil([&] { return m_closed == m_opened; });
    // Direction, default locale and money format belong to the whole process and would carry over
    // from an Arabic or French test into the next one.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QLocale::setDefault(QLocale(QLocale::English));
    core::MoneyFormat::useLocale("en");
}

void TillTest::seed()
{
    app::PosServices& till = services();
    // The seed goes in as one transaction, awaited before anything reads it back.
    awaitTask(till.database().transaction([&till](app::Transaction& tx) {
        seedTill(tx.connection());
        addExpiredLot(tx.connection());
        seedShelves(tx.connection());
        seedStaff(tx.connection());
        seedDeviceValues(tx.connection());
        till.clock().anchor(tx, till::serverMs);
        // The server time in whole seconds less 3600: the shift has been open for an hour when a
        // test starts.
        openSeededShift(tx.connection(), till::serverMs / 1000 - 3600);
    }));
    // Runs after the transaction, so the server copies the finished seed.
    awaitTask(
        till.database().run([this](app::SqliteConnection& c) { mirrorOnServer(c, business()); }));
    // Offline PIN verifiers (made quickly: the stored iteration count is the one checked), and
    // the same PINs on the server.
    app::StaffAuth quick(till.database(), till.clock(), clocks.wall(), 1000);
    const auto staff = awaitTask(till.database().run([&till](app::SqliteConnection& c) {
        return app::select(c, till.database().staffMembers()).get();
    }));
    // Staff ids with their PINs. The same map feeds the offline verifiers and the server, so a PIN
    // gets the same answer with and without a connection.
    const std::map<std::string, std::string> pins = {
        {till::cashierId, till::cashierPin},
        {till::managerId, till::managerPin},
        {till::secondCashierId, till::secondCashierPin}};
    for (const app::StaffMember& member : staff) {
        // A staff member without an entry here gets no offline verifier.
        if (const auto pin = pins.find(member.id()); pin != pins.end())
            awaitTask(quick.rememberPin(member, pin->second));
    }
    business().staffPins = pins;
    business().activation =
        Json{{"id", till::activationId}, {"epoch", till::epoch}, {"ended_at", nullptr}};
    // Comes last, as it pairs the till with the device record mirrorOnServer() filled in, at the
    // fake server's address.
    awaitTask(till.device().adopt(business().device, server.address(), business().deviceToken));
}

app::PosServices& TillTest::services()
{
    // The first read starts the opening, and the event loop has to run for it to finish. Later
    // calls find the services ready and return at once.
    processEventsUntil([&] { return !providers.read(app::posServicesProvider).isLoading(); });
    return *providers.read(app::posServicesProvider).value();
}

void TillTest::useLanguage(const QString& code)
{
    const QLocale locale(code);
    QLocale::setDefault(locale);
    window->setLocale(locale);
    // Only \"ar\" lays widgets out from right to left. Any other code sets left to right again, so
    // a test may switch back and forth.
    QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft
                                                                 : Qt::LeftToRight);
    core::MoneyFormat::useLocale(code.toStdString());
}

void TillTest::typeInto(const QString& objectName, const QString& text)
{
    auto* field = find<QLineEdit>(objectName);
    // A failed ASSERT returns from this helper only. The failure is recorded, but the test goes on
    // with its next line unless it checks for it.
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Selecting all and deleting clears the field whatever it held, so an empty `text` leaves it
    // empty.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar character : text) {
        // QTest types only ASCII; any other character arrives as a key event carrying its text,
        // as an input method delivers it.
        if (character.unicode() < 0x80) {
            QTest::keyClick(field, character.toLatin1());
            continue;
        }
        // For \"5é\", the 5 goes through QTest above and the é, at 0xE9, takes this way. The event
        // has no real key code; the field inserts the text it carries.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
    }
}

void TillTest::press(const QString& objectName)
{
    QWidget* target = find(objectName);
    ASSERT_NE(target, nullptr);
    // click() needs no pointer position, so it also works on a button scrolled out of view, and
    // does nothing on a disabled one. Other widgets get a mouse click at their centre.
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->click();
    else
        QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void TillTest::chooseApprover(const char* staffId)
{
    const QString row = QStringLiteral("approver-") + QString::fromLatin1(staffId);
    // Either widget ends the wait: the person's row when there is a choice, the PIN field when the
    // approver is settled already. For the second cashier the row is \"approver-u-cashier-2\".
    ASSERT_TRUE(
        waitFor([&] { return findOrNull(row) || findOrNull(QStringLiteral("approval-pin")); }));
    if (findOrNull(row))
        press(row);
    // Not waited for: the events press() handles must be enough to bring up the PIN field.
    ASSERT_TRUE(findOrNull(QStringLiteral("approval-pin")));
}

void TillTest::pressEnter()
{
    QDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    // With nothing focused, the key goes to the dialog itself, where QDialog clicks its default
    // button.
    QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(focused, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QList<QWidget*> TillTest::windowsTopFirst()
{
    QList<QWidget*> windows;
    if (QDialog* top = topDialog())
        windows.append(top);
    windows.append(window.get());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Skips hidden windows and the two that may be in the list already, so no window is
        // searched twice.
        if (top->isVisible() && !windows.contains(top))
            windows.append(top);
    }
    return windows;
}

QDialog* TillTest::topDialog()
{
    // The open dialog that no other open dialog was opened from.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible())
            continue;
        // The search goes through all descendants, so a dialog opened from a button deep inside
        // another is found too. If A opened B, A has a visible child and is passed over, and B is
        // returned; once B is hidden, A is on top again.
        const auto opened = dialog->findChildren<QDialog*>();
        if (std::ranges::none_of(opened, [](const QWidget* child) { return child->isVisible(); }))
            return dialog;
    }
    return nullptr;
}

int TillTest::syncRuns() const
{
    // Adds up the requests to both paths since the server started, so a test sees a new run by
    // comparing with a count taken earlier.
    return static_cast<int>(server.requestsTo(QStringLiteral("device/sync/push")).size() +
                            server.requestsTo(QStringLiteral("device/bootstrap")).size());
}

} // namespace pos::test
