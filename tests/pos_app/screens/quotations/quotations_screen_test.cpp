// The quotations screen and its quotation forms on the seeded till: which day counts, finding,
// the layouts, converting through the checkout, cancelling, printing and what a quotation shows.
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/quotations/quotation_today.h"
#include "pos_app/screens/quotations/quotations_screen.h"
#include "pos_app/screens/sell/cart_roads.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/drawn_order.h"
#include "tests/pos_app/screens/printing_till.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>

namespace pos::test {
namespace {

using std::chrono::hours;
using testing::ElementsAre;

constexpr std::int64_t dayMs = 86'400'000;

// A quotation as the store's documents pull stores it.
Json storedQuotation(const std::string& id, const std::string& number,
                     const std::string& validUntil, std::optional<std::string> customer = {},
                     Json lines = Json::array(), std::int64_t discount = 0)
{
    Json document{{"id", id},
                  {"number", number},
                  {"valid_until", validUntil},
                  {"lines", std::move(lines)},
                  {"subtotal", 2000 + discount},
                  {"discount_total", discount},
                  {"tax_total", 0},
                  {"total", 2000}};
    document["customer_name"] = customer ? Json(*customer) : Json(nullptr);
    return document;
}

class QuotationsScreenTest : public PrintingTillTest {
protected:
    QuotationsScreenTest()
    {
        providers.overrideWith(app::timersProvider,
                               app::Provider<std::shared_ptr<app::Timers>>([this](app::Ref) {
                                   return std::shared_ptr<app::Timers>(timersOwned);
                               }));
        signIn(till::cashierId);
    }
    // The services close only once the sync a convert or cancel started has ended.
    ~QuotationsScreenTest() override { waitForSync(); }

