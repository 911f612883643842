// The sell screen on the seeded till: a sale from scan to receipt in the real shell, Enter and
// scans into the cart, the till's keys, approval and quotations, a cart that cannot be priced,
// and the three arrangements.
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sell/cart_panel.h"
#include "pos_app/screens/sell/product_tile.h"
#include "pos_app/screens/sell/sell_screen.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/rule_violation.h"
#include "tests/pos_app/screens/printing_till.h"
#include "tests/pos_app/screens/timed_click.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <functional>

namespace pos::test {
namespace {

using core::Decimal;
using core::Discount;
using core::DiscountType;

// The local catalogue, whose grid reads can be held back and released out of order, or fail.
class HeldCatalog : public app::SellCatalog {
public:
    explicit HeldCatalog(app::Providers& providers) : m_local(app::localCatalog(providers)) {}

    QCoro::Task<std::vector<app::Category>> categories() override { return m_local->categories(); }
    QCoro::Task<std::vector<app::CatalogItem>> items(std::string search,
                                                     std::optional<std::string> category) override
    {
        return heldItems(this, std::move(search), std::move(category));
    }
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code) override
    {
        return m_local->byBarcode(std::move(code));
    }
    QCoro::Task<app::ScannedCartLine> scannedLine(std::string code) override
    {
        return m_local->scannedLine(std::move(code));
    }

    bool holdNext = false;
    bool failNext = false;
    std::vector<std::coroutine_handle<>> held;

private:
    struct Wait {
        HeldCatalog* catalog;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { catalog->held.push_back(handle); }
        void await_resume() const {}
    };
    static QCoro::Task<std::vector<app::CatalogItem>>
    heldItems(HeldCatalog* self, std::string search, std::optional<std::string> category)
    {
        if (std::exchange(self->failNext, false))
            throw std::runtime_error("disk I/O error");
        if (std::exchange(self->holdNext, false))
            co_await Wait{self};
        co_return co_await self->m_local->items(std::move(search), std::move(category));
    }

    std::shared_ptr<app::SellCatalog> m_local;
};

class SellScreenTest : public PrintingTillTest {
protected:
    SellScreenTest()
    {
        server.fault(FakeAnswer::drop());
        signIn(till::cashierId, "Grace Wanjiru");
        providers.overrideWith(
            app::sellCatalogProvider,
            app::Provider<std::shared_ptr<app::SellCatalog>>([this](app::Ref) { return catalog; }));
    }

    void signIn(const char* id, const char* name)
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = id, .name = name, .role = "cashier", .token = std::nullopt});
    }
    // The member's discount limit, on the till and on the server alike (a sync pulls the staff).
    void setDiscountLimit(const char* staffId, const char* percent)
    {
        awaitTask(db().run([&](app::SqliteConnection& c) {
            c.exec(std::string("UPDATE staff_members SET discount_limit_percent = '") + percent +
                   "' WHERE id = '" + staffId + "'");
        }));
        for (Json& member : business().staff)
            if (member["id"] == staffId)
                member["discount_limit_percent"] = percent;
    }

    // The screen alone in the window, at `width`.
    app::SellScreen& open(int width = 1024)
    {
        window->resize(width, 700);
        screen = new app::SellScreen(providers, window.get());
        screen->setGeometry(window->rect());
        screen->show();
        activate();
        EXPECT_TRUE(waitFor([this] { return gridShown(); }));
        return *screen;
    }
    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    // The till's routed shell filling the window, 1280 wide.
    void showShell(int height)
    {
        window->resize(1280, height);
        auto* page = new app::RoutedPage(providers, window.get());
        page->setGeometry(window->rect());
        static_cast<QWidget*>(page)->show();
        activate();
    }
    void go(const QString& location) { providers.read(app::routerProvider)->go(location); }
    bool gridShown() { return findOrNull(QStringLiteral("product-") + till::soap) != nullptr; }
    bool limitRead() { return screen && screen->cartPanel()->discountLimit() != Decimal(); }

    // A key press as the keyboard delivers it, to the focused widget; true when the till took
    // it before the widget saw it.
    bool key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
             bool repeat = false)
    {
        const bool taken = keyAtOnce(code, modifiers, text, repeat);
        QCoreApplication::processEvents();
        return taken;
    }
    // The same, without letting anything else happen afterwards: keys typed faster than the
    // database answers.
    bool keyAtOnce(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   const QString& text = {}, bool repeat = false)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        KeySpy spy;
        target->installEventFilter(&spy);
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text, repeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(target, &release);
        target->removeEventFilter(&spy);
        return !spy.seen;
    }
    struct KeySpy : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::KeyPress;
            return false;
        }
    };
    // A click at `at` in the widget, as the pointer gives it: to whatever the window finds there.
    void clickAt(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(window.get(), at));
        QCoreApplication::processEvents();
    }
    // Moves the focus off every text field.
    void focusOutsideText() { find(QStringLiteral("held-sales"))->setFocus(); }

    app::CartNotifier& cart() { return providers.notifier(app::cartProvider); }
    const core::Cart& cartNow() { return providers.read(app::cartProvider); }
    std::vector<std::string> variants()
    {
        std::vector<std::string> ids;
        for (const auto& item : cartNow().items)
            ids.push_back(item.variantId() + (item.packSizeId() ? "/" + *item.packSizeId() : ""));
        return ids;
    }
    std::optional<QString> message()
    {
        // Hidden while it has no text, so looked up whether shown or not.
        return screen->findChild<app::ErrorText*>(QStringLiteral("sell-message"))->text();
    }
    QString searchText() { return find<QLineEdit>(QStringLiteral("sell-search"))->text(); }
    void submit(const QString& text)
    {
        typeInto(QStringLiteral("sell-search"), text);
        settle();
        QTest::keyClick(find<QLineEdit>(QStringLiteral("sell-search")), Qt::Key_Return);
        settle();
    }
    // Lets every reload, Enter and scan in flight end.
    void settle()
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitFor([this] { return !screen || screen->idle(); }));
        QCoreApplication::processEvents();
    }
    QString total() { return find<app::TotalRow>(QStringLiteral("cart-total"))->amountText(); }
    void scan(const QString& code) { providers.read(app::barcodeSourceProvider)->add(code); }
    // Until the sync that a sale or quotation asked for has been tried and has ended: the
    // services must not close under it.
    void waitForSync()
    {
        EXPECT_TRUE(waitFor([this] {
            return syncRuns() > 0 && !providers.read(app::syncControllerProvider).syncing;
        }));
    }
    // The receipt after a sale, closed so that its road ends within the test.
    void closeReceipt()
    {
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("receipt-new-sale")); }));
        press(QStringLiteral("receipt-new-sale"));
        ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
        QCoreApplication::processEvents();
    }
    std::int64_t count(const char* sql)
    {
        return awaitTask(db().run([sql](app::SqliteConnection& c) { return c.firstInt64(sql); }));
    }

    std::shared_ptr<HeldCatalog> catalog = std::make_shared<HeldCatalog>(providers);
    QPointer<app::SellScreen> screen;
    const app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

