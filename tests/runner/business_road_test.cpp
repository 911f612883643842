// The road of the business's owner through the real window: the account's sign-in pairs the till
// and says so, a till function before a shift asks for the till and leads back home, the shift
// opens and a sale is made, a cash out larger than the drawer is refused, and signing out of the
// account ends the owner's session at the till. In English and in Arabic, right to left, where a
// tap lands on the mirrored place.
#include "pos_app/l10n/app_localizations.h"
#include "tests/runner/demo_road.h"
#include "tests/runner/screen_pictures.h"

#include <QLocale>

namespace pos::test {
namespace {

class BusinessRoad : public DemoRoad, public testing::WithParamInterface<const char*> {
protected:
    bool rightToLeft() const { return QLatin1String(GetParam()) == QLatin1String("ar"); }
    app::AppLocalizations words() const
    {
        return app::lookupAppLocalizations(QLocale(QString::fromLatin1(GetParam())));
    }
    // A place given as it lies left to right, mirrored in a right-to-left window.
    QPoint at(QPoint leftToRight) const
    {
        return rightToLeft()
            ? QPoint(display.screen().width() - 1 - leftToRight.x(), leftToRight.y())
            : leftToRight;
    }
    // The home's list of every business function, from its end: the wheel's notches are 60
    // pixels, so a row lies where its distance from the page's end puts it, whatever the home
    // shows above the list.
    void showFunctions(int notchesFromTheEnd) const
    {
        display.wheel(at({450, 400}), 100);
        display.wheel(at({450, 400}), -notchesFromTheEnd);
    }
};

// The rows of "Sales and checkout" with the list ten notches from its end.
constexpr QPoint sellRow{92, 153};
constexpr QPoint shiftRow{96, 297};
// The sidebar's rows of the till, and the shift page's cash out.
constexpr QPoint businessEntry{82, 139};
constexpr QPoint shiftEntry{80, 417};
constexpr QPoint cashOutButton{476, 349};
// The business home's account card, at the top of the page.
constexpr QPoint accountSignOut{1078, 480};

TEST_P(BusinessRoad, PairsSaysSoLeadsBackSellsRefusesACashOutOverTheDrawerAndSignsOut)
{
    const DemoPerson& owner = demoPeople()[0];
    ASSERT_EQ(owner.role, "owner");
    const app::AppLocalizations l = words();
    startTill(QString::fromLatin1(GetParam()));
    step(QStringLiteral("welcome"), showsFilledButton);
    signInWithAccount(owner);
    const QImage form = step(QStringLiteral("account-sign-in"), showsFilledButton);

    // The owner sees the business home, which says first that the till is set up, in the
    // notice's tone, with the way to sell in it.
    press({enter});
    const QImage paired = step(QStringLiteral("paired-notice"), [&](const QImage& shown) {
        return asked("device/staff-sessions/account") && syncsEnded(2) &&
            difference(shown, form) > changedPixels &&
            painted(shown, &app::ColorScheme::primaryContainer) > 20'000 &&
            showsFilledButton(shown);
    });

    // "Shift" among all the business functions asks for the till: no shift is open yet.
    showFunctions(10);
    const QImage functions =
        restingStep(QStringLiteral("business-functions"),
                    [&](const QImage& shown) { return difference(shown, paired) > changedPixels; });
    display.tap(at(shiftRow));
    const QImage openShift = step(QStringLiteral("asks-for-the-till"), [&](const QImage& shown) {
        return difference(shown, functions) > changedPixels && showsFilledButton(shown) &&
            !showsWorkingScreen(shown);
    });
    // The card's cash field has the focus; after it "Open shift", then "Back".
    press({tab, tab, space});
    step(QStringLiteral("back-home"),
         [&](const QImage& shown) { return difference(shown, openShift) > changedPixels; });

    showFunctions(10);
    restingStep(QStringLiteral("functions-again"), [](const QImage&) { return true; });
    display.tap(at(sellRow));
    step(QStringLiteral("open-shift"), [&](const QImage& shown) {
        return showsFilledButton(shown) && !showsWorkingScreen(shown) &&
            difference(shown, functions) > changedPixels;
    });
    type("100");
    press({enter});
    const QImage selling = step(QStringLiteral("shift-open"), [&](const QImage& shown) {
        return showsWorkingScreen(shown) && received("shift.opened") && syncsEnded(3);
    });

    const QImage sold =
        sellTheFirstBarcode(selling, l.paymentTitle(), l.receiptTitle(QStringLiteral("R000001")));

    // 2.50 was sold into a drawer of 100.00: 500.00 out is more than it holds.
    display.tap(at(shiftEntry));
    step(QStringLiteral("shift-page"),
         [&](const QImage& shown) { return difference(shown, sold) > changedPixels; });
    display.tap(at(cashOutButton));
    step(QStringLiteral("cash-out"), [&](const QImage&) { return dialogShown(l.cashOutTitle()); });
    type("500");
    press({tab});
    type("Bank");
    press({enter});
    step(QStringLiteral("cash-out-refused"),
         [&](const QImage&) { return dialogShown(l.cashOutApprovalTitle()); });
    press({QStringLiteral("Escape")});
    step(QStringLiteral("refusal-closed"),
         [&](const QImage&) { return !dialogShown(l.cashOutApprovalTitle()); });
    press({QStringLiteral("Escape")});
    step(QStringLiteral("cash-out-closed"),
         [&](const QImage&) { return !dialogShown(l.cashOutTitle()); });
    EXPECT_FALSE(received("cash.moved"));

    // Signing out of the account on the business home ends the owner's session at the till too:
    // the till asks who is selling, the shift still open.
    display.tap(at(businessEntry));
    const QImage business = restingStep(QStringLiteral("business-home"), [&](const QImage& shown) {
        return difference(shown, sold) > changedPixels;
    });
    display.tap(at(accountSignOut));
    step(QStringLiteral("who-is-selling"), [&](const QImage& shown) {
        return difference(shown, business) > changedPixels && avatarsShown(shown) >= 3;
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, BusinessRoad, testing::Values("en", "ar"),
                         [](const testing::TestParamInfo<const char*>& language) {
                             return std::string(language.param);
                         });

} // namespace
} // namespace pos::test