    void signIn(const char* staffId)
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = staffId, .name = "Staff", .role = "cashier", .token = std::nullopt});
    }
    app::AppLocalizations l() { return app::AppLocalizations::of(window.get()); }

    // Saved on this till by the manager, who may make quotations; valid for the store's 14 days
    // from 2026-03-10.
    // With `approver`, for discounts beyond the manager's own limit.
    app::QuotationView quote(std::vector<core::CartItem> lines,
                             std::optional<std::string> customer = std::nullopt,
                             std::optional<std::string> approver = std::nullopt)
    {
        app::CreateQuotationRequest request{.approverId = std::move(approver),
                                            .cart = core::Cart{std::move(lines)},
                                            .customerName = std::move(customer),
                                            .maxDiscountPercent = core::Decimal::parse("5"),
                                            .staffId = till::managerId};
        return awaitTask(services().records().createQuotation(std::move(request)));
    }
    // The store's open quotations, on the server and as the till's last documents pull stored
    // them: every sync replaces the stored ones with the server's.
    void store(const Json& quotations)
    {
        waitForSync();
        business().streams["quotations"] = quotations;
        awaitTask(db().transaction(
            [&](app::SqliteConnection& c) { storeDocuments(c, Json::array(), quotations); }));
    }
    // Until no sync runs: one still running would store the documents it pulled over what the
    // test stores next. The controller is read only once a sync ran: reading it makes one, whose
    // timers the tests that move the clocks would fire.
    void waitForSync()
    {
        if (syncRuns() > 0)
            waitFor([this] { return !providers.read(app::syncControllerProvider).syncing; });
    }
    // "variant quantity line_total" of each quoted line, joined by ", ".
    static std::string quotedLines(const app::QuotationView& quotation)
    {
        std::string joined;
        for (const Json& line : quotation.document["lines"]) {
            if (!joined.empty())
                joined += ", ";
            joined += line["variant_id"].get<std::string>() + ' ' +
                line["quantity"].get<std::string>() + ' ' +
                std::to_string(line["line_total"].get<std::int64_t>());
        }
        return joined;
    }
    std::int64_t count(const std::string& sql)
    {
        return awaitTask(db().run([&](app::SqliteConnection& c) { return c.firstInt64(sql); }));
    }
    std::optional<std::string> text(const std::string& sql)
    {
        return awaitTask(db().run([&](app::SqliteConnection& c) { return c.firstText(sql); }));
    }

    app::QuotationsScreen* showScreen(int width = 1024, int height = 700)
    {
        screen = new app::QuotationsScreen(providers, window.get());
        if (!window->layout()) {
            auto* column = new QVBoxLayout(window.get());
            column->setContentsMargins(0, 0, 0, 0);
        }
        window->layout()->addWidget(screen);
        window->resize(width, height);
        screen->show();
        waitFor([this] {
            return !findOrNull(QStringLiteral("quotations-loading")) &&
                !providers.read(app::quotationTodayProvider).isLoading();
        });
        QCoreApplication::processEvents(); // rows added to a shown list show a turn later
        return screen;
    }
    // The window's new width reaches the screen with the window system's resize event.
    void resize(int width)
    {
        window->resize(width, 700);
        ASSERT_TRUE(waitFor([&] { return screen->width() == width; }));
        QCoreApplication::processEvents(); // rows added to a shown list show a turn later
    }
    // The quotation rows shown, top to bottom.
    std::vector<std::string> shownIds()
    {
        QCoreApplication::processEvents(); // rows added to a shown list show a turn later
        std::vector<std::pair<int, std::string>> rows;
        for (QWidget* found : screen->findChildren<QWidget*>()) {
            const QString name = found->objectName();
            if (name.startsWith(QLatin1String("quotation-")) &&
                found->inherits("pos::app::Tappable") && found->isVisibleTo(screen))
                rows.emplace_back(found->mapTo(screen, QPoint()).y(), name.mid(10).toStdString());
        }
        std::ranges::sort(rows);
        std::vector<std::string> ids;
        for (auto& [y, id] : rows)
            ids.push_back(id);
        return ids;
    }
    QString shown(QWidget* within, const char* key)
    {
        auto* found =
            within ? within->findChild<app::ThemedText*>(QString::fromLatin1(key)) : nullptr;
        if (!found)
            return QStringLiteral("<none>");
        QString text = found->text();
        for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
            text.remove(QChar(isolate));
        return text;
    }
    QWidget* row(const std::string& id)
    {
        QCoreApplication::processEvents();
        return findOrNull(QStringLiteral("quotation-") + QString::fromStdString(id));
    }
    std::optional<QString> paneError()
    {
        // Hidden while it has no text, so not found by find().
        auto* error = window->findChild<app::ErrorText*>(QStringLiteral("quotation-error"));
        return error ? error->text() : std::nullopt;
    }
    void arrow(int key, bool repeated = false)
    {
        auto* table = find(QStringLiteral("quotations-table"));
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(table, &event);
    }
    std::optional<std::string> selectedId()
    {
        return screen->selected() ? std::optional(screen->selected()->id()) : std::nullopt;
    }
    // Shared with the container, which disarms its timers when it ends, after this fixture.
    std::shared_ptr<FakeTimers> timersOwned = std::make_shared<FakeTimers>(clocks);
    FakeTimers& timers = *timersOwned;
    app::QuotationsScreen* screen = nullptr;
};

TEST_F(QuotationsScreenTest, ValidThroughItsDayOnTrustedTimeAndExpiredFromTheNextWhileShown)
{
    // The trusted day is 2026-03-10, noon.
    store(Json::array({storedQuotation("q-today", "Q-000101", "2026-03-10"),
                       storedQuotation("q-later", "Q-000102", "2026-03-11")}));
    showScreen();
    EXPECT_EQ(shown(row("q-today"), "quotation-row-status"), l().quotationValid());
    press(QStringLiteral("quotation-status-valid"));
    EXPECT_THAT(shownIds(), ElementsAre("q-today", "q-later"));

    // A device clock set two days ahead changes nothing: the day is the trusted one.
    clocks.wallMs += 2 * dayMs;
    providers.invalidate(app::quotationTodayProvider);
    ASSERT_TRUE(waitFor([&] { return !providers.read(app::quotationTodayProvider).isLoading(); }));
    EXPECT_EQ(providers.read(app::quotationTodayProvider).value().toString(), "2026-03-10");
    EXPECT_THAT(shownIds(), ElementsAre("q-today", "q-later"));

    // Past midnight the open screen turns without being touched.
    timers.advance(hours(12));
    ASSERT_TRUE(waitFor([&] { return shownIds() == std::vector<std::string>{"q-later"}; }));
    press(QStringLiteral("quotation-status-expired"));
    EXPECT_THAT(shownIds(), ElementsAre("q-today"));
    EXPECT_EQ(shown(row("q-today"), "quotation-row-status"), l().quotationExpired());
}

