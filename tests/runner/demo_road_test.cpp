// One road through the real window against the demo pharmacy, by key presses alone, on an X
// server of 1280 x 720 without a window manager (as a till in kiosk mode runs): pair, sign in by
// PIN, open the shift, sell by a typed barcode, pay cash, close the receipt. Each step waits on
// what the server has received, a window's title or what the window shows, and leaves a
// screenshot in the build folder.
#include "pos_core/json.h"
#include "tests/runner/demo_road.h"
#include "tests/runner/screen_pictures.h"

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

TEST_F(DemoRoad, PairsSignsInByPinSellsByATypedBarcodeAndTheServerGetsTheSale)
{
    const DemoPerson& cashier = demoPeople()[2];
    ASSERT_EQ(cashier.role, "cashier");
    startTill();

    // The window maps with the loading page while the data folder opens; then the welcome card.
    step(QStringLiteral("welcome"), showsFilledButton);
    signInWithAccount(cashier);
    const QImage form = step(QStringLiteral("account-sign-in"), showsFilledButton);

    // Pairing: the account's sign-in hands the till its device token, the till takes a register
    // and its first sync, and the account user is signed in as staff, so the shift may open. A
    // second sync follows that sign-in; a shift opened while it runs would reach the server only
    // with the next one.
    press({enter});
    step(QStringLiteral("paired-open-shift"), [&](const QImage& shown) {
        return asked("device/staff-sessions/account") && syncsEnded(2) &&
            showsFilledButton(shown) && difference(shown, form) > changedPixels;
    });

    type("100");
    press({enter});
    // The new shift goes to the server at once; that run of the sync stores the staff list
    // again, so it has ended before the list is walked with Tab.
    step(QStringLiteral("shift-open"), [&](const QImage& shown) {
        return showsWorkingScreen(shown) && received("shift.opened") && syncsEnded(3);
    });

    // Ctrl+L signs out, leaving the shift open. The staff list shows all but the owner, who
    // signs in with the account. Shift+Tab goes round to its last button whether the focus was
    // nowhere or in the card's scroll area; the third Tab from there is the cashier's row, after
    // the scroll area and the manager's.
    press({QStringLiteral("ctrl+l")});
    step(QStringLiteral("staff-list"),
         [](const QImage& shown) { return avatarsShown(shown) >= 3; });
    press({QStringLiteral("shift+Tab"), tab, tab, tab, space});
    type(cashier.pin);
    step(QStringLiteral("pin"), showsFilledButton);
    press({enter});
    const QImage selling = step(QStringLiteral("signed-in-by-pin"), [&](const QImage& shown) {
        return asked("device/staff-sessions") && showsWorkingScreen(shown);
    });
    const auto pinSignIns = server.requestsTo(QStringLiteral("device/staff-sessions"));
    ASSERT_EQ(pinSignIns.size(), 1);
    EXPECT_EQ(pinSignIns.front().jsonBody().value("pin", ""), cashier.pin);

    sellTheFirstBarcode(selling, QStringLiteral("Payment"), QStringLiteral("Receipt R000001"));
    // A run of the sync may be going as the sale ends; then the next one, within a minute,
    // takes it.
    ASSERT_TRUE(eventually([&] { return received("sale.completed"); }, 120))
        << "the sale never reached the server";
    EXPECT_TRUE(received("shift.opened"));
}

} // namespace
} // namespace pos::test
