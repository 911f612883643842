// The stock levels and the movements as a manager reads them: quantities without their trailing
// zeros, below zero in the error colour, the filters' queries, a second page asked for by
// "Show more", and the rows of the movements whatever the server leaves out.
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"
#include "tests/pos_app/screens/drawn_order.h"
#include "tests/pos_app/screens/scrolled_to_end.h"
#include "tests/support/endless_pages.h"

#include <QPushButton>

namespace pos::test {
namespace {

// Opens the stock levels and stock movements screens, works them through widgets found by object
// name, and compares the texts shown with the requests the fake server recorded. A test first
// arranges its data, in the fixture's catalogue and levels or as a ready-made answer given to
// server.fault, because the screens read when they open. It then opens a screen and waits for a
// row before reading anything. Rows are found as "level-", variant id, location id, or as "move-"
// and the movement's id, with "-title", "-subtitle" or "-trailing" added for their parts.
class StockLevelsScreenTest : public StockLevelsTest {
protected:
    // Returns once the location filter is shown, which says nothing about the rows: a test that
    // reads a row waits for that row's own key afterwards.
    void openLevels()
    {
        open(new app::StockLevelsScreen(providers));
        ASSERT_TRUE(waitFor([&] { return window.shown(QStringLiteral("levels-location")); }));
    }
    void openMovements() { open(new app::StockMovementsScreen(providers)); }
    // Needs at least one request to `path` beforehand, since back() on an empty list is undefined.
    // The tests read std::nullopt as a parameter left out of the query, which differs from one
    // sent empty.
    std::optional<QString> lastQuery(const QString& path, const QString& name) const
    {
        return server.requestsTo(path).back().queryItem(name);
    }
    // The text must be on the page already: the result of the search is used without a null check.
    QColor colourOf(const QString& key) const
    {
        return window.find<app::ThemedText>(key)->textColor();
    }
    // Taken from the theme in force on the window, so the comparison follows the theme instead of
    // a fixed colour.
    QColor errorColour() { return app::themeOf(&window.window()).color(&app::ColorScheme::error); }
};

TEST_F(StockLevelsScreenTest, QuantitiesShowWithoutTrailingZerosAndBelowZeroInTheErrorColour)
{
    // Only zeros at the end of the fraction go: "-3.250" keeps its 25, "12.000" loses the point as
    // well, and "7", sent without a fraction, stays as it is.
    const struct {
        const char* variant;
        const char* location;
        const char* quantity;
        const char* shown;
        bool belowZero;
    } cases[] = {
        {"v1", "loc-1", "12.000", "12", false},
        {"v1", "loc-2", "0.500", "0.5", false},
        {"v2", "loc-1", "-3.250", "-3.25", true},
        {"v2", "loc-2", "7", "7", false},
    };
    for (const auto& level : cases)
        setStock(level.variant, level.location, level.quantity);
    openLevels();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-v2-loc-2")));
    for (const auto& level : cases) {
        SCOPED_TRACE(level.quantity);
        const QString key =
            QStringLiteral("level-%1-%2-trailing").arg(level.variant, level.location);
        EXPECT_EQ(figure(key), QString::fromLatin1(level.shown));
        // One comparison checks both directions: "-3.250" must have the error colour, and the
        // three other quantities must not.
        EXPECT_EQ(colourOf(key) == errorColour(), level.belowZero);
    }
    EXPECT_EQ(window.text(QStringLiteral("level-v1-loc-2-subtitle")), QStringLiteral("Warehouse"));
    EXPECT_EQ(figure(QStringLiteral("level-v1-loc-1-title")), QStringLiteral("Ibuprofen · 200 mg"));
    EXPECT_EQ(window.text(QStringLiteral("level-v2-loc-1-title")), QStringLiteral("Plasters"));
}

TEST_F(StockLevelsScreenTest, ARowShowsWhatItsVariantNamesAndNothingOfAVariantThatIsNoObject)
{
    // In the first three one of the two names is empty or null, so the title must be the other
    // name alone, with no separator. The fourth is a plain string, which has neither an id nor a
    // name to read.
    const Json variants[] = {
        {{"id", "a"}, {"name", ""}, {"product", {{"name", "Gauze"}}}},
        {{"id", "b"}, {"name", "Large"}, {"product", nullptr}},
        {{"id", "c"}, {"name", nullptr}, {"product", {{"name", "Tape"}}}},
        "not a variant",
    };
    Json rows = Json::array();
    for (const Json& variant : variants)
        rows.push_back({{"variant", variant}, {"location_id", "loc-9"}, {"quantity", "1.000"}});
    server.fault(FakeAnswer::json(200, {{"data", rows}}), QStringLiteral("stock-levels"));
    openLevels();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-c-loc-9")));
    EXPECT_EQ(window.text(QStringLiteral("level-a-loc-9-title")), QStringLiteral("Gauze"));
    EXPECT_EQ(window.text(QStringLiteral("level-b-loc-9-title")), QStringLiteral("Large"));
    EXPECT_EQ(window.text(QStringLiteral("level-c-loc-9-title")), QStringLiteral("Tape"));
    // The row without a variant id gets the key "level--loc-9". Its title must exist and be empty;
    // a missing title would give std::nullopt and fail here.
    EXPECT_EQ(window.text(QStringLiteral("level--loc-9-title")), QString());
    // Here std::nullopt is expected: with no known location the row has no subtitle widget at all,
    // not an empty one.
    EXPECT_EQ(window.text(QStringLiteral("level-a-loc-9-subtitle")), std::nullopt)
        << "a location the list does not know is left unnamed";
}

// Mended: on an Arabic page a Latin product's variant stood before its product, the two names
// laid out as two facts in the page's order.
TEST_F(StockLevelsScreenTest, InArabicAVariantReadsAsOneNameInItsProductsDirection)
{
    // Set before the screen opens and kept in a local until the test ends, so the page is laid out
    // right to left throughout.
    const auto arabic = rightToLeft();
    const auto level = [](const char* id, const char* product, const char* own) {
        return Json{{"variant", {{"id", id}, {"name", own}, {"product", {{"name", product}}}}},
                    {"location_id", "loc-9"},
                    {"quantity", "1.000"}};
    };
    server.fault(FakeAnswer::json(200,
                                  {{"data",
                                    {level("a", "Greeting card", "Design 2"),
                                     level("b", "شاش", "كبير"), level("c", "شاش", "XL 2")}}}),
                 QStringLiteral("stock-levels"));
    openLevels();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-c-loc-9")));
    // The product's script decides the direction of the whole name. "Greeting card" runs left to
    // right even on this page, so its variant stands to its right. "شاش" runs right to left, so
    // "XL 2" is drawn to its left, with its own letters still in Latin order.
    const struct {
        const char* key;
        QString drawn; // left to right
    } cases[] = {
        {"level-a-loc-9-title", QStringLiteral("Greeting card · Design 2")},
        {"level-b-loc-9-title", mirrored(QStringLiteral("شاش · كبير"))},
        {"level-c-loc-9-title", QStringLiteral("XL 2 · ") + mirrored(QStringLiteral("شاش"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* title = window.find<app::ThemedText>(QString::fromLatin1(c.key));
        ASSERT_TRUE(title);
        EXPECT_EQ(drawnLeftToRight(*title), c.drawn);
    }
}

TEST_F(StockLevelsScreenTest, BelowZeroKeepsTheLocationAndAllLocationsDropsIt)
{
    // A negative quantity at loc-2 keeps this row in the list under each filter used below, so the
    // same key can be waited for throughout.
    setStock("v1", "loc-2", "-1.000");
    openLevels();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-v1-loc-2")));
    // Counts the levels requests since the test began, the opening one included: 2 after the
    // location, 3 after below zero, 4 after all locations. Without this wait `asked` could still
    // read the query before the choice.
    const auto queried = [&](qsizetype loads) {
        return waitFor(
            [&] { return server.requestsTo(QStringLiteral("stock-levels")).size() == loads; });
    };
    const auto asked = [&](const char* name) {
        return lastQuery(QStringLiteral("stock-levels"), QString::fromLatin1(name));
    };
    // An unfiltered list leaves both filter parameters out instead of sending them empty.
    EXPECT_EQ(asked("per_page"), QStringLiteral("200"));
    EXPECT_EQ(asked("location_id"), std::nullopt);
    EXPECT_EQ(asked("negative"), std::nullopt);

    choose(QStringLiteral("levels-location"), QStringLiteral("loc-2"));
    ASSERT_TRUE(queried(2));
    window.click(QStringLiteral("levels-below-zero"));
    ASSERT_TRUE(queried(3));
    EXPECT_EQ(asked("location_id"), QStringLiteral("loc-2"));
    EXPECT_EQ(asked("negative"), QStringLiteral("1"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-v1-loc-2")));

    // The empty value stands for all locations. The location must leave the query while "negative"
    // stays, so one filter does not reset the other.
    choose(QStringLiteral("levels-location"), QString());
    ASSERT_TRUE(queried(4));
    EXPECT_EQ(asked("location_id"), std::nullopt);
    EXPECT_EQ(asked("negative"), QStringLiteral("1"));
    // After four loads of the levels the locations have still been read once, on opening.
    EXPECT_EQ(server.requestsTo(QStringLiteral("locations")).size(), 1)
        << "the filters load the levels alone";
}

TEST_F(StockLevelsScreenTest, ShowMoreAsksTheNextPageOfTheSameQuery)
{
    // One variant more than the page size of 200: w0 to w199 fill the first page and w200 is alone
    // on the second. All are at -1.000, so the below-zero filter keeps every one of them.
    Json variants = Json::array();
    for (int i = 0; i < 201; ++i)
        variants.push_back({{"id", "w" + std::to_string(i)},
                            {"name", "Size " + std::to_string(i)},
                            {"stock", {{{"location_id", "loc-1"}, {"quantity", "-1.000"}}}}});
    catalogue.products.push_back({{"id", "p9"}, {"name", "Socks"}, {"variants", variants}});
    openLevels();
    window.click(QStringLiteral("levels-below-zero"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-w199-loc-1")));
    // find, not shown: the row must not exist yet, not even hidden.
    EXPECT_FALSE(window.find(QStringLiteral("level-w200-loc-1")));
    window.click(QStringLiteral("load-more"));
    // The scrolling is repeated at each try, since rows that arrive during the wait move the end
    // of the page further down.
    ASSERT_TRUE(waitFor([&] {
        scrollShownPagesToTheirEnd(window.window());
        return window.shown(QStringLiteral("level-w200-loc-1"));
    }));
    // The last request is the one "Show more" sent. It must carry the filter and the page size of
    // the first page, or the second page would continue a different list.
    const RecordedRequest more = server.requestsTo(QStringLiteral("stock-levels")).back();
    EXPECT_EQ(more.queryItem(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(more.queryItem(QStringLiteral("negative")), QStringLiteral("1"));
    EXPECT_EQ(more.queryItem(QStringLiteral("per_page")), QStringLiteral("200"));
    // With the 201st row in there is no further page, so the button goes.
    EXPECT_FALSE(window.shown(QStringLiteral("load-more")));
}

TEST_F(StockLevelsScreenTest, MovementsShowTheirTypeWhatMovedWhenAndWhyAndASignedQuantity)
{
    // Each movement lacks or varies something: m2 has a null variant name and a null reason, m3
    // has a type without a text of its own and no variant, and m4 has no quantity field.
    const Json movements = Json::array({
        {{"id", "m1"},
         {"type", "sale"},
         {"variant", {{"name", "200 mg"}, {"product", {{"name", "Ibuprofen"}}}}},
         {"location_id", "loc-1"},
         {"occurred_at", "2024-05-01T10:15:00.000Z"},
         {"reason", "Counter"},
         {"quantity", "3.250"}},
        {{"id", "m2"},
         {"type", "waste"},
         {"variant", {{"name", nullptr}, {"product", {{"name", "Gauze"}}}}},
         {"location_id", "loc-2"},
         {"occurred_at", "2024-05-02T08:00:00Z"},
         {"reason", nullptr},
         {"quantity", "-1.000"}},
        {{"id", "m3"},
         {"type", "shrink_wrap"},
         {"location_id", "loc-7"},
         {"occurred_at", "2024-05-03T09:30:00.5Z"},
         {"quantity", "0"}},
        {{"id", "m4"},
         {"type", "count_adjustment"},
         {"location_id", "loc-1"},
         {"occurred_at", "2024-05-04T12:00:00.000000Z"}},
    });
    // Absent parts take their separator with them, so m2 ends at its time. In the times the T
    // becomes a space and the text is cut at the fraction's point: "09:30:00.5Z" gives "09:30:00",
    // while "08:00:00Z" has no point and stays whole. A quantity that is not negative gets a plus,
    // zero and a missing one included.
    const struct {
        const char* id;
        QString title;
        const char* subtitle;
        const char* quantity;
    } cases[] = {
        {"m1", l.invMoveSale(), "Ibuprofen · 200 mg · Main street · 2024-05-01 10:15:00 · Counter",
         "+3.25"},
        {"m2", l.opsReasonWaste(), "Gauze · Warehouse · 2024-05-02 08:00:00Z", "-1"},
        // Neither a product nor a known place: only the time, without a separator before it.
        {"m3", QStringLiteral("shrink_wrap"), "2024-05-03 09:30:00", "+0"},
        {"m4", l.invMoveCount(), "Main street · 2024-05-04 12:00:00", "+0"},
    };
    server.fault(FakeAnswer::json(200, {{"data", movements}}), QStringLiteral("stock-movements"));
    openMovements();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("move-m4")));
    for (const auto& movement : cases) {
        SCOPED_TRACE(movement.id);
        const QString key = QStringLiteral("move-") + QString::fromLatin1(movement.id);
        EXPECT_EQ(window.text(key + QStringLiteral("-title")), movement.title);
        EXPECT_EQ(figure(key + QStringLiteral("-subtitle")), QString::fromUtf8(movement.subtitle));
        EXPECT_EQ(figure(key + QStringLiteral("-trailing")),
                  QString::fromLatin1(movement.quantity));
    }
}

// With the locations read only in part, a movement at one past those read says so rather than
// passing for a movement without a location.
TEST_F(StockLevelsScreenTest, AMovementAtALocationPastACutListSaysSoAndOneAmongThoseReadIsNamed)
{
    // Each page holds one location, "p-1" on page 1 and so on, and the pages never run out, so the
    // reading stops at ManagerApi::maxPages. "p-3" is then among those read and "p-9999" is past
    // them.
    serveEndlessPages(server, QStringLiteral("locations"), [](int page) -> Json {
        return {{"id", "p-" + std::to_string(page)},
                {"name", "Shelf " + std::to_string(page)},
                {"type", "store"},
                {"is_active", true}};
    });
    const auto movementAt = [](const char* id, const char* location) -> Json {
        return {{"id", id},
                {"type", "sale"},
                {"location_id", location},
                {"occurred_at", "2024-05-01T10:15:00Z"},
                {"quantity", "1"}};
    };
    server.fault(
        FakeAnswer::json(
            200,
            {{"data", Json::array({movementAt("read", "p-3"), movementAt("past", "p-9999")})}}),
        QStringLiteral("stock-movements"));
    openMovements();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("move-past")));
    EXPECT_EQ(figure(QStringLiteral("move-read-subtitle")),
              QStringLiteral("Shelf 3 · 2024-05-01 10:15:00Z"));
    // The text is built from maxPages itself, so a change of that limit does not break the test.
    EXPECT_EQ(figure(QStringLiteral("move-past-subtitle")),
              l.invPlaceNotRead(app::ManagerApi::maxPages) +
                  QStringLiteral(" · 2024-05-01 10:15:00Z"));
}

TEST_F(StockLevelsScreenTest, ATypeChipAsksForItsTypeAndAllAsksForEveryType)
{
    // The fake numbers movements in the order they are added: the sale is mv-1 and the adjustment
    // mv-2.
    levels.addMovement("sale", "v1", "loc-1", "-2.000");
    levels.addMovement("adjustment", "v1", "loc-1", "1.000", "found");
    openMovements();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("move-mv-1")));
    EXPECT_EQ(lastQuery(QStringLiteral("stock-movements"), QStringLiteral("type")), std::nullopt);
    EXPECT_TRUE(window.find<QPushButton>(QStringLiteral("moves-all"))->isChecked());

    window.click(QStringLiteral("moves-adjustment"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("move-mv-2")));
    // The wait above also lets the replaced content go, so the sale's row must be gone from the
    // window, not merely hidden.
    EXPECT_FALSE(window.find(QStringLiteral("move-mv-1")));
    EXPECT_EQ(lastQuery(QStringLiteral("stock-movements"), QStringLiteral("type")),
              QStringLiteral("adjustment"));
    EXPECT_EQ(lastQuery(QStringLiteral("stock-movements"), QStringLiteral("per_page")),
              QStringLiteral("200"));
    // A checkable button on its own would switch off at a second click; the chips must keep
    // exactly the chosen one checked.
    window.click(QStringLiteral("moves-adjustment"));
    EXPECT_TRUE(window.find<QPushButton>(QStringLiteral("moves-adjustment"))->isChecked())
        << "the chosen chip stays chosen";
    EXPECT_FALSE(window.find<QPushButton>(QStringLiteral("moves-all"))->isChecked());

    window.click(QStringLiteral("moves-all"));
    // The sale's row comes back only with a list no longer limited to adjustments, so it marks the
    // new load.
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("move-mv-1")));
    EXPECT_EQ(lastQuery(QStringLiteral("stock-movements"), QStringLiteral("type")), std::nullopt);
}

TEST_F(StockLevelsScreenTest, NoRowsShowTheirWordAndAFailedLoadItsProblem)
{
    openLevels();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("levels-empty")));
    EXPECT_EQ(window.text(QStringLiteral("levels-empty")), l.invNoStock());
    openMovements();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("movements-empty")));
    EXPECT_EQ(window.text(QStringLiteral("movements-empty")), l.invNoMovements());

    // The status is 200 but "data" is an object where a list belongs. Such an answer must count as
    // a failed load and show the problem, not the text for an empty list.
    server.fault(FakeAnswer::json(200, {{"data", {{"not", "a list"}}}}),
                 QStringLiteral("stock-movements"));
    openMovements();
    EXPECT_TRUE(shownWhenLoaded(QStringLiteral("manager-problem")));
}

} // namespace
} // namespace pos::test