// A till that never synced has no trusted time: the device clock's UTC day counts.
class QuotationTodayTest : public StateTest {};

TEST_F(QuotationTodayTest, ATillThatNeverSyncedTakesTheDeviceClocksUtcDay)
{
    clocks.wallMs = 1'773'185'400'000; // 2026-03-10T23:30:00Z, the next day east of UTC
    EXPECT_EQ(app::quotationToday(providers).toString(), "2026-03-10"); // before the provider
    EXPECT_EQ(settled(app::quotationTodayProvider).toString(), "2026-03-10");
    timers.advance(hours(1));
    ASSERT_TRUE(waitFor(app::quotationTodayProvider, [](const core::CalendarDate& day) {
        return day.toString() == "2026-03-11";
    }));
}

// The search keeps the keys as the screen lays itself out again for another width.
TEST_F(QuotationsScreenTest, TheSearchHasTheKeysWhenTheListOpensAndAfterAResize)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    showScreen(1280);
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("quotations-search"));
    resize(600);
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("quotations-search"));
}

TEST_F(QuotationsScreenTest, SearchIgnoresCaseAndBlanksAndMatchesAnyPartOfNumberOrName)
{
    store(Json::array({storedQuotation("q-1", "Q-000101", "2026-03-20", "Grace Wanjiru"),
                       storedQuotation("q-2", "Q-000202", "2026-03-21"),
                       storedQuotation("q-3", "R9-000303", "2026-03-22", "Brian Kamau")}));
    showScreen();
    const struct {
        const char* search;
        std::vector<std::string> ids;
    } cases[] = {
        {"", {"q-1", "q-2", "q-3"}},
        {"  wANJ  ", {"q-1"}},
        {"0202", {"q-2"}},
        {"q-000", {"q-1", "q-2"}},
        {"kamau", {"q-3"}},
        {"000303 ", {"q-3"}},
        {"null", {}}, // the name q-2 lacks is none, not a word
        {"no such", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        typeInto(QStringLiteral("quotations-search"), QString::fromLatin1(c.search));
        EXPECT_EQ(shownIds(), c.ids);
        EXPECT_EQ(findOrNull(QStringLiteral("quotations-empty")) != nullptr, c.ids.empty());
    }
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("quotations-empty"))->text(),
              l().noQuotations());
    // Enter with no match opens nothing.
    QTest::keyClick(find(QStringLiteral("quotations-search")), Qt::Key_Return);
    EXPECT_EQ(selectedId(), std::nullopt);
    EXPECT_EQ(topDialog(), nullptr);
    // A filter that leaves nothing says so as an empty store does.
    typeInto(QStringLiteral("quotations-search"), QString());
    press(QStringLiteral("quotation-status-expired"));
    EXPECT_TRUE(shownIds().empty());
    EXPECT_NE(findOrNull(QStringLiteral("quotations-empty")), nullptr);
}

TEST_F(QuotationsScreenTest, EnterOpensTheFirstAndTheTableArrowsStepHeldAtTheEnds)
{
    store(Json::array({storedQuotation("q-1", "Q-1", "2026-03-20", "Ann"),
                       storedQuotation("q-2", "Q-2", "2026-03-21", "Ann"),
                       storedQuotation("q-3", "Q-3", "2026-03-22")}));
    showScreen();
    // Keys reach shortcuts and focus moves only in the active window.
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    arrow(Qt::Key_Up);
    EXPECT_EQ(selectedId(), "q-3");
    arrow(Qt::Key_Down, true);
    EXPECT_EQ(selectedId(), "q-3");
    arrow(Qt::Key_Up, true);
    arrow(Qt::Key_Up);
    arrow(Qt::Key_Up);
    EXPECT_EQ(selectedId(), "q-1");
    EXPECT_EQ(row("q-1")->property("selected"), true);
    EXPECT_NE(findOrNull(QStringLiteral("quotation-pane")), nullptr);

    typeInto(QStringLiteral("quotations-search"), QStringLiteral("ann"));
    QTest::keyClick(find(QStringLiteral("quotations-search")), Qt::Key_Return);
    EXPECT_EQ(selectedId(), "q-1");
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("quotations-table"))->hasFocus(); }));
    arrow(Qt::Key_Down);
    EXPECT_EQ(selectedId(), "q-2");
    // Ctrl+F goes back to the search.
    QTest::keyClick(find(QStringLiteral("quotations-table")), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find(QStringLiteral("quotations-search"))->hasFocus());
}