TEST_F(SellScreenTest, ASaleFromScanToReceiptInTheShell)
{
    server.clearFaults();
    showShell(800);
    go(QStringLiteral("/sell"));
    ASSERT_TRUE(waitFor([this] { return gridShown(); }));
    screen = find<app::SellScreen>(QStringLiteral("sell-screen"));
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    // The shell lays the screen on a plain background: the tiles paint it in their corners, and
    // nothing is painted under them.
    EXPECT_TRUE(
        find(QStringLiteral("product-") + till::soap)->testAttribute(Qt::WA_OpaquePaintEvent));

    scan(QString::fromLatin1(till::riceBagBarcode));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.size() == 1; }));
    submit(QStringLiteral("Soap"));
    ASSERT_EQ(variants(), (std::vector<std::string>{"v-rice/k-rice-5", "v-soap"}));
    EXPECT_EQ(searchText(), QString());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(screen->cartPanel()->selection(), 0u);
    EXPECT_TRUE(key(Qt::Key_F6));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("discount-value")); }));
    typeInto(QStringLiteral("discount-value"), QStringLiteral("20"));
    pressEnter();
    ASSERT_TRUE(waitFor([this] { return cartNow().items[0].lineDiscount().has_value(); }));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    activate();
    EXPECT_TRUE(key(Qt::Key_F8));
    chooseApprover(till::managerId);
    typeInto(QStringLiteral("approval-pin"), QString::fromLatin1(till::managerPin));
    pressEnter();
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("checkout-complete")); }));
    press(QStringLiteral("rest-cash"));
    pressEnter();
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("receipt-total")); }));

    EXPECT_TRUE(cartNow().items.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE approver_id = 'u-manager'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_lines"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_payments WHERE method = 'cash'"), 1);
    ASSERT_TRUE(waitFor([this] {
        for (const Json& batch : business().pushedBatches)
            if (batch.dump().find("sale.completed") != std::string::npos)
                return true;
        return false;
    }));
    const auto* title = find<app::ThemedText>(QStringLiteral("dialog-title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().contains(QStringLiteral("R1-"))) << title->text().toStdString();
    closeReceipt();
}

// A cashier who comes back to a place types into its first field at once: the focus lands
// there, not on the first button of the new shell, also when the place's data is already read.
TEST_F(SellScreenTest, ComingBackToAPlacePutsTheKeysInItsFirstField)
{
    const struct {
        const char* place;
        const char* field;
        const char* other;
        const char* otherField;
    } cases[] = {
        {"/sell", "sell-search", "/sales", "sales-search"},
        {"/shift", "denomination-value-0", "/sales", "sales-search"},
        {"/sales", "sales-search", "/shift", "denomination-value-0"},
    };
    showShell(720);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const QString field = QString::fromLatin1(c.field);
        go(QString::fromLatin1(c.place));
        ASSERT_TRUE(waitFor([&] { return findOrNull(field) != nullptr; }));
        go(QString::fromLatin1(c.other));
        ASSERT_TRUE(waitFor([&] { return findOrNull(QString::fromLatin1(c.otherField)); }));
        activate();
        go(QString::fromLatin1(c.place));
        ASSERT_TRUE(waitFor([&] { return findOrNull(field) != nullptr; }));
        // The window's focus, which its keys reach whenever it is the active one.
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_EQ(window->focusWidget()->objectName(), field);
    }
}

TEST_F(SellScreenTest, EnterAddsABarcodeOrTheOneMatchAndNothingElse)
{
    open();
    const struct {
        QString typed;
        std::vector<std::string> cart;
        QString fieldAfter;
        std::optional<QString> message;
    } cases[] = {
        {QStringLiteral("   "), {}, QStringLiteral("   "), std::nullopt},
        {QString::fromLatin1(till::riceBagBarcode), {"v-rice/k-rice-5"}, QString(), std::nullopt},
        {QStringLiteral("Candle"), {"v-candle"}, QString(), std::nullopt},
        {QStringLiteral("zz-none"),
         {},
         QStringLiteral("zz-none"),
         l.unknownBarcode(QStringLiteral("zz-none"))},
        {QStringLiteral("an"), {}, QStringLiteral("an"), std::nullopt}, // Bandage, Candle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        cart().clear();
        submit(c.typed);
        EXPECT_EQ(variants(), c.cart);
        EXPECT_EQ(searchText(), c.fieldAfter);
        EXPECT_EQ(message(), c.message);
        EXPECT_TRUE(find(QStringLiteral("sell-search"))->hasFocus());
    }
    // The emptied field: a second Enter adds nothing more.
    cart().clear();
    submit(QStringLiteral("Candle"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("sell-search")), Qt::Key_Return);
    settle();
    EXPECT_EQ(variants(), (std::vector<std::string>{"v-candle"}));
}

