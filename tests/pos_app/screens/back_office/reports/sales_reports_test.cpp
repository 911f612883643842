// The sales reports against the fake server: the requests of one load in order, the sections as
// the figures come, a report that does not read, Shows answered out of order, and the exports.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/reports/sales_report_view.h"
#include "pos_app/screens/back_office/reports/sales_reports_screen.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/environment_override.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace pos::test {
namespace {

// Runs the sales report screen against figures held by the fake server and checks the requests it
// makes, the texts on its cards and rows, and the files its exports write. The constructor fills
// the server's data and fixes the day; a test may change that data later, and the next load picks
// it up. openReports returns once the report is shown, so tests of failing or held loads open the
// screen themselves and wait for something else. Filters set through the helpers reach the report
// after a press of Show, while an export reads them directly from the bar.
class SalesReportsTest : public ModuleTest {
protected:
    SalesReportsTest()
    {
        // Neither the inactive store nor the warehouse is left out of the filter or the comparison
        // of stores; the first test counts on both.
        catalogue.locations = {{{"id", "loc-1"}, {"name", "Main street"}},
                               {{"id", "loc-2"}, {"name", "Harbour"}, {"is_active", false}},
                               {{"id", "loc-3"}, {"name", "Warehouse"}, {"type", "warehouse"}}};
        // The average fits the rest: 250000 / 42 = 5952.38, kept as the whole number 5952.
        reports.sales = {{"current",
                          {{"net", 250000},
                           {"sales", 42},
                           {"average_sale", 5952},
                           {"returns", 1200},
                           {"discounts", 800},
                           {"tax", 30000}}},
                         {"previous", {{"net", 200000}}}};
        reports.salesAt["loc-1"] = {{"current", {{"net", 150000}, {"sales", 30}, {"returns", 0}}}};
        // 100000 of 250000 would be a margin of 40 percent. The 23.5 differs, so a test sees that
        // the screen shows the figure sent and does not work it out.
        reports.profit = {
            {"revenue", 250000}, {"cost", 150000}, {"profit", 100000}, {"margin_percent", 23.5}};
        reports.bestSellers = {{{"name", "Paracetamol"}, {"quantity", "2.500"}, {"revenue", 900}},
                               {{"name", nullptr}, {"quantity", nullptr}, {"revenue", 100}},
                               {{"name", "Plasters"}, {"quantity", "3.000"}, {"revenue", 50}}};
        reports.stock = {{"total", 990000},
                         {"locations", {{{"location", "Main street"}, {"value", 990000}}}}};
        // The default period runs from the first of the month to today, so this day gives
        // 2026-03-01 to 2026-03-15.
        setToday(QDate(2026, 3, 15));
    }
    void openReports()
    {
        open(new app::SalesReportsScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("sales-report")); }));
    }
    // The report requests in the order they came, as "path?query".
    QStringList reportRequests() const
    {
        QStringList asked;
        // Keeps the part of the path after /api/v1/ and joins it to the decoded query. The
        // question mark is added even when there is no query, which gives reports/inventory-value?
        // with nothing behind it.
        for (const RecordedRequest& r : server.requests())
            if (r.path.contains(QStringLiteral("/reports/")))
                asked << r.path.section(QStringLiteral("/api/v1/"), 1) + u'?' +
                        QUrlQuery(r.query).toString(QUrl::FullyDecoded);
        return asked;
    }
    QString figure(const char* section, int index)
    {
        auto* card = shownOne<app::FigureCard>(QString::fromLatin1(section) +
                                               QStringLiteral("-%1").arg(index));
        // A missing card gives a text that no real figure has, so it cannot pass as an empty
        // value.
        return card ? card->valueText() : QStringLiteral("<none>");
    }
    QString note(const char* section, int index)
    {
        auto* card = shownOne<app::FigureCard>(QString::fromLatin1(section) +
                                               QStringLiteral("-%1").arg(index));
        auto* shown =
            card ? card->findChild<app::ThemedText*>(QStringLiteral("figure-note")) : nullptr;
        // A card without a note and a card that is missing both give an empty text, so an empty
        // result says nothing about the card itself.
        return shown ? shown->text() : QString();
    }
    static QString ltr(const QString& text) { return app::ltrIsolated(text); }
    static QString money(std::int64_t amount) { return app::formattedAmount(amount); }
    void chooseLocation(int index)
    {
        shownOne<QComboBox>(QStringLiteral("filter-location"))->setCurrentIndex(index);
    }
    void setFrom(const QString& date)
    {
        shownOne<app::DateField>(QStringLiteral("filter-from"))->setValue(date);
    }
    // Triggers the menu's action directly, without opening the menu. A kind with no action of that
    // name triggers nothing, and the caller notices by its own wait.
    void exportKind(const char* kind)
    {
        auto* menu = window.find<QMenu>(QStringLiteral("reports-export-menu"));
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->objectName() == QStringLiteral("export-") + QLatin1String(kind))
                action->trigger();
    }
};