TEST_F(QuotationsScreenTest, EachWidthOpensItsForm)
{
    store(Json::array({storedQuotation("q-1", "Q-1", "2026-03-20", "Ann")}));
    showScreen(1024);
    EXPECT_NE(findOrNull(QStringLiteral("choose-quotation")), nullptr);
    press(QStringLiteral("quotation-q-1"));
    EXPECT_NE(findOrNull(QStringLiteral("quotation-pane")), nullptr);
    EXPECT_EQ(topDialog(), nullptr);

    resize(700); // medium: cards, and a dialog
    EXPECT_EQ(findOrNull(QStringLiteral("quotation-pane")), nullptr);
    press(QStringLiteral("quotation-q-1"));
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->objectName(), QStringLiteral("quotation-dialog"));
    EXPECT_EQ(findOrNull(QStringLiteral("quotation-close")), nullptr);
    press(QStringLiteral("quotation-back"));
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));

    resize(420); // phone: the whole window
    press(QStringLiteral("quotation-q-1"));
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_NE(findOrNull(QStringLiteral("quotation-close")), nullptr);
    EXPECT_GE(topDialog()->width(), 380);
    press(QStringLiteral("quotation-close"));
    EXPECT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
}

TEST_F(QuotationsScreenTest, AQuotationShowsItsLinesAndTotals)
{
    const Json lines = Json::array(
        {{{"product_name", "Rice"},
          {"variant_name", "White"},
          {"pack_name", "Bag of 5"},
          {"quantity", "2.500"},
          {"unit_price", 1000},
          {"line_total", 2500}},
         {{"product_name", "Soap"}, {"quantity", 3}, {"unit_price", 100}, {"line_total", 300}},
         {{"product_name", "Thread"},
          {"pack_name", ""},
          {"quantity", 0.1239},
          {"unit_price", 100},
          {"line_total", 12}}});
    store(Json::array({storedQuotation("q-d", "Q-D", "2026-03-20", "Ann", lines, 1500),
                       storedQuotation("q-n", "Q-N", "2026-03-20")}));
    showScreen();
    press(QStringLiteral("quotation-q-d"));
    QWidget* pane = find(QStringLiteral("quotation-pane"));
    EXPECT_EQ(shown(pane, "quotation-title"), l().quotationTitle(QStringLiteral("Q-D")));
    const struct {
        const char* line;
        QString title;
        QString quantity;
    } expected[] = {
        {"quotation-line-1", QStringLiteral("Rice · White · Bag of 5"), QStringLiteral("2.5")},
        {"quotation-line-2", QStringLiteral("Soap"), QStringLiteral("3")},
        {"quotation-line-3", QStringLiteral("Thread"), QStringLiteral("0.123")},
    };
    for (const auto& line : expected) {
        SCOPED_TRACE(line.line);
        QWidget* shownLine = pane->findChild<QWidget*>(QString::fromLatin1(line.line));
        ASSERT_NE(shownLine, nullptr);
        EXPECT_EQ(shown(shownLine, "quotation-line-title"), line.title);
        EXPECT_TRUE(shown(shownLine, "quotation-line-quantity").startsWith(line.quantity + " × "));
    }
    EXPECT_EQ(find<app::TotalRow>(QStringLiteral("quotation-discount"))->amountText(),
              QStringLiteral("-15.00"));
    press(QStringLiteral("quotation-q-n"));
    EXPECT_EQ(findOrNull(QStringLiteral("quotation-discount")), nullptr);
    EXPECT_NE(findOrNull(QStringLiteral("quotation-total")), nullptr);
}