TEST_F(SellScreenTest, TheNewestReloadWinsAndEnterWaitsForTheGridOfTheCurrentText)
{
    open();
    auto shows = [this](const char* variant) {
        return findOrNull(QStringLiteral("product-") + QString::fromLatin1(variant)) != nullptr;
    };
    // The read for "C" is held; "Ca" to "Cand" go through and show one tile.
    catalog->holdNext = true;
    typeInto(QStringLiteral("sell-search"), QStringLiteral("Cand"));
    ASSERT_TRUE(waitFor([&] { return catalog->held.size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return shows(till::candle) && !shows(till::soap); }));
    // The late answer for "C" changes nothing.
    for (auto handle : std::exchange(catalog->held, {}))
        handle.resume();
    settle();
    EXPECT_TRUE(shows(till::candle));
    EXPECT_FALSE(shows(till::soap));

    // Enter while the grid still shows "Cand" (one tile) and the read for "Candx" is held: it
    // waits for the grid of "Candx", which has no tile, instead of adding the candle.
    catalog->holdNext = true;
    QTest::keyClick(find<QLineEdit>(QStringLiteral("sell-search")), 'x');
    ASSERT_TRUE(waitFor([&] { return catalog->held.size() == 1; }));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("sell-search")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return message().has_value(); }));
    EXPECT_EQ(message(), l.unknownBarcode(QStringLiteral("Candx")));
    EXPECT_TRUE(cartNow().items.empty());
    for (auto handle : std::exchange(catalog->held, {}))
        handle.resume();
    settle();
    EXPECT_TRUE(cartNow().items.empty());
}

TEST_F(SellScreenTest, AFailedReloadIsToldAndTheGridStays)
{
    open();
    catalog->failNext = true;
    typeInto(QStringLiteral("sell-search"), QStringLiteral("x"));
    settle();
    EXPECT_EQ(message(), l.unexpectedError());
    EXPECT_TRUE(findOrNull(QStringLiteral("product-") + till::soap));
}

TEST_F(SellScreenTest, ScansReachTheCartUnderEveryDialogAndLeaveTheFieldAlone)
{
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    typeInto(QStringLiteral("sell-search"), QStringLiteral("Amox"));
    scan(QStringLiteral("no-such-code"));
    settle();
    EXPECT_EQ(message(), l.unknownBarcode(QStringLiteral("no-such-code")));
    EXPECT_EQ(searchText(), QStringLiteral("Amox"));

    // Under the batch picker.
    press(QStringLiteral("product-") + till::medicine);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("lot-use")); }));
    scan(QString::fromLatin1(till::riceBagBarcode));
    EXPECT_TRUE(waitFor([this] { return cartNow().items.size() == 1; }));
    press(QStringLiteral("lot-use"));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.size() == 2; }));

    // Under the discount dialog and the checkout.
    activate();
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F7));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("discount-cancel")); }));
    scan(QString::fromLatin1(till::riceBagBarcode));
    EXPECT_TRUE(
        waitFor([this] { return cartNow().items[0].quantity() == Decimal::parse("2.000"); }));
    press(QStringLiteral("discount-cancel"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    activate();
    EXPECT_TRUE(key(Qt::Key_F8));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("checkout-cancel")); }));
    scan(QString::fromLatin1(till::riceBagBarcode));
    EXPECT_TRUE(
        waitFor([this] { return cartNow().items[0].quantity() == Decimal::parse("3.000"); }));
    press(QStringLiteral("checkout-cancel"));
    settle();
}

// A wedge scanner types its code into the focused search before the scan is known: taken as a
// scan, the code leaves the search, as Enter on it would.
TEST_F(SellScreenTest, ACodeTypedIntoTheSearchAndTakenAsAScanLeavesIt)
{
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    typeInto(QStringLiteral("sell-search"), QString::fromLatin1(till::riceBagBarcode));
    scan(QString::fromLatin1(till::riceBagBarcode));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.size() == 1; }));
    settle();
    EXPECT_EQ(searchText(), QString());
}

// A scan reads a medicine's batches with its line: the picker offers them first to expire first,
// and a medicine the pharmacy rules refuse leaves the cart as it was, saying why.
TEST_F(SellScreenTest, AScannedMedicineAsksForItsBatchOrSaysWhyItIsRefused)
{
    const QString code = QStringLiteral("AMOX-250");
    awaitTask(db().transaction([&code](app::SqliteConnection& c) {
        writeCatalogRows(
            c, "barcodes",
            Json::array(
                {BarcodeRow{.id = "b-amox", .variantId = till::medicine, .code = code.toStdString()}
                     .toJson()}));
    }));
    open();
    scan(code);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("lot-use")); }));
    press(QStringLiteral("lot-use"));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.size() == 1; }));
    ASSERT_TRUE(cartNow().items[0].lot());
    EXPECT_EQ(cartNow().items[0].lot()->lotId, till::lotA);
    EXPECT_EQ(message(), std::nullopt);

    awaitTask(
        db().transaction([](app::SqliteConnection& c) { removeDeviceValue(c, "rv.denylist"); }));
    scan(code);
    settle();
    EXPECT_EQ(message(), app::pharmacyMessage(l, "denylist_stale"));
    EXPECT_EQ(cartNow().items.size(), 1u);
    EXPECT_EQ(topDialog(), nullptr);
}

