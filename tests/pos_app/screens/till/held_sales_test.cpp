// Holding the cart and taking held sales back: labels, today's prices, dropped lines, one take
// at a time, scans that arrive meanwhile, and refusals that leave the cart alone.
#include "pos_app/data/query.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/held_sales_dialog.h"
#include "pos_app/screens/till/hold_dialog.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/rule_violation.h"
#include "tests/pos_app/screens/drawn_text.h"
#include "tests/support/till_fixture.h"

#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>

namespace pos::test {
namespace {

using core::Decimal;
using core::Discount;
using core::DiscountType;

// Sales are held and resumed through the same dialogs and database the till uses, then checked
// from two sides: the cart in the providers and the stored rows, read back by heldSales(). Much of
// the work finishes in the event loop, so a test has to wait for a visible effect, such as an
// emptied cart or a closed list, before it reads the result.
class HeldSalesTest : public TillTest {
protected:
    HeldSalesTest()
    {
        // The syncs each write asks for find the server unreachable and stop at once.
        server.fault(FakeAnswer::drop());
        // Set in the constructor, so a cashier is signed in before a test holds anything.
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = till::cashierId,
                                        .name = "Grace Wanjiru",
                                        .role = "cashier",
                                        .token = std::nullopt});
    }
    app::CartNotifier& cart() { return providers.notifier(app::cartProvider); }
    // This hands out a reference, so read it again after each wait. A test that needs one fixed
    // cart takes a copy.
    const core::Cart& cartNow() { return providers.read(app::cartProvider); }

    // Holds the cart through the road with the label typed.
    void openHold()
    {
        // Started and not awaited, because the road cannot end before its dialog is answered. The
        // caller does that next.
        app::startTask(window.get(), providers, app::holdCurrentCart(window.get(), providers));
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("hold-label")); }));
    }
    // Does not wait for the cart to empty, since a refused hold leaves it full. Each caller waits
    // for the outcome it expects.
    void hold(const QString& label)
    {
        openHold();
        typeInto(QStringLiteral("hold-label"), label);
        pressEnter();
    }
    // Holds `held` through the road, a minute after the last, and gives its id.
    std::string holdDirectly(const core::Cart& held, const char* label)
    {
        clocks.pass(std::chrono::minutes(1)); // each held sale newer than the one before
        // Replaces the whole cart, cart discount included, so nothing from an earlier step is held
        // along with it.
        cart().setState(held);
        hold(QString::fromLatin1(label));
        // The emptied cart is the sign that the hold went through. Reading the rows earlier could
        // give the id of the sale before.
        EXPECT_TRUE(waitFor([this] { return cartNow().items.empty(); }));
        return heldSales().front().id(); // newest first
    }
    // Gives rows in whatever state, taken ones too, with the newest first. stateOf() relies on
    // that to see a sale after it was resumed or discarded.
    std::vector<app::HeldSale> heldSales()
    {
        return awaitTask(db().run([this](app::SqliteConnection& c) {
            const auto& held = db().heldSales();
            return app::select(c, held).orderBy(app::desc(held.createdAt())).get();
        }));
    }
    std::string stateOf(const std::string& id)
    {
        for (const app::HeldSale& held : heldSales())
            if (held.id() == id)
                return held.state();
        // A word instead of a failure, so that a comparison prints it beside the state that was
        // expected.
        return "missing";
    }
    // Writes straight to the database, past the app's own services, to change the catalogue
    // between a hold and its resume.
    void exec(const std::string& sql)
    {
        awaitTask(db().run([sql](app::SqliteConnection& c) { c.exec(sql); }));
    }
    // The task from run() is not kept. Tests learn that the list has closed from topDialog(),
    // through listClosed().
    app::HeldSalesDialog* openList()
    {
        auto* dialog = new app::HeldSalesDialog(window.get(), providers);
        dialog->run();
        return dialog;
    }
    bool listShows(const std::string& id)
    {
        return findOrNull(QStringLiteral("held-") + QString::fromStdString(id)) != nullptr;
    }
    void pressResume(const std::string& id)
    {
        press(QStringLiteral("held-resume-") + QString::fromStdString(id));
    }
    // Call this only while the list is open, since it looks inside the top dialog. An empty
    // optional means that no message is shown.
    std::optional<QString> message()
    {
        // Hidden while it has no text.
        return topDialog()->findChild<app::ErrorText*>(QStringLiteral("held-message"))->text();
    }
    // Counts as closed only when no dialog is open at all, which fits these tests because none
    // opens another over the list.
    bool listClosed() { return topDialog() == nullptr; }

    // Initialised after the TillTest base, whose window it needs.
    app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