// The store's pull checks only what it lists by (the id, number, day and total): a quotation
// whose other figures do not read still opens, each such figure a dash, never 0 nor the text as
// stored.
TEST_F(QuotationsScreenTest, FiguresOfAStoredQuotationThatDoNotReadShowAsADash)
{
    Json quotation = storedQuotation("q-x", "Q-X", "2026-03-20", "Ann",
                                     Json::array({{{"product_name", "Soap"},
                                                   {"quantity", std::string(1 << 20, '9')},
                                                   {"unit_price", "1.00"},
                                                   {"line_total", 12.5}}}));
    quotation["subtotal"] = Json::parse("18446744073709551616");
    quotation["tax_total"] = nullptr;
    store(Json::array({quotation}));
    showScreen();
    EXPECT_EQ(shown(row("q-x"), "quotation-row-total"), QStringLiteral("20.00"));

    press(QStringLiteral("quotation-q-x"));
    QWidget* line = find(QStringLiteral("quotation-pane"))
                        ->findChild<QWidget*>(QStringLiteral("quotation-line-1"));
    ASSERT_NE(line, nullptr);
    const QString dash = QStringLiteral("\u2014");
    EXPECT_EQ(shown(line, "quotation-line-quantity"), dash + QStringLiteral(" × ") + dash);
    EXPECT_EQ(shown(line, "quotation-line-total"), dash);
    const auto amount = [&](const char* key) {
        return find<app::TotalRow>(QString::fromLatin1(key))->amountText();
    };
    EXPECT_EQ(amount("quotation-subtotal"), dash);
    EXPECT_EQ(amount("quotation-tax"), dash);
    EXPECT_EQ(amount("quotation-total"), QStringLiteral("20.00"));
}

// In Arabic a quotation's number (alone and in its title), its customer and the names of a line
// each read in their own direction, in the page's order: "12/A" does not turn into "A/12",
// "24 Care Home" keeps its figure first in the table, the card and the pane, and "30 tablets"
// after an Arabic product name does not become "tablets 30".
TEST_F(QuotationsScreenTest, InArabicNumbersAndNamesReadInTheirOwnDirectionInThePagesOrder)
{
    window->setLocale(QLocale(QStringLiteral("ar")));
    window->setLayoutDirection(Qt::RightToLeft);
    const QString product = QStringLiteral("باراسيتامول");
    const Json lines = Json::array({{{"product_name", product.toStdString()},
                                     {"variant_name", "30 tablets"},
                                     {"quantity", "1"},
                                     {"unit_price", 2000},
                                     {"line_total", 2000}}});
    store(Json::array({storedQuotation("q-a", "12/A", "2026-03-20", "24 Care Home", lines)}));
    showScreen(1024);
    // The shown text of that name, or the one of the quotation's row that shows `text`.
    const auto shownText = [this](const QString& key, const QString& text = {}) {
        QWidget* within = window.get();
        if (key.isEmpty())
            for (auto* row : window->findChildren<QWidget*>(QStringLiteral("quotation-q-a")))
                if (row->isVisibleTo(window.get()))
                    within = row;
        for (auto* shown : within->findChildren<app::ThemedText*>())
            if (shown->isVisibleTo(window.get()) &&
                (key.isEmpty() ? shown->text() == text : shown->objectName() == key))
                return shown;
        return static_cast<app::ThemedText*>(nullptr);
    };
    press(QStringLiteral("quotation-q-a"));
    const struct {
        const char* place;
        int width;
        std::function<app::ThemedText*()> text;
        QStringList drawn; // in the page's order
    } places[] = {
        {"table, number", 1024, [&] { return shownText({}, QStringLiteral("12/A")); }, {"12/A"}},
        {"pane, title",
         1024,
         [&] { return shownText(QStringLiteral("quotation-title")); },
         {"12/A"}},
        {"table, customer",
         1024,
         [&] { return shownText({}, QStringLiteral("24 Care Home")); },
         {"24 Care Home"}},
        {"pane, customer",
         1024,
         [&] { return shownText(QStringLiteral("quotation-customer-name")); },
         {"24 Care Home"}},
        {"pane, line",
         1024,
         [&] { return shownText(QStringLiteral("quotation-line-title")); },
         {mirrored(product), "30 tablets"}},
        {"card, number", 700, [&] { return shownText({}, QStringLiteral("12/A")); }, {"12/A"}},
        {"card, customer and validity",
         700,
         [&] { return shownText(QStringLiteral("quotation-row-subtitle")); },
         {"24 Care Home", "2026-03-20"}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        if (screen->width() != place.width)
            resize(place.width);
        app::ThemedText* text = place.text();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(drawsInPageOrder(*text, place.drawn));
    }
}

TEST_F(QuotationsScreenTest, ManyLinesScrollAndTheTotalStaysInSight)
{
    Json lines = Json::array();
    for (int i = 0; i < 40; ++i)
        lines.push_back({{"product_name", "Item " + std::to_string(i + 1)},
                         {"quantity", "1"},
                         {"unit_price", 50},
                         {"line_total", 50}});
    store(Json::array({storedQuotation("q-long", "Q-LONG", "2026-03-20", "Ann", lines)}));
    showScreen(1024, 600);
    press(QStringLiteral("quotation-q-long"));
    QWidget* pane = find(QStringLiteral("quotation-pane"));
    ASSERT_NE(pane, nullptr);
    QCoreApplication::processEvents();
    const auto inSight = [](QWidget* widget) {
        return widget && !widget->visibleRegion().isEmpty();
    };
    EXPECT_TRUE(inSight(pane->findChild<QWidget*>(QStringLiteral("quotation-total"))));
    EXPECT_FALSE(inSight(pane->findChild<QWidget*>(QStringLiteral("quotation-line-40"))));
}

TEST_F(QuotationsScreenTest, AQuotationSavedFromTheTillIsListedAtOnce)
{
    showScreen();
    ASSERT_TRUE(shownIds().empty());
    // The till's quotation road, as F10 starts it, by a member who may make quotations.
    signIn(till::managerId);
    const core::Cart cart{{soapLine("3")}};
    providers.notifier(app::cartProvider).setState(cart);
    const core::Decimal limit = core::Decimal::parse("5");
    app::startTask(screen, providers,
                   app::quotationRoad(screen, providers, cart.price(limit), limit));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("quotation-save")); }));
    typeInto(QStringLiteral("quotation-customer"), QStringLiteral("Joy Njeri"));
    press(QStringLiteral("quotation-save"));
    ASSERT_TRUE(waitFor([&] { return shownIds().size() == 1; }));
    EXPECT_EQ(text("SELECT id FROM quotations"), shownIds()[0]);
    typeInto(QStringLiteral("quotations-search"), QStringLiteral("njeri"));
    EXPECT_EQ(shownIds().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return syncRuns() > 0; })); // sent at once
}

