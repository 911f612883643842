// Correcting stock as a new user would, from the shell's module list: a count started, two
// quantities typed, a product added and the count completed; the levels then show what was
// counted and the movements the count's rows.
#include "pos_app/shell/routed_page.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"

namespace pos::test {
namespace {

// Walks one count through the whole shell, from module list to count, levels and movements, and
// checks that the three pages agree on the same figures. The constructor puts an owner's session
// in place and sets the stock the count is measured against, before the shell is shown. tap and
// openModule work on the buttons a user could press at that moment, waiting for them to appear.
// The order matters: levels and movements are opened only after the count is completed, because
// that is what changes them.
class StockLevelsEndToEndTest : public StockLevelsTest {
protected:
    StockLevelsEndToEndTest()
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = "user-1", .name = "Amira", .role = "owner", .token = std::nullopt});
        catalogue.products.push_back(
            product("p3", "Gauze", "v3", "10 cm", {"7001"}, Json::array()));
        setStock("v1", "loc-1", "12.000");
        setStock("v2", "loc-1", "5.000");
        // v3 is in stock only at loc-2, so it can be added to a count at loc-1 with nothing there
        // to compare with.
        setStock("v3", "loc-2", "4.000");
    }
    void tap(const QString& key)
    {
        ASSERT_TRUE(waitFor([&] { return shownButton(key) != nullptr; })) << key.toStdString();
        shownButton(key)->click();
        QCoreApplication::processEvents();
    }
    // Several widgets may carry the same key, so the first one that is both visible in the window
    // and enabled is taken. Null when there is none, which tap uses to keep waiting.
    QAbstractButton* shownButton(const QString& key)
    {
        for (auto* button : window.window().findChildren<QAbstractButton*>(key))
            if (button->isVisibleTo(&window.window()) && button->isEnabled())
                return button;
        return nullptr;
    }
    void openModule(const char* id)
    {
        const QString key = QStringLiteral("nav-module-") + QString::fromLatin1(id);
        // A module's button may be out of sight within its group, so the group is tapped first,
        // but only when the button is not already on show.
        if (!shownButton(key))
            tap(QStringLiteral("nav-group-inventory"));
        tap(key);
    }
};

TEST_F(StockLevelsEndToEndTest, ACompletedCountShowsInTheLevelsAndTheMovements)
{
    window.window().resize(1280, 720);
    show(new app::RoutedPage(providers));
    providers.read(app::routerProvider)->go(QStringLiteral("/dashboard"));
    openModule("counts");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("counts-empty")));
    tap(QStringLiteral("count-new"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("count-start")) != nullptr; }));
    press(QStringLiteral("count-start"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-v2")));
    EXPECT_EQ(shownText(QStringLiteral("count-heading")), QStringLiteral("SC-1001 · Main street"));

    type(QStringLiteral("count-v1"), QStringLiteral("10"));
    type(QStringLiteral("count-v2"), QStringLiteral("5.5"));
    tap(QStringLiteral("count-add"));
    pick(QStringLiteral("v3"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-v3")));
    type(QStringLiteral("count-v3"), QStringLiteral("2"));
    tap(QStringLiteral("count-complete"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.invCountDone(); }));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-line-v1-trailing")));
    // The counted quantity, then its difference from the stock before: 10 - 12 = -2. For v3 it is
    // 2 - 0 = 2, shown here without a plus sign.
    EXPECT_EQ(figure(QStringLiteral("count-line-v1-trailing")), QStringLiteral("10 (-2)"));
    EXPECT_EQ(figure(QStringLiteral("count-line-v3-trailing")), QStringLiteral("2 (2)"))
        << "added with nothing in stock at the store";

    openModule("stock");
    // v3 had no stock at loc-1 before, so this row shows that the count has reached the levels.
    // Its 4 at loc-2 must stay, since only Main street was counted.
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("level-v3-loc-1")));
    const struct {
        const char* level;
        const char* quantity;
    } counted[] = {{"level-v1-loc-1", "10"},
                   {"level-v2-loc-1", "5.5"},
                   {"level-v3-loc-1", "2"},
                   {"level-v3-loc-2", "4"}};
    for (const auto& level : counted)
        EXPECT_EQ(figure(QString::fromLatin1(level.level) + QStringLiteral("-trailing")),
                  QString::fromLatin1(level.quantity))
            << level.level;

    openModule("movements");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("movements")));
    tap(QStringLiteral("moves-count_adjustment"));
    // Waits for both sides: three movements on the server and the last of them on the page.
    ASSERT_TRUE(waitFor([&] {
        return levels.movements.size() == 3 &&
            window.shown(QStringLiteral("move-") +
                         QString::fromStdString(levels.movements[2]["id"].get<std::string>()));
    }));
    settle();
    QStringList quantities;
    for (const Json& movement : levels.movements) {
        const QString key =
            QStringLiteral("move-") + QString::fromStdString(movement["id"].get<std::string>());
        EXPECT_EQ(shownText(key + QStringLiteral("-title")), l.invMoveCount());
        quantities << figure(key + QStringLiteral("-trailing"));
    }
    // Sorted so that the order of the movements doesn't matter; "+" sorts before "-". The
    // differences are 5.5 - 5 = +0.5 for v2, +2 for v3 and -2 for v1.
    quantities.sort();
    EXPECT_EQ(quantities,
              QStringList({QStringLiteral("+0.5"), QStringLiteral("+2"), QStringLiteral("-2")}));
}

} // namespace
} // namespace pos::test
