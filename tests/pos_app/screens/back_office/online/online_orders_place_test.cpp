// Where the online orders' list leaves the person: back from an order, whether a step was taken
// on it or not, the list loads again scrolled as far with the focus on the row that opened it.
#include "pos_app/screens/back_office/online/online_orders_screen.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {
namespace {

class OnlineOrdersPlaceTest : public OnlineTest {
protected:
    OnlineOrdersPlaceTest()
    {
        window.window().resize(900, 400);
        // Forty new orders: the list is taller than the window.
        for (int n = 1; n <= 40; ++n)
            store.orders.push_back({{"id", "o" + std::to_string(n)},
                                    {"reference", "WEB-" + std::to_string(n)},
                                    {"customer_name", "Customer " + std::to_string(n)},
                                    {"status", "pending"},
                                    {"payment_status", "unpaid"},
                                    {"total", 1000 + n},
                                    {"items", Json::array()}});
    }
    QScrollArea* shownBody() { return find<QScrollArea>(QStringLiteral("page-body")); }
    int scrolled() { return shownBody() ? shownBody()->verticalScrollBar()->value() : -1; }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(OnlineOrdersPlaceTest, BackFromAnOrderTheListStandsWhereItWasWithTheFocusOnItsRow)
{
    const QString row = QStringLiteral("order-WEB-30");
    const struct {
        const char* name;
        const char* step; // taken on the order before going back; none when null
    } cases[] = {{"only looked at", nullptr}, {"confirmed", "confirm"}};
    open<app::OnlineOrdersScreen>();
    ASSERT_TRUE(loaded());
    // All: an order confirmed stays in the list.
    const qsizetype newOnly = requestsTo(QStringLiteral("online-orders"));
    tap(QStringLiteral("chip-all"));
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-orders")) > newOnly; }));
    ASSERT_TRUE(loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([&] { return shown(row); }));
        settle();
        shownBody()->ensureWidgetVisible(find(row));
        find(row)->setFocus();
        settle();
        const int before = scrolled();
        ASSERT_GT(before, 0);
        const qsizetype reads = requestsTo(QStringLiteral("online-orders"));
        const QPointer<QWidget> tapped = find(row);
        QTest::mouseClick(tapped, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("online-order")); }));
        ASSERT_TRUE(loaded());
        if (c.step) {
            tap(QStringLiteral("order-") + QString::fromLatin1(c.step));
            ASSERT_TRUE(waitFor([&] {
                return shownText(QStringLiteral("order-state")).startsWith(l.opsStatusConfirmed());
            }));
        }
        app::PageStack::of(find(QStringLiteral("online-order")))->pop();
        ASSERT_TRUE(waitFor([&] {
            const QWidget* now = find(row);
            return requestsTo(QStringLiteral("online-orders")) > reads && now &&
                now != tapped.data() && now->isVisibleTo(&window.window());
        }));
        settle();
        EXPECT_EQ(scrolled(), before);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), row);
    }
}

} // namespace
} // namespace pos::test