TEST_F(QuotationsScreenTest, ConvertSellsTheQuotedLinesAndShowsTheReceipt)
{
    // A tenth off the rice bag, beyond the 5 % the quote was made with: the quotation carries
    // its approver.
    const app::QuotationView quoted =
        quote({soapLine("2"),
               riceBagLine("1").withLineDiscount(
                   core::Discount{core::DiscountType::percent, core::Decimal::parse("10")})},
              "Ann", till::managerId);
    ASSERT_EQ(quoted.approvedBy(), till::managerId);
    showScreen();
    press(QStringLiteral("quotation-") + QString::fromStdString(quoted.id()));

    // A closed checkout changes nothing.
    press(QStringLiteral("quotation-convert"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("checkout-cancel")); }));
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("dialog-title"))->text(),
              l().quotationCheckoutTitle(app::nameIsolated(
                  QString::fromStdString(quoted.document["number"].get<std::string>()))));
    press(QStringLiteral("checkout-cancel"));
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
    EXPECT_EQ(count("SELECT count(*) FROM sales"), 0);
    EXPECT_NE(findOrNull(QStringLiteral("quotation-pane")), nullptr);

    const int runsBefore = syncRuns();
    press(QStringLiteral("quotation-convert"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("checkout-complete")); }));
    // The member who takes the money is the one signed in when it is taken.
    signIn(till::secondCashierId);
    press(QStringLiteral("checkout-complete"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("receipt-new-sale")); }));
    EXPECT_EQ(text("SELECT quotation_id FROM sales"), quoted.id());
    EXPECT_EQ(text("SELECT approver_id FROM sales"), till::managerId);
    EXPECT_EQ(text("SELECT staff_id FROM sales"), till::secondCashierId);
    EXPECT_EQ(count("SELECT total FROM sales"), quoted.total());
    // The quoted lines as they were priced, not priced again.
    EXPECT_EQ(text("SELECT group_concat(variant_id || ' ' || quantity || ' ' || line_total, ', ') "
                   "FROM (SELECT * FROM sale_lines ORDER BY line_no)"),
              quotedLines(quoted));
    EXPECT_EQ(text("SELECT state FROM quotations"), "converted");
    EXPECT_TRUE(waitFor([&] { return syncRuns() > runsBefore; }));
    EXPECT_TRUE(waitFor([&] { return row(quoted.id()) == nullptr; }));
    press(QStringLiteral("receipt-new-sale"));
    EXPECT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("choose-quotation")); }));
}