TEST_F(SellScreenTest, TheTillsKeysActOnlyWhenTheyAreTheTills)
{
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    cart().setState(core::Cart{.items = {soapLine("0.5"), carrierBagLine("1"), riceBagLine("1")}});
    settle();

    // Typing in the search field is never taken.
    find(QStringLiteral("sell-search"))->setFocus();
    EXPECT_FALSE(key(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+")));
    EXPECT_EQ(searchText(), QStringLiteral("+"));
    EXPECT_FALSE(key(Qt::Key_Down));
    EXPECT_EQ(screen->cartPanel()->selection(), std::nullopt);

    focusOutsideText();
    EXPECT_FALSE(key(Qt::Key_Down, Qt::NoModifier, {}, true)); // a repeat
    EXPECT_EQ(screen->cartPanel()->selection(), std::nullopt);
    EXPECT_TRUE(key(Qt::Key_Up));
    EXPECT_EQ(screen->cartPanel()->selection(), 2u);
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(screen->cartPanel()->selection(), 2u); // never past the last
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(screen->cartPanel()->selection(), 0u);
    // 0.5 less one removes the line; the selection keeps its place.
    EXPECT_TRUE(key(Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-")));
    EXPECT_EQ(variants(), (std::vector<std::string>{"v-bag", "v-rice/k-rice-5"}));
    EXPECT_EQ(screen->cartPanel()->selection(), 0u);
    EXPECT_TRUE(key(Qt::Key_Equal, Qt::NoModifier, QStringLiteral("=")));
    EXPECT_EQ(cartNow().items[0].quantity(), Decimal::parse("2.000"));
    key(Qt::Key_Down);
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(screen->cartPanel()->selection(), 0u); // the last went: the new last
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(screen->cartPanel()->selection(), std::nullopt);
    EXPECT_FALSE(key(Qt::Key_Down)); // an empty cart
    EXPECT_FALSE(key(Qt::Key_Delete));

    // On an empty cart the roads' keys are swallowed and open nothing.
    for (int code : {Qt::Key_F4, Qt::Key_F7, Qt::Key_F8, Qt::Key_F10}) {
        find(QStringLiteral("sell-search"))->setFocus();
        EXPECT_TRUE(key(code, Qt::ShiftModifier)) << code;
        EXPECT_EQ(topDialog(), nullptr) << code;
    }

    // "?" opens the list of 15 keys; over it, the till's keys are not the till's.
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?")));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("shortcut-14")); }));
    EXPECT_FALSE(findOrNull(QStringLiteral("shortcut-15")));
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(providers.read(app::staffSessionProvider).has_value());
    press(QStringLiteral("shortcut-back"));
    settle();
    activate();
    EXPECT_TRUE(key(Qt::Key_L, Qt::ControlModifier));
    EXPECT_FALSE(providers.read(app::staffSessionProvider).has_value());
}

TEST_F(SellScreenTest, ASellerWhoMayOverrideIsTheApproverAndPaysWithoutAsking)
{
    // The manager may override discounts but, here, give only 10 % on their own.
    setDiscountLimit(till::managerId, "10");
    signIn(till::managerId, "Amina Odhiambo");
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    cart().setState(core::Cart{.items = {soapLine("2").withLineDiscount(
                                   Discount{DiscountType::percent, Decimal::parse("50")})}});
    settle();
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F8));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("checkout-complete")); }));
    EXPECT_FALSE(findOrNull(QStringLiteral("approval-pin")));
    press(QStringLiteral("rest-cash"));
    pressEnter();
    ASSERT_TRUE(waitFor([this] { return cartNow().items.empty(); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE approver_id = 'u-manager'"), 1);
    closeReceipt();
    waitForSync();
}

// The second click of a double click on "Complete sale" lands on the receipt that the first
// opened: "New sale" ignores it, so the cashier sees the receipt, and one sale is recorded.
TEST_F(SellScreenTest, ADoubleClickedCompleteSaleLeavesTheReceiptUpAndRecordsOneSale)
{
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(400);
    const auto restore =
        qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    cart().setState(core::Cart{.items = {soapLine("1")}});
    settle();
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F8));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("checkout-complete")); }));
    press(QStringLiteral("rest-cash"));

    const quint64 time = 7'000'000;
    // The second press lands where the first did, on whatever window now stands there.
    QWidget* complete = find(QStringLiteral("checkout-complete"));
    const QPoint firstLanded = test::middleOf(complete);
    test::clickAtPoint(complete->window(), time, firstLanded);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("receipt-new-sale")); }));
    test::clickAtPoint(find(QStringLiteral("receipt-new-sale"))->window(), time + 80, firstLanded);
    QCoreApplication::processEvents();
    EXPECT_TRUE(findOrNull(QStringLiteral("receipt-new-sale"))) << "the receipt is still up";
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);

    test::clickAt(find(QStringLiteral("receipt-new-sale")), time + 900);
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_TRUE(cartNow().items.empty());
    waitForSync();
}

TEST_F(SellScreenTest, ASecondPayOrHoldKeyBeforeTheFirstDialogStartsNoSecondRoad)
{
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    cart().setState(core::Cart{.items = {soapLine("2").withLineDiscount(
                                   Discount{DiscountType::percent, Decimal::parse("20")})}});
    settle();
    focusOutsideText();
    // The approval reads the seller first: the keys below all arrive before its dialog opens.
    for (int code : {Qt::Key_F8, Qt::Key_F8, Qt::Key_F10, Qt::Key_F4})
        EXPECT_TRUE(keyAtOnce(code)) << code;
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approval-cancel")); }));
    settle();
    EXPECT_EQ(window->findChildren<QDialog*>().size(), 1);
    press(QStringLiteral("approval-cancel"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    EXPECT_EQ(cartNow().items.size(), 1u);
}

TEST_F(SellScreenTest, AQuotationNeedsItsPermissionAndPrintsFromItsMessage)
{
    open();
    cart().setState(core::Cart{.items = {soapLine("1")}});
    settle();
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F10));
    ASSERT_TRUE(waitFor([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), l.apiErrorRoleNotAllowed());
    EXPECT_EQ(cartNow().items.size(), 1u);

    signIn(till::managerId, "Amina Odhiambo");
    activate();
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F10));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("quotation-save")); }));
    typeInto(QStringLiteral("quotation-customer"), QStringLiteral("Joy"));
    press(QStringLiteral("quotation-save"));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.empty(); }));
    ASSERT_TRUE(waitFor([this] { return snack().startsWith(QStringLiteral("Quotation")); }));
    press(QStringLiteral("snack-bar-action"));
    ASSERT_TRUE(waitFor([this] { return !recorder->prints.empty(); }));
    EXPECT_TRUE(std::holds_alternative<app::QuotationDocument>(recorder->prints[0].request));
    waitForSync();
}