const Discount tenPercent{DiscountType::percent, Decimal::parse("10")};

// "10%", "100 off" or "none".
std::string describe(const std::optional<Discount>& discount)
{
    if (!discount)
        return "none";
    // Prints the number with the decimals it carries, so 10 percent reads "10.000%" once it has
    // been stored and loaded again.
    return discount->value.toString() + (discount->type == DiscountType::percent ? "%" : " off");
}
// Amounts are in hundredths, so 100 is 1.00.
const Discount oneShilling{DiscountType::amount, Decimal::fromInt(100)};

TEST_F(HeldSalesTest, ABlankLabelIsStoredAsNoneAndListedByItsTimeNewestFirst)
{
    cart().add(soapLine("1"));
    openHold();
    // One character over the limit: the field keeps 60 of the 61 and the counter says so.
    typeInto(QStringLiteral("hold-label"), QString(61, QLatin1Char('x')));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("hold-label"))->text().size(), 60);
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("hold-counter"))->text(),
              QStringLiteral("60/60"));
    // typeInto() replaces what was there, so the label is now three spaces, which must be stored
    // as no label. The button is pressed here, while hold() uses Enter, so both ways to confirm
    // are covered.
    typeInto(QStringLiteral("hold-label"), QStringLiteral("   "));
    press(QStringLiteral("hold-confirm"));
    ASSERT_TRUE(waitFor([this] { return cartNow().items.empty(); }));
    const std::string blank = heldSales().front().id();
    EXPECT_EQ(heldSales().front().label(), std::nullopt);

    // Held a minute after the blank one, so it must be listed first. The spaces around its label
    // are to be trimmed off.
    const std::string named =
        holdDirectly({.items = {carrierBagLine("3"), soapLine("1")}}, "  Mrs Otieno  ");
    EXPECT_EQ(heldSales().front().label(), "Mrs Otieno");

    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(named) && listShows(blank); }));
    // The pattern matches the rows alone. Names such as "held-title-" plus an id do not fit,
    // because a hyphen is not among the characters allowed for the 26 of the id.
    const auto rows =
        topDialog()->findChildren<QWidget*>(QRegularExpression("^held-[0-9a-z]{26}$"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->objectName().toStdString(), "held-" + named);
    const auto title = [this](const std::string& id) {
        return find<app::ThemedText>(QStringLiteral("held-title-") + QString::fromStdString(id))
            ->text();
    };
    EXPECT_EQ(title(named), QStringLiteral("Mrs Otieno"));
    // back() is the oldest row, the sale with no label. Its title is the time it was held, in
    // local time and in the short format of the till's language.
    const QTime created =
        QDateTime::fromMSecsSinceEpoch(heldSales().back().createdAt().time_since_epoch().count())
            .toLocalTime()
            .time();
    EXPECT_EQ(title(blank), QLocale(QStringLiteral("en")).toString(created, QLocale::ShortFormat));
}