TEST_F(SalesReportsTest, OneLoadAsksInOrderWithTheMonthSoFarAndEveryStoreWithoutCompare)
{
    openReports();
    // The stores are asked a few at once, so they may reach the server in any order.
    QStringList asked = reportRequests();
    // Four reports plus one request for each of three stores. This must stop the test on a
    // mismatch, since the sort below starts at the fifth entry.
    ASSERT_EQ(asked.size(), 7);
    std::sort(asked.begin() + 4, asked.end());
    EXPECT_EQ(asked,
              (QStringList{
                  QStringLiteral("reports/sales?from=2026-03-01&to=2026-03-15&compare=1"),
                  QStringLiteral("reports/profit?from=2026-03-01&to=2026-03-15"),
                  QStringLiteral("reports/best-sellers?from=2026-03-01&to=2026-03-15&limit=20"),
                  QStringLiteral("reports/inventory-value?"),
                  QStringLiteral("reports/sales?from=2026-03-01&to=2026-03-15&location_id=loc-1"),
                  QStringLiteral("reports/sales?from=2026-03-01&to=2026-03-15&location_id=loc-2"),
                  QStringLiteral("reports/sales?from=2026-03-01&to=2026-03-15&location_id=loc-3"),
              }));
    EXPECT_EQ(shownOne<app::DateField>(QStringLiteral("filter-from"))->value(),
              QStringLiteral("2026-03-01"));
    EXPECT_EQ(shownOne<QComboBox>(QStringLiteral("filter-location"))->itemText(0),
              l.invAllLocations());
    EXPECT_EQ(shownOne<QComboBox>(QStringLiteral("filter-location"))->count(), 4);
    EXPECT_TRUE(shown(QStringLiteral("report-stores")));
    EXPECT_EQ(textOf(QStringLiteral("report-cell-0-location")), QStringLiteral("Main street"));
    EXPECT_EQ(textOf(QStringLiteral("report-cell-0-sales")).remove(QRegularExpression("[^0-9]")),
              QStringLiteral("30"));

    chooseLocation(1);
    setFrom(QStringLiteral("2026-03-10"));
    const qsizetype before = reportRequests().size();
    click(QStringLiteral("filter-show"));
    // With one store chosen there is nothing to compare, so the three store requests are not made
    // and four remain.
    ASSERT_TRUE(waitFor([&] { return reportRequests().size() == before + 4; }));
    // Lets an extra request that is already on its way arrive, so that it would show up in the
    // list compared next.
    QCoreApplication::processEvents();
    EXPECT_EQ(
        reportRequests().mid(before),
        (QStringList{
            QStringLiteral(
                "reports/sales?from=2026-03-10&to=2026-03-15&location_id=loc-1&compare=1"),
            QStringLiteral("reports/profit?from=2026-03-10&to=2026-03-15&location_id=loc-1"),
            QStringLiteral(
                "reports/best-sellers?from=2026-03-10&to=2026-03-15&location_id=loc-1&limit=20"),
            QStringLiteral("reports/inventory-value?location_id=loc-1"),
        }));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("report-stores")); }));
}