TEST_F(SellScreenTest, ACartThatCannotBePricedCannotBePaidUntilItsDiscountGoes)
{
    open();
    ASSERT_TRUE(waitFor([this] { return limitRead(); }));
    cart().setState(core::Cart{.items = {soapLine("2").withLineDiscount(
                                   Discount{DiscountType::amount, Decimal::parse("400")})}});
    settle();
    press(QStringLiteral("cart-less-0"));
    settle();
    EXPECT_EQ(total(), QStringLiteral("\u2014"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("cart-pay"))->isEnabled());
    focusOutsideText();
    EXPECT_TRUE(key(Qt::Key_F8));
    EXPECT_TRUE(key(Qt::Key_F10));
    settle();
    EXPECT_EQ(topDialog(), nullptr);
    press(QStringLiteral("cart-fix-discount"));
    settle();
    EXPECT_FALSE(cartNow().items[0].lineDiscount().has_value());
    EXPECT_EQ(total(), QStringLiteral("2.50"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("cart-pay"))->isEnabled());

    // One fewer on the last line leaves no discount behind.
    cart().setState(
        core::Cart{.items = {soapLine("1")},
                   .cartDiscount = Discount{DiscountType::amount, Decimal::parse("100")}});
    settle();
    press(QStringLiteral("cart-less-0"));
    settle();
    EXPECT_TRUE(cartNow().items.empty());
    EXPECT_FALSE(cartNow().cartDiscount.has_value());
}

TEST_F(SellScreenTest, ALinesStepButtonsTakeTheirClicksAndTheRestOfTheLineOpensItsDiscount)
{
    for (int width : {1024, 700}) { // the cart table, the touch list
        SCOPED_TRACE(width);
        open(width);
        cart().setState(core::Cart{.items = {soapLine("2")}});
        settle();
        QWidget* more = find(QStringLiteral("cart-more-0"));
        clickAt(more, more->rect().center());
        EXPECT_EQ(cartNow().items[0].quantity(), Decimal::parse("3.000"));
        EXPECT_EQ(topDialog(), nullptr);
        QWidget* row = find(QStringLiteral("cart-row-0"));
        clickAt(row, QPoint(24, row->height() / 2)); // on the name
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("discount-cancel")); }));
        press(QStringLiteral("discount-cancel"));
        ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
        delete screen.data();
    }
}

TEST_F(SellScreenTest, TheScreenMayGoWhileALinesMenuIsOpen)
{
    open(1024); // the cart table, whose lines have a menu
    cart().setState(core::Cart{.items = {soapLine("2")}});
    settle();
    QWidget* row = find(QStringLiteral("cart-row-0"));
    QPointer<QMenu> menu;
    bool menuShown = false;
    // Runs inside the menu's own event loop, as the gate swapping the screen for the blocked one.
    QTimer::singleShot(0, [&] {
        menu = screen->findChild<QMenu*>(QStringLiteral("cart-line-menu"));
        menuShown = menu && menu->isVisible();
        delete screen.data();
    });
    const QPoint at = row->rect().center();
    QContextMenuEvent opened(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &opened); // returns once the menu has ended
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(cartNow().items.size(), 1u);
}

TEST_F(SellScreenTest, TheCartsRowsAreKeptAndShowEveryChangeOfTheCart)
{
    for (int width : {1024, 700}) { // the cart table, the touch list
        SCOPED_TRACE(width);
        open(width);
        cart().setState(core::Cart{.items = {soapLine("2"), carrierBagLine("1")}});
        settle();
        const QPointer<QWidget> soapRow = find(QStringLiteral("cart-row-0"));
        const QString soapTotal =
            find<app::ThemedText>(QStringLiteral("cart-line-total-0"))->text();
        auto rowShows = [this](int row, const QString& text) {
            QWidget* shown = find(QStringLiteral("cart-row-") + QString::number(row));
            const auto texts = shown->findChildren<app::ThemedText*>();
            return std::ranges::any_of(texts, [&](const app::ThemedText* t) {
                return t->isVisibleTo(shown) && t->text().contains(text);
            });
        };

        // One more soap, a discount on the bag and a third line.
        const Discount tenOff{DiscountType::percent, Decimal::parse("10")};
        cart().setState(
            core::Cart{.items = {soapLine("3"), carrierBagLine("1").withLineDiscount(tenOff),
                                 riceBagLine("1")}});
        settle();
        EXPECT_EQ(find(QStringLiteral("cart-row-0")), soapRow);
        EXPECT_NE(find<app::ThemedText>(QStringLiteral("cart-line-total-0"))->text(), soapTotal);
        EXPECT_TRUE(rowShows(0, app::formatQuantity(Decimal::parse("3"))));
        EXPECT_TRUE(rowShows(1, app::discountLabel(l, tenOff)));
        EXPECT_TRUE(findOrNull(QStringLiteral("cart-row-2")));
        EXPECT_TRUE(findOrNull(QStringLiteral("cart-discount-total")));

        // Back to one line without a discount, then none.
        cart().setState(core::Cart{.items = {soapLine("1")}});
        settle();
        EXPECT_FALSE(findOrNull(QStringLiteral("cart-row-1")));
        EXPECT_FALSE(findOrNull(QStringLiteral("cart-row-2")));
        EXPECT_FALSE(findOrNull(QStringLiteral("cart-discount-total")));
        EXPECT_FALSE(rowShows(0, app::discountLabel(l, tenOff)));
        cart().clear();
        settle();
        EXPECT_TRUE(findOrNull(QStringLiteral("cart-empty")));
        EXPECT_FALSE(findOrNull(QStringLiteral("cart-row-0")));
        EXPECT_FALSE(find<QPushButton>(QStringLiteral("cart-pay"))->isEnabled());

        // The next customer's lines fill the rows kept, each with its own texts.
        const core::CartItem rice = riceBagLine("2");
        cart().setState(core::Cart{.items = {rice, carrierBagLine("1")}});
        settle();
        EXPECT_EQ(find(QStringLiteral("cart-row-0")), soapRow.data());
        EXPECT_TRUE(rowShows(0, QString::fromStdString(rice.productName())));
        EXPECT_FALSE(rowShows(0, QString::fromStdString(soapLine("1").productName())));
        EXPECT_TRUE(rowShows(1, QString::fromStdString(carrierBagLine("1").productName())));
        EXPECT_FALSE(rowShows(1, app::discountLabel(l, tenOff)));
        EXPECT_FALSE(findOrNull(QStringLiteral("cart-row-2")));
        delete screen.data();
    }
}