TEST_F(HeldSalesTest, AResumedSaleHasTodaysPricesItsPacksAndBothDiscounts)
{
    core::Cart held{.items = {riceBagLine("2").withLineDiscount(tenPercent), soapLine("1")},
                    .cartDiscount = oneShilling};
    const std::string id = holdDirectly(held, "");
    // The price changes after the hold, so a resume that reused the price from the time of holding
    // would fail the check for 6000.
    exec("UPDATE pack_sizes SET price = 6000 WHERE id = 'k-rice-5'");
    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(id); }));
    pressResume(id);
    ASSERT_TRUE(waitFor([this] { return listClosed(); }));
    // A copy, so the checks below all look at one state of the cart.
    const core::Cart resumed = cartNow();
    ASSERT_EQ(resumed.items.size(), 2u);
    EXPECT_EQ(resumed.items[0].unitPrice(), 6000);
    EXPECT_EQ(resumed.items[0].packSizeId(), std::optional<std::string>(till::riceBag));
    EXPECT_EQ(resumed.items[0].productName(), "Rice (5 kg bag)");
    EXPECT_EQ(resumed.items[0].quantity().toString(), "2.000");
    EXPECT_EQ(describe(resumed.items[0].lineDiscount()), "10.000%");
    // A line discount must come back on its own line: the rice has one and the soap has none.
    EXPECT_EQ(describe(resumed.items[1].lineDiscount()), "none");
    EXPECT_EQ(describe(resumed.cartDiscount), "100.000 off");
    EXPECT_EQ(stateOf(id), "taken");
}

TEST_F(HeldSalesTest, LinesNoLongerSoldAreDroppedAndCountedWithTheDialogLeftOpen)
{
    const std::string some = holdDirectly({.items = {soapLine("1"), carrierBagLine("2")}}, "a");
    // Its only line is soap, so nothing of this sale can be resumed once soap is no longer active.
    const std::string all =
        holdDirectly({.items = {soapLine("2")}, .cartDiscount = tenPercent}, "b");
    exec("UPDATE variants SET is_active = 0 WHERE id = 'v-soap'");
    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(all); }));

    pressResume(all);
    ASSERT_TRUE(waitFor([&] { return message().has_value(); }));
    // Dropped lines are counted, not units: the soap line has quantity 2 and the message says 1.
    EXPECT_EQ(message(), l.heldItemsDropped(1));
    EXPECT_TRUE(cartNow().items.empty());
    // With no line left the sale's cart discount must go too, or it would fall on whatever is sold
    // next. The sale still counts as taken.
    EXPECT_EQ(describe(cartNow().cartDiscount), "none");
    EXPECT_EQ(stateOf(all), "taken");
    EXPECT_FALSE(listClosed());

    pressResume(some);
    // Waits for the cart and not for the message, which already reads the same from the sale
    // before and would end the wait too early.
    ASSERT_TRUE(waitFor([this] { return !cartNow().items.empty(); }));
    EXPECT_EQ(message(), l.heldItemsDropped(1));
    ASSERT_EQ(cartNow().items.size(), 1u);
    EXPECT_EQ(cartNow().items[0].variantId(), till::carrierBag);
    EXPECT_FALSE(listClosed());
}

TEST_F(HeldSalesTest, OnlyOneSaleIsTakenIntoAnEmptyCart)
{
    const std::string first = holdDirectly({.items = {soapLine("1")}}, "first");
    const std::string second = holdDirectly({.items = {carrierBagLine("1")}}, "second");
    cart().add(riceBagLine("1"));
    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(first) && listShows(second); }));
    pressResume(first);
    // Checked without a wait: a cart with lines is refused during the press itself, and the held
    // sale stays open for later.
    EXPECT_EQ(message(), l.cartNotEmpty());
    EXPECT_EQ(stateOf(first), "open");

    cart().clear();
    pressResume(first);
    // No events are awaited between the two presses, so the second meets a take in progress. Were
    // it let through, two sales would end up in one cart.
    pressResume(second); // while the first is still being rebuilt
    ASSERT_TRUE(waitFor([this] { return listClosed(); }));
    // Polls the row instead of assuming that it is already written when the list closes.
    processEventsUntil([&] { return stateOf(first) == "taken"; });
    EXPECT_EQ(stateOf(second), "open");
    ASSERT_EQ(cartNow().items.size(), 1u);
    EXPECT_EQ(cartNow().items[0].variantId(), till::soap);
}