TEST_F(SalesReportsTest, SectionsShowTheFiguresAsTheyCome)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    // The cases share the server's data and nothing is put back between them: the third still runs
    // with the missing figures of the second. A new case has to allow for what came before it.
    const Case cases[] = {
        {"all there", [] {},
         [&] {
             EXPECT_EQ(note("sales-figures", 0), l.bizBefore(ltr(money(200000))));
             EXPECT_EQ(figure("sales-figures", 1), QStringLiteral("42"));
             EXPECT_EQ(figure("sales-figures", 2), money(5952));
             EXPECT_EQ(note("profit-figures", 2), ltr(QStringLiteral("23.5%")));
             EXPECT_EQ(textOf(QStringLiteral("best-seller-1-title")),
                       app::rankedName(1, QStringLiteral("Paracetamol"), Qt::LeftToRight));
             // 2.500 is shown as 2.5, a null quantity as 0 and 3.000 as 3.
             EXPECT_EQ(textOf(QStringLiteral("best-seller-1-subtitle")),
                       l.bizSold(ltr(QStringLiteral("2.5"))));
             EXPECT_EQ(textOf(QStringLiteral("best-seller-2-subtitle")),
                       l.bizSold(ltr(QStringLiteral("0"))));
             EXPECT_EQ(textOf(QStringLiteral("best-seller-3-subtitle")),
                       l.bizSold(ltr(QStringLiteral("3"))));
         }},
        {"no previous, no average, no margin",
         [&] {
             // A previous period that is not an object counts as none, so the card loses its note
             // but the report still loads.
             reports.sales["previous"] = "n/a";
             reports.sales["current"]["average_sale"] = nullptr;
             reports.profit.erase("margin_percent");
         },
         [&] {
             EXPECT_EQ(note("sales-figures", 0), QString());
             EXPECT_EQ(figure("sales-figures", 2), QStringLiteral("\u2014"));
             EXPECT_EQ(note("profit-figures", 2), QString());
         }},
        {"profit refused", [&] { reports.profitRefused = true; },
         [&] {
             // A refused profit report costs its own section and no more: the load goes on,
             // without a message or a sign-out.
             EXPECT_FALSE(shown(QStringLiteral("profit-title")));
             EXPECT_TRUE(shown(QStringLiteral("best-sellers-title")));
             EXPECT_TRUE(shown(QStringLiteral("stock-title")));
             EXPECT_TRUE(snack().isEmpty());
             EXPECT_TRUE(signedIn());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        openReports();
        c.check();
    }
}

// Where each character of a best seller's title is drawn, laid out as a line of that direction.
struct DrawnTitle {
    QString text;
    std::unique_ptr<QTextLayout> layout;
    DrawnTitle(const QString& title, Qt::LayoutDirection direction)
        : text(title), layout(std::make_unique<QTextLayout>(title, QFont()))
    {
        QTextOption option;
        option.setTextDirection(direction);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine().setLineWidth(2000);
        layout->endLayout();
    }
    // The left and right edges of the character at `index`.
    std::pair<double, double> edges(qsizetype index) const
    {
        // In right-to-left text the position after a character lies to its left, so the two
        // positions are sorted before they are returned.
        const double a = layout->lineAt(0).cursorToX(index, QTextLine::Leading);
        const double b = layout->lineAt(0).cursorToX(index + 1, QTextLine::Leading);
        return {std::min(a, b), std::max(a, b)};
    }
    double x(QChar c) const { return edges(text.indexOf(c)).first; }
};

TEST(BestSellerTitle, TheRankReadsWholeAtTheLinesStartInEitherDirection)
{
    struct Case {
        Qt::LayoutDirection direction;
        const char* name;
    };
    // Pairs both line directions with a Latin and an Arabic name, so the name runs with the line
    // in two cases and against it in two.
    for (const Case& c : {Case{Qt::LeftToRight, "Tablets 20"}, Case{Qt::RightToLeft, "Tablets 20"},
                          Case{Qt::RightToLeft, "أقراص 20"}, Case{Qt::LeftToRight, "أقراص 20"}}) {
        SCOPED_TRACE(std::string(c.name) + (c.direction == Qt::RightToLeft ? " rtl" : " ltr"));
        const DrawnTitle drawn(app::rankedName(7, QString::fromUtf8(c.name), c.direction),
                               c.direction);
        EXPECT_LT(drawn.x(u'7'), drawn.x(u'.')) << "the rank reads 7. and not .7";
        const double rankLeft = drawn.x(u'7');
        const double nameLeft = drawn.x(drawn.text.at(drawn.text.indexOf(u' ') + 1));
        // The 2 begins the name's second word. Which of the two words lies further left depends on
        // the directions, hence the min and max below.
        const double secondLeft = drawn.x(u'2');
        if (c.direction == Qt::RightToLeft) {
            EXPECT_GT(rankLeft, std::max(nameLeft, secondLeft)) << "the rank at the right";
        } else {
            // Compares the dot, not the 7, because the dot is the rank's right end and so the part
            // nearest the name.
            EXPECT_LT(drawn.x(u'.'), std::min(nameLeft, secondLeft)) << "the rank at the left";
        }
    }
}

// Many stores are asked a few at a time, never one request a store in turn nor all at once,
// and shown in the order of the location list whatever order their answers come in.
TEST_F(SalesReportsTest, ManyStoresAreAskedAFewAtATimeAndShownInTheListsOrder)
{
    constexpr int stores = 20;
    catalogue.locations = Json::array();
    for (int n = 1; n <= stores; ++n)
        catalogue.locations.push_back(
            {{"id", "loc-" + std::to_string(n)}, {"name", "Store " + std::to_string(n)}});
    // Keeps the route's usual handler, so the replacement below can still answer with the ordinary
    // figures.
    const auto answered = server.route("GET", QStringLiteral("reports/sales"));
    int waiting = 0;
    server.on("GET", QStringLiteral("reports/sales"), [&](const RecordedRequest& request) {
        FakeAnswer answer = answered(request);
        // The request for all stores together has no location_id. It is answered at once, or the
        // load would never get as far as the stores.
        if (!request.queryItem(QStringLiteral("location_id")))
            return answer;
        ++waiting;
        return answer.held();
    });
    open(new app::SalesReportsScreen(providers));
    std::vector<int> inFlight;
    for (int released = 0; released < stores;) {
        // A full round is 6 requests. The last one is smaller: after 18 released, 2 more make 20
        // and end the wait.
        ASSERT_TRUE(waitFor([&] { return waiting == 6 || released + waiting == stores; }));
        inFlight.push_back(waiting);
        released += waiting;
        // Reset before the release, since the requests that follow it belong to the next round.
        waiting = 0;
        server.releaseHeld();
    }
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("report-stores")); }));
    EXPECT_EQ(inFlight, (std::vector<int>{6, 6, 6, 2}));
    for (int n = 0; n < stores; ++n)
        EXPECT_EQ(textOf(QStringLiteral("report-cell-%1-location").arg(n)),
                  QStringLiteral("Store %1").arg(n + 1));
}