// A line changed, removed or added in the middle of a cart taller than its view leaves every row
// where a full layout of the column puts it: from the top, one under the other, across the whole
// width, as tall as its content at that width; in both directions.
TEST_F(SellScreenTest, EveryCartRowStandsWhereAFullLayoutPutsItAfterAChangeInTheMiddle)
{
    const auto named = [](const core::CartItem& line, const std::string& name) {
        return core::CartItem({.variantId = line.variantId(),
                               .productName = name,
                               .quantity = line.quantity(),
                               .unitPrice = line.unitPrice()});
    };
    const std::string wrapping = "Rice in a bag of five kilograms, long grain, from the valley";
    std::vector<core::CartItem> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(named(soapLine("1"), "Soap " + std::to_string(i)));
    const Discount tenOff{DiscountType::percent, Decimal::parse("10")};
    const struct {
        const char* change;
        std::function<void(std::vector<core::CartItem>&)> apply;
    } changes[] = {
        {"a middle name wraps", [&](auto& cart) { cart[5] = named(cart[5], wrapping); }},
        {"a middle line gets a discount",
         [&](auto& cart) { cart[3] = cart[3].withLineDiscount(tenOff); }},
        {"a middle line goes", [](auto& cart) { cart.erase(cart.begin() + 4); }},
        {"a line comes in the middle",
         [&](auto& cart) { cart.insert(cart.begin() + 2, named(riceBagLine("1"), wrapping)); }},
        {"the wrapping name is short again", [](auto& cart) { cart[4] = cart[5]; }},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        window->setLayoutDirection(direction);
        open(1280);
        std::vector<core::CartItem> cartLines = lines;
        cart().setState(core::Cart{.items = cartLines});
        settle();
        for (const auto& change : changes) {
            SCOPED_TRACE(change.change);
            change.apply(cartLines);
            cart().setState(core::Cart{.items = cartLines});
            settle();
            QWidget* table = find(QStringLiteral("cart-table"));
            ASSERT_GT(table->height(), find(QStringLiteral("cart-lines"))->height());
            int top = find(QStringLiteral("cart-row-0"))->y();
            for (std::size_t i = 0; i < cartLines.size(); ++i) {
                SCOPED_TRACE(i);
                const QWidget* row = find(QStringLiteral("cart-row-") + QString::number(i));
                EXPECT_EQ(row->geometry(),
                          QRect(0, top, table->width(), row->heightForWidth(table->width())));
                top = row->geometry().bottom() + 1;
            }
        }
        delete screen.data();
    }
    window->setLayoutDirection(Qt::LeftToRight);
}

// A cart longer than its view scrolls its lines under the column headings, which stay in sight
// above them, each over its column while the scroll bar narrows the lines; in both directions.
TEST_F(SellScreenTest, TheCartsHeadingsStayAboveItsScrolledLinesEachOverItsColumn)
{
    std::vector<core::CartItem> lines;
    for (int i = 0; i < 14; ++i)
        lines.push_back(core::CartItem({.variantId = "v-" + std::to_string(i),
                                        .productName = "Soap " + std::to_string(i),
                                        .quantity = Decimal::fromInt(1),
                                        .unitPrice = 250}));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        window->setLayoutDirection(direction);
        open(1280);
        cart().setState(core::Cart{.items = lines});
        settle();
        auto* area = find<QAbstractScrollArea>(QStringLiteral("cart-lines"));
        ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the cart is longer than its view";
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        settle();

        const auto inWindow = [this](const QWidget* widget) {
            return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        };
        const auto heading = [&](const QString& text) -> const app::ThemedText* {
            for (const auto* shown : screen->findChildren<app::ThemedText*>())
                if (shown->text() == text && shown->isVisibleTo(screen))
                    return shown;
            return nullptr;
        };
        const app::ThemedText* item = heading(l.columnItem());
        ASSERT_TRUE(item);
        const QRect viewport = inWindow(area->viewport());
        EXPECT_FALSE(item->visibleRegion().isEmpty()) << "in sight";
        EXPECT_LE(inWindow(item).bottom(), viewport.top()) << "above the lines";

        const QWidget* row = find(QStringLiteral("cart-row-13"));
        const struct {
            QString heading;
            const QWidget* cell;
        } columns[] = {
            {l.columnQuantity(), find(QStringLiteral("cart-quantity-13"))->parentWidget()},
            {l.priceLabel(), find(QStringLiteral("cart-price-13"))},
            {l.total(), find(QStringLiteral("cart-line-total-13"))},
        };
        for (const auto& column : columns) {
            SCOPED_TRACE(column.heading.toStdString());
            const app::ThemedText* over = nullptr;
            for (const auto* text : item->parentWidget()->findChildren<app::ThemedText*>())
                if (text->text() == column.heading)
                    over = text;
            ASSERT_TRUE(over);
            EXPECT_EQ(inWindow(over).left(), inWindow(column.cell).left());
            EXPECT_EQ(inWindow(over).right(), inWindow(column.cell).right());
        }
        EXPECT_TRUE(viewport.contains(inWindow(row).center())) << "the last line is in sight";
        delete screen.data();
    }
    window->setLayoutDirection(Qt::LeftToRight);
}