TEST_F(QuotationsScreenTest, AWindowNarrowedDuringTheCheckoutStillSyncsAndShowsTheReceipt)
{
    const app::QuotationView quoted = quote({soapLine("1")});
    showScreen();
    press(QStringLiteral("quotation-") + QString::fromStdString(quoted.id()));
    press(QStringLiteral("quotation-convert"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("checkout-complete")); }));
    resize(700); // the pane and its form go
    ASSERT_EQ(findOrNull(QStringLiteral("quotation-pane")), nullptr);
    const int runsBefore = syncRuns();
    press(QStringLiteral("checkout-complete"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("receipt-new-sale")); }));
    EXPECT_EQ(text("SELECT quotation_id FROM sales"), quoted.id());
    EXPECT_TRUE(waitFor([&] { return syncRuns() > runsBefore; }));
}

TEST_F(QuotationsScreenTest, AnExpiredQuotationCannotBeConvertedButPrintsAndCancels)
{
    store(Json::array({storedQuotation("q-old", "Q-OLD", "2026-03-09", "Ann")}));
    showScreen();
    press(QStringLiteral("quotation-q-old"));
    EXPECT_EQ(shown(find(QStringLiteral("quotation-pane")), "quotation-validity"),
              l().quotationExpired());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("quotation-convert"))->isEnabled());

    press(QStringLiteral("quotation-print"));
    ASSERT_TRUE(waitFor([&] { return recorder->prints.size() == 1; }));
    const auto* printed = std::get_if<app::QuotationDocument>(&recorder->prints[0].request);
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->quotation.id(), "q-old");

    signIn(till::managerId); // who may cancel quotations
    press(QStringLiteral("quotation-cancel"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("quotation-cancel-confirm")); }));
    press(QStringLiteral("quotation-cancel-confirm"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("choose-quotation")); }));
    EXPECT_TRUE(
        snacks().contains(l().quotationCancelled(app::nameIsolated(QStringLiteral("Q-OLD")))));
    EXPECT_EQ(text("SELECT state FROM quotations WHERE id = 'q-old'"), "cancelled");
    EXPECT_TRUE(waitFor([&] { return row("q-old") == nullptr; }));
}

TEST_F(QuotationsScreenTest, CancelWritesOnlyOnYesAndShowsARefusalUnderTheTotals)
{
    const app::QuotationView quoted = quote({soapLine("1")});
    const QString key = QStringLiteral("quotation-") + QString::fromStdString(quoted.id());
    showScreen();
    press(key);
    // Keep it, then a dismissal: both answer no.
    press(QStringLiteral("quotation-cancel"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("quotation-keep")); }));
    press(QStringLiteral("quotation-keep"));
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
    press(QStringLiteral("quotation-cancel"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    QTest::keyClick(topDialog(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
    EXPECT_EQ(text("SELECT state FROM quotations"), "open");

    signIn(till::secondCashierId); // without "quotations.manage"
    press(QStringLiteral("quotation-cancel"));
    ASSERT_TRUE(waitFor([&] { return findOrNull(QStringLiteral("quotation-cancel-confirm")); }));
    press(QStringLiteral("quotation-cancel-confirm"));
    ASSERT_TRUE(waitFor([&] { return paneError().has_value(); }));
    EXPECT_EQ(paneError(), l().apiErrorRoleNotAllowed());
    EXPECT_EQ(text("SELECT state FROM quotations"), "open");
    EXPECT_NE(row(quoted.id()), nullptr);
}

} // namespace
} // namespace pos::test
