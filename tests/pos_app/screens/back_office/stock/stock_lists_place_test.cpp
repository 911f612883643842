// Where the stock lists leave the person: back from a count or a transfer whose step was
// written, the list loads again scrolled as far with the focus on the row that opened it;
// another location, filter or status starts the list at its top.
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {
namespace {

class StockListsPlaceTest : public StockLevelsTest {
protected:
    StockListsPlaceTest()
    {
        window.window().resize(900, 400);
        // Forty variants, below zero at Main street and in stock at the warehouse, each with a
        // sale and an adjustment: every list is taller than the window.
        for (int n = 1; n <= 40; ++n) {
            const std::string variant = "vx" + std::to_string(n);
            catalogue.products.push_back(product(("px" + std::to_string(n)).c_str(),
                                                 ("Item " + std::to_string(n)).c_str(),
                                                 variant.c_str(), nullptr, {}, Json::array()));
            setStock(variant, "loc-1", "-3.000");
            setStock(variant, "loc-2", "5.000");
            levels.addMovement("sale", variant, "loc-1", "-1.000");
            levels.addMovement("adjustment", variant, "loc-2", "2.000");
        }
    }
    QScrollArea* shownBody()
    {
        for (auto* area : window.window().findChildren<QScrollArea*>(QStringLiteral("page-body")))
            if (area->isVisibleTo(&window.window()))
                return area;
        return nullptr;
    }
    int scrolled() { return shownBody() ? shownBody()->verticalScrollBar()->value() : -1; }
    QWidget* shown(const QString& name)
    {
        for (auto* widget : window.window().findChildren<QWidget*>(name))
            if (widget->isVisibleTo(&window.window()))
                return widget;
        return nullptr;
    }
    // Scrolls the list down to `row` and gives it the focus; answers how far it scrolled.
    int scrollDownTo(const QString& row)
    {
        EXPECT_TRUE(shownWhenLoaded(row)) << row.toStdString();
        QWidget* shownRow = shown(row);
        if (!shownRow || !shownBody())
            return 0;
        shownBody()->ensureWidgetVisible(shownRow);
        shownRow->setFocus();
        settle();
        return scrolled();
    }
    // Waits for `path`'s list to be read `reads` times and shown anew with `row` in it: the
    // list shown before, `before` one of its rows, stays until the new one is in.
    bool readAgain(const QString& path, qsizetype reads, const QString& row,
                   const QPointer<QWidget>& before)
    {
        const bool read = waitFor([&] {
            const QWidget* now = shown(row);
            return requests("GET", path) >= reads && now && now != before.data();
        });
        settle();
        return read;
    }
};

TEST_F(StockListsPlaceTest, BackFromAWrittenCountOrTransferTheListStandsWhereItWas)
{
    struct Case {
        const char* name;
        std::function<QString()> open; // opens its list and answers the row to open
        QString path;                  // the list's read
        std::function<void()> write;   // on the page the row opened
    };
    const Case cases[] = {
        {"a count completed",
         [&] {
             std::vector<std::string> ids;
             for (int n = 0; n < 30; ++n)
                 ids.push_back(levels.startCount("loc-2"));
             open(new app::StockCountsScreen(providers));
             return QStringLiteral("count-row-") + QString::fromStdString(ids[5]);
         },
         QStringLiteral("stock-counts"),
         [&] {
             ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-complete")));
             window.click(QStringLiteral("count-complete"));
             ASSERT_TRUE(
                 waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
             press(QStringLiteral("confirm-yes"));
             ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("count-complete")); }));
         }},
        {"a transfer sent",
         [&] {
             for (int n = 1; n <= 30; ++n)
                 catalogue.transfers.push_back({{"id", "t" + std::to_string(n)},
                                                {"number", n},
                                                {"from_location_id", "loc-1"},
                                                {"to_location_id", "loc-2"},
                                                {"status", "draft"},
                                                {"items", Json::array()}});
             open(new app::TransfersScreen(providers));
             // All: the transfer sent stays in the list.
             window.click(QStringLiteral("chip-all"));
             return QStringLiteral("transfer-t25");
         },
         QStringLiteral("transfers"),
         [&] {
             ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfer-send")));
             window.click(QStringLiteral("transfer-send"));
             ASSERT_TRUE(
                 waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
             press(QStringLiteral("confirm-yes"));
             ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfer-receive")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString row = c.open();
        const int before = scrollDownTo(row);
        ASSERT_GT(before, 0);
        const qsizetype reads = requests("GET", c.path);
        const QPointer<QWidget> tapped = shown(row);
        QTest::mouseClick(tapped, Qt::LeftButton);
        c.write();
        stack->pop();
        ASSERT_TRUE(readAgain(c.path, reads + 1, row, tapped));
        EXPECT_EQ(scrolled(), before);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), row);
    }
}

TEST_F(StockListsPlaceTest, AnotherLocationFilterOrStatusStartsTheListAtItsTop)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        QString row; // far down the list shown first, and in the one chosen after
        QString path;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"another location", [&] { open(new app::StockLevelsScreen(providers)); },
         QStringLiteral("level-vx30-loc-1"), QStringLiteral("stock-levels"),
         [&] { choose(QStringLiteral("levels-location"), QStringLiteral("loc-1")); }},
        {"below zero only", [&] { open(new app::StockLevelsScreen(providers)); },
         QStringLiteral("level-vx30-loc-1"), QStringLiteral("stock-levels"),
         [&] { window.click(QStringLiteral("levels-below-zero")); }},
        {"a type of movement", [&] { open(new app::StockMovementsScreen(providers)); },
         QStringLiteral("move-mv-41"), QStringLiteral("stock-movements"),
         [&] { window.click(QStringLiteral("moves-sale")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_GT(scrollDownTo(c.row), 0);
        const qsizetype reads = requests("GET", c.path);
        const QPointer<QWidget> before = shown(c.row);
        c.choose();
        ASSERT_TRUE(readAgain(c.path, reads + 1, c.row, before));
        EXPECT_EQ(scrolled(), 0);
    }
}

} // namespace
} // namespace pos::test