// The unit and the box of one product differ only at their names' end: each name shows whole,
// on two lines where it needs them, and is whole in its tooltip.
TEST_F(SellScreenTest, TwoLinesOfOneProductShowTheirWholeNames)
{
    open(1280);
    const std::string name = "Paracetamol 500 mg tablets";
    cart().setState(core::Cart{.items = {core::CartItem({.variantId = "v-para",
                                                         .productName = name,
                                                         .quantity = Decimal::fromInt(1),
                                                         .unitPrice = 120}),
                                         core::CartItem({.variantId = "v-para",
                                                         .packSizeId = "k-para-10",
                                                         .productName = name + " (Box of 10)",
                                                         .quantity = Decimal::fromInt(1),
                                                         .unitPrice = 1100,
                                                         .packFactor = Decimal::fromInt(10)})}});
    settle();
    for (const char* key : {"cart-name-0", "cart-name-1"}) {
        SCOPED_TRACE(key);
        const auto* shown = find<app::ThemedText>(QString::fromLatin1(key));
        EXPECT_TRUE(shown->showsWholeText()) << shown->width();
        EXPECT_EQ(shown->toolTip(), shown->text());
    }
}

// The grid follows the stock rows: a sale lowers the stock on its tile without another search,
// in the same tile (so the grid stays where it was scrolled) and with the search text kept.
TEST_F(SellScreenTest, ASaleLowersTheStockOnItsTileWithoutAnotherSearch)
{
    open();
    auto* search = find<QLineEdit>(QStringLiteral("sell-search"));
    QTest::keyClicks(search, QStringLiteral("Soap"));
    ASSERT_TRUE(waitFor([this] { return !findOrNull(QStringLiteral("product-") + till::rice); }));
    auto* tile = find<app::ProductTile>(QStringLiteral("product-") + till::soap);
    const auto stockShows = [&tile](const char* count) {
        const std::optional<QString> stock = tile->stockText();
        return stock && stock->contains(QString::fromLatin1(count));
    };
    ASSERT_TRUE(waitFor([&] { return stockShows("100"); }));

    record({.items = {soapLine("3")}}, {{"cash", 750}});
    EXPECT_TRUE(waitFor([&] { return stockShows("97"); })) << tile->stockText()->toStdString();
    EXPECT_EQ(find<app::ProductTile>(QStringLiteral("product-") + till::soap), tile);
    EXPECT_EQ(search->text(), QStringLiteral("Soap"));
}

// A search refills tiles out of sight without painting them: a tile that showed one product and
// is refilled with another while scrolled away shows, once it comes into sight by the scroll bar
// or by the keyboard, what a tile made for the new product shows, and adds that product.
TEST_F(SellScreenTest, ATileRefilledOutOfSightShowsItsNewProductWhenReached)
{
    // "Bulk Amber 00" to "Bulk Amber 59" and "Bulk Birch 00" to "Bulk Birch 59": a search for
    // "Bulk" lists them all, one for "Bulk Birch" puts the Birch products where the Amber ones
    // stood.
    Json products = Json::array(), variants = Json::array();
    for (const char* batch : {"Amber", "Birch"})
        for (int n = 0; n < 60; ++n) {
            const std::string id = std::string("bulk-") + batch + "-" + std::to_string(n);
            const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
            products.push_back(
                ProductRow{.id = "p-" + id, .name = std::string("Bulk ") + batch + " " + number}
                    .toJson());
            variants.push_back(
                VariantRow{.id = "v-" + id, .productId = "p-" + id, .price = 100 + n}.toJson());
        }
    awaitTask(db().transaction([&](app::SqliteConnection& c) {
        writeCatalogRows(c, "products", products);
        writeCatalogRows(c, "variants", variants);
    }));
    const struct {
        const char* name;
        bool byKeyboard;
    } cases[] = {{"scrolled to", false}, {"reached by the arrow keys", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        auto* search = find<QLineEdit>(QStringLiteral("sell-search"));
        auto* grid = find<QScrollArea>(QStringLiteral("product-grid"));
        const QString last = QStringLiteral("product-v-bulk-Birch-59");
        QTest::keyClicks(search, QStringLiteral("Bulk"));
        ASSERT_TRUE(waitFor([&] { return findOrNull(last) != nullptr; }));
        // The tile at the 60th place, painted with an Amber product in sight, then scrolled away.
        auto* tile =
            qobject_cast<app::ProductTile*>(grid->widget()->layout()->itemAt(59)->widget());
        ASSERT_TRUE(tile);
        grid->ensureWidgetVisible(tile);
        settle();
        tile->grab();
        grid->verticalScrollBar()->setValue(0);
        settle();
        ASSERT_TRUE(tile->visibleRegion().isEmpty()) << "the grid's window is too tall";

        QTest::keyClicks(search, QStringLiteral(" Birch"));
        ASSERT_TRUE(waitFor([&] { return tile->objectName() == last; }));
        settle();
        EXPECT_TRUE(tile->visibleRegion().isEmpty());
        if (c.byKeyboard) {
            auto* first = find<app::ProductTile>(QStringLiteral("product-v-bulk-Birch-0"));
            first->setFocus(Qt::TabFocusReason);
            for (int n = 0; n < 59; ++n)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            EXPECT_EQ(QApplication::focusWidget(), tile);
        } else {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        }
        settle();
        ASSERT_FALSE(tile->visibleRegion().isEmpty()) << "not in sight";
        tile->clearFocus(); // its ring aside, to be compared
        auto* fresh = new app::ProductTile([](const app::CatalogItem&) {});
        fresh->setParent(tile->parentWidget());
        fresh->fill(tile->item(), {176, 108});
        fresh->setGeometry(tile->geometry());
        EXPECT_EQ(tile->item().name, "Bulk Birch 59");
        EXPECT_EQ(tile->grab().toImage(), fresh->grab().toImage());
        delete fresh;

        if (c.byKeyboard) {
            tile->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tile, Qt::Key_Space);
        } else
            QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return !providers.read(app::cartProvider).items.empty(); }));
        EXPECT_EQ(providers.read(app::cartProvider).items.front().variantId(), "v-bulk-Birch-59");
        cart().clear();
        delete screen;
        settle();
    }
}

