// The online store's screens stand in the back office's page frame: the title row stays above
// the scrolled page, with the back arrow on the order and the store form pushed over their lists.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/screens/back_office/online/online_orders_screen.h"
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"
#include "tests/pos_app/screens/back_office/page_frame_check.h"

namespace pos::test {
namespace {

class OnlinePageTest : public OnlineTest {
protected:
    // Fills all three lists with more rows than the low window of the test can hold, so the pages
    // have something to scroll. The screens read the fake store when they open, so this has to be
    // there first.
    OnlinePageTest()
    {
        for (int n = 1; n <= 12; ++n) {
            const std::string id = "o" + std::to_string(n);
            store.orders.push_back({{"id", id},
                                    {"reference", "WEB-" + id},
                                    {"customer_name", "Amina"},
                                    {"status", "pending"},
                                    {"payment_status", "unpaid"},
                                    {"total", 2500},
                                    {"items",
                                     Json::array({{{"product_name", "Paracetamol"},
                                                   {"quantity", "2"},
                                                   {"line_total", 2500}}})}});
            store.addProduct({{"id", "p" + std::to_string(n)},
                              {"name", "Product " + std::to_string(n)},
                              {"price", 150},
                              {"has_image", false},
                              {"is_active", true},
                              {"online_published", false}});
        }
        // One word serves as id, name and slug. The row to tap is named after the location, hence
        // "store-Harbour" in the form's case.
        for (const char* place : {"Harbour", "Main street", "Depot", "Old town", "Airport"})
            store.stores.push_back({{"location", {{"id", place}, {"name", place}}},
                                    {"store", {{"slug", place}, {"is_published", true}}}});
    }
};

TEST_F(OnlinePageTest, EachScreenKeepsItsTitleRowAboveThePageAndABackArrowWhenPushed)
{
    // "pushed" tells whether the screen lies over a list and must therefore have a back arrow;
    // "open" has to leave the screen to be checked in front.
    struct Case {
        const char* name;
        std::function<void()> open;
        QString title;
        bool pushed;
    };
    const Case cases[] = {
        {"orders", [&] { open<app::OnlineOrdersScreen>(); }, l.grpOnline(), false},
        {"an order",
         [&] {
             // The order is reached through its row, as the arrow appears only on a page pushed
             // over another. List and order have the same title, so the wait for the reference is
             // what tells that the order is in front.
             open<app::OnlineOrdersScreen>();
             loaded();
             tap(QStringLiteral("order-WEB-o1"));
             waitFor([&] { return shown(QStringLiteral("order-reference")); });
         },
         l.grpOnline(), true},
        {"the catalogue", [&] { open<app::OnlineCatalogScreen>(); }, l.osCatalog(), false},
        {"the stores", [&] { open<app::OnlineStoreSettingsScreen>(); }, l.osSettings(), false},
        {"a store's form",
         [&] {
             // Again by way of the list; the save button shows that the form has taken its place.
             open<app::OnlineStoreSettingsScreen>();
             loaded();
             tap(QStringLiteral("store-Harbour"));
             waitFor([&] { return shown(QStringLiteral("store-save")); });
         },
         l.osStoreFor(app::nameIsolated(QStringLiteral("Harbour"))), true},
    };
    // Only 200 high, so that the content overflows and a title row that scrolled along with it
    // would be noticed.
    window.window().resize(900, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(loaded());
        EXPECT_TRUE(standsInThePageFrame(&window.window(), c.title, c.pushed));
        // The next case starts from an empty window; otherwise names could be found in the
        // previous screen.
        clearWindow();
    }
}

} // namespace
} // namespace pos::test