TEST_F(SalesReportsTest, AReportThatDoesNotReadFailsWithTheProblemPanelUnderTheFilterBar)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no current", [&] { reports.sales.erase("current"); }},
        {"a figure that is text", [&] { reports.sales["current"]["net"] = "12.00"; }},
        {"a store's figure that is a list",
         [&] { reports.salesAt["loc-1"]["current"]["net"] = Json::array(); }},
    };
    // Restored before each case, so a failure comes from that case's own damage and not from an
    // earlier one.
    const Json good = reports.sales;
    const auto goodAt = reports.salesAt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.sales = good;
        reports.salesAt = goodAt;
        c.spoil();
        // openReports would wait for the report, which does not appear here.
        open(new app::SalesReportsScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("manager-problem")); }));
        EXPECT_TRUE(shown(QStringLiteral("filter-bar")));
        EXPECT_FALSE(shown(QStringLiteral("sales-report")));
    }
}

TEST_F(SalesReportsTest, OfTwoShowsAnsweredOutOfOrderTheNewerStays)
{
    openReports();
    // Answers the next sales request once, with a net of 111, and holds that answer back while a
    // newer load overtakes it.
    server.fault(FakeAnswer::json(200, {{"data", {{"current", {{"net", 111}}}}}}).held(),
                 QStringLiteral("reports/sales"), 1);
    const qsizetype before = requests(QStringLiteral("reports/sales")).size();
    click(QStringLiteral("filter-show"));
    // The older request must have taken the held answer before Show is pressed again, or the newer
    // one could get it.
    ASSERT_TRUE(waitFor([&] { return requests(QStringLiteral("reports/sales")).size() > before; }));
    reports.sales["current"]["net"] = 222;
    click(QStringLiteral("filter-show"));
    ASSERT_TRUE(waitFor([&] { return figure("sales-figures", 0) == money(222); }));
    const qsizetype answered = server.requests().size();
    server.releaseHeld();
    // A load makes 7 requests and the older one has made its first, so 6 remain: profit, best
    // sellers, stock and three stores.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= answered + 6; }))
        << "the older load goes on to its end";
    EXPECT_EQ(figure("sales-figures", 0), money(222));
}

