// An online order from the shell's module list to its delivery on the real services and the
// fake server: the badge counts the new orders, the order is accepted, prepared, made ready,
// sent out, paid in cash with change and delivered, and the badge follows at the next poll.
#include "pos_app/shell/routed_page.h"
#include "pos_app/shell/sidebar_rows.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

#include <chrono>

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Takes one of two pending orders through its whole life by tapping the real module list and order
// page, with the fake server's store behind them. The fixture seeds the orders and signs in an
// owner before the page is built, so the first badge already has something to count. Each step
// taps one action and waits for the new status before the next is tapped, because the actions
// follow on from one another. The total of 2500 is what the later cash payment is reckoned
// against.
Json newOrder(const std::string& id, const std::string& customer)
{
    return {{"id", id},
            {"reference", "WEB-" + id},
            {"customer_name", customer},
            {"customer_phone", "+254 700 000 001"},
            {"delivery_address", "12 Riverside Drive"},
            {"customer_notes", nullptr},
            {"status", "pending"},
            {"payment_status", "unpaid"},
            {"total", 2500},
            {"items",
             Json::array({{{"product_name", "Paracetamol"},
                           {"variant_name", "20 tablets"},
                           {"quantity", "2"},
                           {"line_total", 2500}}})}};
}

class OnlineEndToEndTest : public OnlineTest {
protected:
    OnlineEndToEndTest()
    {
        store.orders = {newOrder("o1", "Amina"), newOrder("o2", "Brian")};
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = "user-1", .name = "Amira", .role = "owner", .token = std::nullopt});
    }
    // The module's count: on its row while the group is open, on the group's head when folded.
    QString badge()
    {
        // The row can exist while its group is folded, so being found is not enough; it must also
        // be visible within the window.
        if (auto* row = find<app::NavRow>(QStringLiteral("nav-module-online-orders"));
            row && row->isVisibleTo(&window.window()))
            return row->badgeText();
        auto* header = find<app::GroupHeader>(QStringLiteral("nav-group-online"));
        // "-" stands for a missing header, which keeps it apart from an empty badge in a failure
        // message.
        return header ? header->badgeText() : QStringLiteral("-");
    }
    void step(const char* action, const QString& status)
    {
        tap(QStringLiteral("order-") + QString::fromLatin1(action));
        // Only the start is compared, so the state text may carry more after the status.
        ASSERT_TRUE(waitFor([&] {
            return shownText(QStringLiteral("order-state")).startsWith(status);
        })) << action;
    }
};

TEST_F(OnlineEndToEndTest, AnOrderIsAcceptedPaidOnDeliveryAndDeliveredWhileTheBadgeFollows)
{
    window.window().resize(1280, 720);
    show(new app::RoutedPage(providers));
    providers.read(app::routerProvider)->go(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return badge() == QStringLiteral("2"); })) << badge().toStdString();

    // The group is tapped only when the row is hidden, as a tap on an open group could fold it.
    if (!shown(QStringLiteral("nav-module-online-orders")))
        tap(QStringLiteral("nav-group-online"));
    tap(QStringLiteral("nav-module-online-orders"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("order-WEB-o1")) != nullptr; }));
    tap(QStringLiteral("order-WEB-o1"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("order-confirm")); }));

    step("confirm", l.opsStatusConfirmed());
    step("prepare", l.opsStatusPreparing());
    step("ready", l.opsStatusReady());
    step("dispatch", l.opsStatusOut());

    tap(QStringLiteral("order-collect"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("collect-amount")) != nullptr; }));
    // 30.00 is stored as 3000 in minor units; less the total of 2500 that leaves 500, shown as
    // "5.00" to give back.
    typeInto(QStringLiteral("collect-amount"), QStringLiteral("30.00"));
    press(QStringLiteral("collect-save"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("order-collected")); }));
    EXPECT_EQ(snack(), QStringLiteral("Change to give: 5.00"));
    EXPECT_EQ(store.collections.size(), 1u);
    EXPECT_EQ(store.collections[0]["tendered"], 3000);
    // Once the money is collected the action is gone, so it cannot be taken twice from here.
    EXPECT_FALSE(shown(QStringLiteral("order-collect")));

    step("deliver", l.opsStatusDelivered());
    // Order o2 is still pending, so the count falls from 2 to 1 and not to nothing.
    ASSERT_TRUE(waitFor([&] { return badge() == QStringLiteral("1"); }))
        << "the person's own step is counted at once, not at the next poll: "
        << badge().toStdString();
}

} // namespace
} // namespace pos::test
