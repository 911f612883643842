// Yes/no values the server sends as null count as off on the online store's screens: each screen
// shows its content, never the problem panel, and reads such a value as no (an inactive mark only
// when the value is exactly false).
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

namespace pos::test {
namespace {

class OnlineNullFlagsTest : public OnlineTest {
protected:
    bool problemShown() { return find(QStringLiteral("manager-problem")) != nullptr; }
    bool checked(const QString& name)
    {
        auto* tile = find<app::ChoiceTile>(name);
        return tile && tile->isChecked();
    }
};

// Mended: a null yes/no value threw while the screen was built from the answer.
TEST_F(OnlineNullFlagsTest, NullYesNoValuesCountAsOffOnEveryOnlineScreen)
{
    store.stores = {
        {{"location", {{"id", "loc-1"}, {"name", "Harbour"}}},
         {"store",
          {{"slug", "harbour"}, {"is_published", nullptr}, {"discount_enabled", nullptr}}}}};
    open<app::OnlineStoreSettingsScreen>();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(problemShown());
    EXPECT_EQ(shownText(QStringLiteral("store-Harbour-subtitle")),
              QStringLiteral("\u2068Hidden\u2069 · \u2068harbour\u2069"));
    tap(QStringLiteral("store-Harbour"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("store-form")) != nullptr; }));
    EXPECT_FALSE(checked(QStringLiteral("store-published")));
    EXPECT_FALSE(checked(QStringLiteral("store-discount")));
    clearWindow();

    store.addProduct({{"id", "p1"},
                      {"name", "Zinc"},
                      {"price", 150},
                      {"has_image", nullptr},
                      {"is_active", nullptr},
                      {"online_published", nullptr}});
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(problemShown());
    auto* zinc = find<app::ChoiceTile>(QStringLiteral("online-Zinc"));
    ASSERT_TRUE(zinc);
    EXPECT_FALSE(zinc->isChecked());
    QStringList texts;
    for (auto* text : zinc->findChildren<app::ThemedText*>())
        if (text->isVisibleTo(zinc))
            texts << text->text();
    EXPECT_EQ(texts, (QStringList{"Zinc", "1.50 · no photo"})) << "null is not inactive";
    clearWindow();

    // The fake leaves a null "can_collect" out, so this order is answered as it stands.
    server.on("GET", QStringLiteral("online-orders/o1"), [](const RecordedRequest&) {
        return FakeAnswer::json(200,
                                {{"data",
                                  {{"id", "o1"},
                                   {"reference", "WEB-o1"},
                                   {"customer_name", "Amina"},
                                   {"status", "ready"},
                                   {"payment_status", "unpaid"},
                                   {"total", 2500},
                                   {"items", Json::array()},
                                   {"actions", {"deliver"}},
                                   {"can_collect", nullptr}}}});
    });
    show(new app::PageStack(new app::OnlineOrderScreen(providers, QStringLiteral("o1"))));
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(problemShown());
    EXPECT_TRUE(shown(QStringLiteral("order-deliver")));
    EXPECT_FALSE(shown(QStringLiteral("order-collect")));
}

} // namespace
} // namespace pos::test