TEST_F(SalesReportsTest, ExportsAreSavedUnderASafeNewNameWithTheBarsFiltersAndKeepTheSession)
{
    QTemporaryDir home;
    EnvironmentOverride environment;
    // Both variables lead into the temporary folder. Qt may read the download folder from a
    // user-dirs.dirs file under XDG_CONFIG_HOME, so HOME alone might not keep the test out of the
    // real one.
    environment.set("HOME", home.path().toUtf8().constData());
    environment.set("XDG_CONFIG_HOME",
                    home.filePath(QStringLiteral("config")).toUtf8().constData());
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    QDir().mkpath(downloads);
    QFile kept(QDir(downloads).filePath(QStringLiteral("r.csv")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine\n");
    kept.close();
    openReports();

    setFrom(QStringLiteral("2026-03-02")); // not shown: the export takes it all the same
    reports.exportName = "../x/r.csv";
    reports.exportBytes = "a,b\n";
    server.fault(FakeAnswer::bytes(200, "text/csv", "a,b\n")
                     .withHeader("Content-Disposition", "attachment; filename=\"../x/r.csv\"")
                     .held(),
                 QStringLiteral("reports/profit/export"), 1);
    exportKind("profit");
    ASSERT_TRUE(
        waitFor([&] { return !requests(QStringLiteral("reports/profit/export")).isEmpty(); }));
    EXPECT_FALSE(enabled(QStringLiteral("reports-export"))) << "held while it downloads";
    server.releaseHeld();
    // Of ../x/r.csv the last part is used, so the file stays in the download folder; r.csv is
    // taken there, which makes it r (2).csv.
    const QString saved =
        QDir::toNativeSeparators(QDir(downloads).filePath(QStringLiteral("r (2).csv")));
    ASSERT_TRUE(waitFor([&] { return snack() == l.accSavedTo(app::ltrIsolated(saved)); }));
    EXPECT_EQ(queryOf(requests(QStringLiteral("reports/profit/export")).back()),
              (Query{{QStringLiteral("from"), QStringLiteral("2026-03-02")},
                     {QStringLiteral("to"), QStringLiteral("2026-03-15")}}));
    QFile mine(QDir(downloads).filePath(QStringLiteral("r.csv")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine\n") << "an existing file is never replaced";
    EXPECT_TRUE(enabled(QStringLiteral("reports-export")));

    // Without a name from the server the file is called after the kind of export, here
    // best-sellers.csv.
    reports.exportName.reset();
    exportKind("best-sellers");
    ASSERT_TRUE(waitFor([&] {
        return QFile::exists(QDir(downloads).filePath(QStringLiteral("best-sellers.csv")));
    }));

    server.fault(FakeAnswer::error(401, "unauthenticated"), QStringLiteral("reports/sales/export"),
                 1);
    exportKind("sales");
    ASSERT_TRUE(waitFor([&] {
        return snack() !=
            l.accSavedTo(app::ltrIsolated(QDir::toNativeSeparators(
                QDir(downloads).filePath(QStringLiteral("best-sellers.csv")))));
    }));
    EXPECT_TRUE(signedIn()) << "a refused download keeps the session";
    // The refusal leaves no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(QDir(downloads).filePath(QStringLiteral("sales.csv"))));
}

} // namespace
} // namespace pos::test