// A cashier moving through the grid with the keyboard adds the tile they stand on with Enter (on
// either key) as with Space, once for each press however long the key is held; Enter with a
// modifier is not a tap.
TEST_F(SellScreenTest, EnterOrSpaceOnAFocusedTileAddsItsProductOncePerPress)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool adds = true;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        find(QStringLiteral("product-") + till::soap)->setFocus(Qt::TabFocusReason);
        key(c.key, c.modifiers);
        key(c.key, c.modifiers, {}, true); // held down: the platform's repeats
        settle();
        if (!c.adds) {
            EXPECT_TRUE(cartNow().items.empty());
            continue;
        }
        ASSERT_EQ(variants(), std::vector<std::string>{till::soap});
        EXPECT_EQ(cartNow().items[0].quantity().compareTo(Decimal::fromInt(1)), 0);
        EXPECT_EQ(QApplication::focusWidget()->objectName(),
                  QStringLiteral("product-") + till::soap)
            << "the cashier stays where they stand";
        cart().clear();
        settle();
    }
}

// The keyboard's way to the tiles: Tab from the search stops only where a frame shows the focus,
// never on the chip strip or the grid around the tiles.
TEST_F(SellScreenTest, TabFromTheSearchReachesTheTilesWithoutAStopThatShowsNothing)
{
    open();
    find(QStringLiteral("sell-search"))->setFocus(Qt::TabFocusReason);
    QStringList stops;
    for (int i = 0; i < 8 && !qobject_cast<app::ProductTile*>(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        stops << stop->metaObject()->className() + QStringLiteral(" ") + stop->objectName();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(stop), nullptr)
            << stops.join(u", ").toStdString();
    }
    EXPECT_NE(qobject_cast<app::ProductTile*>(QApplication::focusWidget()), nullptr)
        << stops.join(u", ").toStdString();
}

// Lists that are empty take the room the list would: the search and the chips stand at the top
// with or without products, the totals together with or without lines.
TEST_F(SellScreenTest, EmptyListsLeaveTheOtherPartsInTheirPlaces)
{
    open(1280);
    const auto place = [this](const char* key) {
        const QWidget* part = find(QString::fromLatin1(key));
        return QRect(part->mapTo(window.get(), QPoint(0, 0)), part->size());
    };
    const auto totalsSpan = [&] {
        return place("cart-total").bottom() - place("cart-subtotal").top();
    };
    const QRect search = place("sell-search");
    const QRect chips = place("category-strip");
    const int emptySpan = totalsSpan();

    cart().setState(core::Cart{.items = {soapLine("1")}});
    settle();
    EXPECT_EQ(totalsSpan(), emptySpan);

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("sell-search")), QStringLiteral("zzzz"));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("no-products")) != nullptr; }));
    EXPECT_EQ(place("sell-search"), search);
    EXPECT_EQ(place("category-strip"), chips);
}

// The search keeps room for its whole hint: the held-sales button stands beside it where both
// fit, below it where the hint's language or a narrower window leaves too little room, and goes
// back beside it when the room returns. 1016 is what the till's 1280 window leaves beside its
// expanded sidebar; the theme gives the texts the till's sizes.
TEST_F(SellScreenTest, TheHeldSalesButtonStandsBelowTheSearchWhereTheHintWouldNotFitBesideIt)
{
    app::applyTheme(app::AppTheme::light(app::brandingProvider()), *window);
    open(1016);
    const auto below = [this] {
        QCoreApplication::processEvents();
        const QWidget* search = find(QStringLiteral("sell-search"));
        const QWidget* held = find(QStringLiteral("held-sales"));
        return held->mapTo(window.get(), QPoint(0, 0)).y() >
            search->mapTo(window.get(), QPoint(0, search->height())).y();
    };
    const struct {
        const char* language;
        int width;
        bool below;
    } steps[] = {
        {"en", 1016, false}, {"fr", 1016, true},  {"fr", 1280, false},
        {"ru", 1016, true},  {"en", 1016, false},
    };
    for (const auto& step : steps) {
        window->setLocale(QLocale(QString::fromLatin1(step.language)));
        window->resize(step.width, 700);
        screen->setGeometry(window->rect());
        EXPECT_EQ(below(), step.below) << step.language << " at " << step.width;
    }
}

TEST_F(SellScreenTest, ThePhoneShowsTheCartAndReturnsWhenItEmpties)
{
    open(480);
    EXPECT_FALSE(findOrNull(QStringLiteral("cart-summary")));
    EXPECT_FALSE(findOrNull(QStringLiteral("cart-panel"))); // one view at a time
    press(QStringLiteral("product-") + till::candle);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("cart-summary")); }));
    press(QStringLiteral("cart-summary"));
    EXPECT_TRUE(screen->cartViewShown());
    press(QStringLiteral("cart-less-0"));
    settle();
    EXPECT_FALSE(screen->cartViewShown());
    EXPECT_TRUE(findOrNull(QStringLiteral("sell-search")));
    EXPECT_FALSE(findOrNull(QStringLiteral("cart-panel")));
}

TEST_F(SellScreenTest, TilesShowStockOnlyWhenKnownAndHeldSalesOpenAtZero)
{
    open();
    auto* candle = find<app::ProductTile>(QStringLiteral("product-") + till::candle);
    auto* bandage = find<app::ProductTile>(QStringLiteral("product-") + till::bandage);
    ASSERT_TRUE(candle && bandage);
    EXPECT_FALSE(candle->stockText()) << "no stock line shown";
    const std::optional<QString> stock = bandage->stockText();
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->contains(QStringLiteral("0"))) << stock->toStdString();
    ASSERT_TRUE(waitFor([this] {
        return find<QPushButton>(QStringLiteral("held-sales"))->text() == l.heldSalesButton(0);
    }));
    press(QStringLiteral("held-sales"));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("held-none")); }));
    press(QStringLiteral("held-back"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
}

} // namespace
} // namespace pos::test