TEST_F(HeldSalesTest, AScanDuringTheRebuildJoinsTheResumedCart)
{
    const std::string id = holdDirectly({.items = {soapLine("1")}}, "");
    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(id); }));
    pressResume(id);
    ASSERT_FALSE(listClosed()); // still rebuilding
    // While a sale is being rebuilt the line is set aside, so the cart stays empty at first. It
    // joins after the resumed lines, which is why soap comes before the carrier bag.
    cart().addWhenFree(carrierBagLine("1"));
    EXPECT_TRUE(cartNow().items.empty());
    ASSERT_TRUE(waitFor([this] { return listClosed(); }));
    ASSERT_EQ(cartNow().items.size(), 2u);
    EXPECT_EQ(cartNow().items[0].variantId(), till::soap);
    EXPECT_EQ(cartNow().items[1].variantId(), till::carrierBag);
}

TEST_F(HeldSalesTest, DiscardAsksNothingAndKeepsTheCart)
{
    const std::string id = holdDirectly({.items = {soapLine("1")}}, "");
    // A cart with lines stops a resume but not a discard, and its line must still be there
    // afterwards.
    cart().add(carrierBagLine("1"));
    auto* list = openList();
    ASSERT_TRUE(waitFor([&] { return listShows(id); }));
    press(QStringLiteral("held-discard-") + QString::fromStdString(id));
    // The row must be gone and the dialog idle, so the checks do not run while the discard is
    // still at work.
    ASSERT_TRUE(waitFor([&] { return !listShows(id) && !list->busy(); }));
    // A discarded sale ends in the same state as a resumed one.
    EXPECT_EQ(stateOf(id), "taken");
    EXPECT_EQ(cartNow().items.size(), 1u);
    EXPECT_NE(findOrNull(QStringLiteral("held-none")), nullptr);
}

TEST_F(HeldSalesTest, InArabicTheLineCountStaysByItsNounBesideALatinCashierName)
{
    useLanguage(QStringLiteral("ar"));
    const std::string id =
        holdDirectly({.items = {soapLine("1"), riceBagLine("1"), carrierBagLine("1")}}, "");
    openList();
    ASSERT_TRUE(waitFor([&] { return listShows(id); }));
    const QString subtitle =
        find<app::ThemedText>(QStringLiteral("held-subtitle-") + QString::fromStdString(id))
            ->text();
    // These are positions in the string, which in mixed text differ from the order on screen;
    // leftOf() is used to compare what is drawn. By the Unicode bidi rules, digits that follow
    // Latin letters join their left-to-right run, which would pull the 3 away from its noun.
    const qsizetype name = subtitle.indexOf(QStringLiteral("Wanjiru"));
    const qsizetype count = subtitle.indexOf(QLatin1Char('3'));
    const qsizetype noun = subtitle.indexOf(QStringLiteral("بنود"));
    // indexOf() gives -1 for text it does not find, and a place on screen for that would mean
    // nothing.
    ASSERT_TRUE(name >= 0 && count >= 0 && noun >= 0) << subtitle.toStdString();
    // Read from the right: the name, then "3 بنود"; the 3 never joins the Latin name's run.
    EXPECT_LT(leftOf(subtitle, noun), leftOf(subtitle, count));
    EXPECT_LT(leftOf(subtitle, count), leftOf(subtitle, name));
}

TEST_F(HeldSalesTest, ARefusedHoldIsToldAndLeavesTheCart)
{
    // Medicine without a batch breaks a rule when held, which gives the test its refusal.
    cart().add(medicineLine("1").withLot(std::nullopt));
    hold(QStringLiteral("medicine"));
    ASSERT_TRUE(waitFor([this] { return !app::SnackBar::of(window.get())->message().isEmpty(); }));
    // The expected text comes from the same mapping of rule codes that the app uses, so rewording
    // it does not break the test.
    EXPECT_EQ(app::SnackBar::of(window.get())->message(),
              app::errorMessage(l, std::make_exception_ptr(core::RuleViolation("lot_required"))));
    EXPECT_EQ(cartNow().items.size(), 1u);
    // The refusal must leave no row behind, or the same goods would be both held and still in the
    // cart.
    EXPECT_TRUE(heldSales().empty());
}

} // namespace
} // namespace pos::test
