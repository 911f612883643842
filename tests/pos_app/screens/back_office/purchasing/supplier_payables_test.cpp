// The payables against the fake server: the totals and what is overdue, a card per supplier, and
// paying one in full, in part or by another method; a supplier in credit is offered no payment,
// and a credit or a cleared amount typed is refused.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/purchasing/supplier_payables_screen.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"

#include <limits>

namespace pos::test {
namespace {

// Checks the list of what is owed to suppliers and the payment dialog opened from its cards. The
// constructor gives the first supplier two bills, so a test that wants other figures adds to the
// ledgers, clears them or replaces the ageing answer before `openPayables`. `openPayment` then
// needs a card that offers Pay. A payment is followed through the requests recorded by the server
// and the number of ageing loads, because the list must be read again before its figures can be
// used for another payment.
class SupplierPayablesTest : public PurchasingTest {
protected:
    // The fixture's today is March 5, 2026, which makes the bills 59 and 5 days old. The overdue
    // part is therefore 1,500.00 - 500.00 = 1,000.00.
    SupplierPayablesTest()
    {
        // 1,500.00 owed to Acme, of which the bill of last week (500.00) is not yet due.
        purchasing.addEntry("sup-1", "bill", 100000, 0, QDate(2026, 1, 5));
        purchasing.addEntry("sup-1", "bill", 50000, 0, QDate(2026, 2, 28));
    }
    void openPayables()
    {
        open(new app::SupplierPayablesScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("payables-total")); }));
    }
    // The button's key is built from the supplier's name, not from its id.
    void openPayment(const char* name = "Acme Health")
    {
        click(QStringLiteral("payable-%1-pay").arg(QString::fromLatin1(name)));
        ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("pay-amount")) != nullptr; }));
    }
    // Read before a save and compared afterwards, to tell that the list was loaded again.
    qsizetype ageingLoads() { return count("GET", QStringLiteral("payables/ageing")); }
    static QString windowTitle() { return topDialog() ? topDialog()->windowTitle() : QString(); }
};

TEST_F(SupplierPayablesTest, TheTotalsTheOverduePartAndACardPerSupplier)
{
    openPayables();
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-total"))),
              QStringLiteral("Owed to suppliers: 1,500.00"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-overdue"))),
              QStringLiteral("Overdue: 1,000.00"));
    EXPECT_EQ(textOf(QStringLiteral("payable-Acme Health-title")), QStringLiteral("Acme Health"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Acme Health-subtitle"))),
              QStringLiteral("Overdue: 1,000.00"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Acme Health-trailing"))),
              QStringLiteral("1,500.00"));
    EXPECT_FALSE(shown(QStringLiteral("payables-empty")));
}

TEST_F(SupplierPayablesTest, ASupplierInCreditHasNothingOverdueNorLessensAnothersOverdue)
{
    // 30.00 in credit with Care Supplies after a return larger than its bill, long past due.
    purchasing.addEntry("sup-2", "bill", 18000, 0, QDate(2025, 11, 1));
    // 180.00 - 210.00 leaves -30.00, which lowers the total to 1,470.00. The overdue figure stays
    // at 1,000.00, since a credit counts as zero there and is not set off against another
    // supplier's late bill.
    purchasing.addEntry("sup-2", "return", 0, 21000, QDate(2025, 11, 20));
    openPayables();
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-total"))),
              QStringLiteral("Owed to suppliers: 1,470.00"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-overdue"))),
              QStringLiteral("Overdue: 1,000.00"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Care Supplies-subtitle"))),
              QStringLiteral("Overdue: 0.00"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Care Supplies-trailing"))),
              QStringLiteral("-30.00"));
}

TEST_F(SupplierPayablesTest, AnOverdueFigurePastSixtyFourBitsIsADashNotAWrappedSum)
{
    // The largest amount that fits. Two suppliers overdue by this much cannot be added, though
    // either one alone can still be shown.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Json owed = {{"supplier_id", "sup-1"}, {"name", "Acme"}, {"total", most}, {"not_due", 0}};
    Json twice = owed;
    twice["name"] = "Bolt";
    Json credit = owed;
    credit["name"] = "Care";
    // Overdue is the total less what is not due, so this one is the limit plus 1.
    credit["not_due"] = -1; // its own overdue is past the limit
    // The totals by themselves would give an overdue figure that fits. The dash expected below
    // therefore depends on adding up the suppliers' own overdue amounts.
    server.fault(FakeAnswer::json(200,
                                  {{"data",
                                    {{"totals", {{"total", most}, {"not_due", 0}}},
                                     {"suppliers", {owed, twice, credit}}}}}),
                 QStringLiteral("payables/ageing"), 1);
    openPayables();
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-overdue"))), QStringLiteral("Overdue: \u2014"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Care-subtitle"))),
              QStringLiteral("Overdue: \u2014"));
    // The limit less 0 is still in range, so this card shows its figure while the sum above it is
    // a dash.
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Acme-subtitle"))),
              QStringLiteral("Overdue: ") + plain(app::formattedAmount(most)));
}

TEST_F(SupplierPayablesTest, NothingOwedShowsTheTotalsAndSaysSo)
{
    // Drops the two bills that the constructor added.
    purchasing.ledgers.clear();
    openPayables();
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-total"))),
              QStringLiteral("Owed to suppliers: 0.00"));
    EXPECT_EQ(textOf(QStringLiteral("payables-empty")), l.opsNothingOwed());
}

TEST_F(SupplierPayablesTest, APaymentStartsWithTheWholeTotalAndSendsWhatIsTypedAndChosen)
{
    struct Case {
        const char* amount; // none: as prefilled
        int method;
        std::int64_t sent;
        const char* methodSent;
    };
    // `method` is a position in the dialog's list, and `methodSent` is the word the server gets
    // for it. Typed amounts become hundredths: "400" is sent as 40000 and "12.50" as 1250.
    const Case cases[] = {{nullptr, 0, 150000, "bank"},
                          {"400", 3, 40000, "mobile_money"},
                          {"12.50", 1, 1250, "cash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.methodSent);
        openPayables();
        openPayment();
        // The supplier's name is one piece of the title, in its own direction in any language.
        EXPECT_EQ(windowTitle(),
                  l.opsPaySupplier(app::nameIsolated(QStringLiteral("Acme Health"))));
        // Prefilled without the thousands separator that the card shows. It is the same in all
        // three passes because each payment is taken back at the end of its pass.
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("pay-amount"))->text(),
                  QStringLiteral("1500.00"));
        auto* methods = inDialog<QComboBox>(QStringLiteral("pay-method"));
        // Asserted before positions are used: the cases choose up to position 3.
        ASSERT_EQ(methods->count(), 4);
        // The list shows a space where the value sent has an underscore.
        EXPECT_EQ(methods->itemText(3), QStringLiteral("mobile money"));
        if (c.amount)
            fill(QStringLiteral("pay-amount"), QString::fromLatin1(c.amount));
        methods->setCurrentIndex(c.method);
        fill(QStringLiteral("pay-reference"), QStringLiteral(" CHQ 12 "));
        const qsizetype loads = ageingLoads();
        press(QStringLiteral("pay-save"));
        ASSERT_TRUE(waitFor([&] { return ageingLoads() > loads; }));
        // Compares the whole body, so an extra or missing field fails too. The reference arrives
        // without the spaces typed around it.
        EXPECT_EQ(purchasing.payments.back(),
                  (Json{{"supplier_id", "sup-1"},
                        {"amount", c.sent},
                        {"method", c.methodSent},
                        {"reference", "CHQ 12"}}));
        // Removes the entry that the payment added to the ledger, which brings the debt back to
        // 1,500.00 for the next case.
        purchasing.ledgers["sup-1"].erase(purchasing.ledgers["sup-1"].end() - 1);
    }
}

TEST_F(SupplierPayablesTest, ASupplierInCreditIsOfferedNoPaymentAndACreditTypedIsRefused)
{
    // A return without a bill puts this supplier 25.00 in credit.
    purchasing.addEntry("sup-2", "return", 0, 2500, QDate(2026, 3, 1));
    openPayables();
    // The card has to be there first, or the missing Pay button below would prove nothing.
    ASSERT_TRUE(shown(QStringLiteral("payable-Care Supplies-title")));
    EXPECT_FALSE(shown(QStringLiteral("payable-Care Supplies-pay"))) << "nothing to pay";
    EXPECT_TRUE(shown(QStringLiteral("payable-Acme Health-pay")));

    openPayment();
    // The dialog is the one of the supplier who is owed money, so what is refused here is the text
    // typed, a negative and then an emptied field.
    for (const char* typed : {"-25.00", ""}) {
        SCOPED_TRACE(typed);
        fill(QStringLiteral("pay-amount"), QString::fromLatin1(typed));
        press(QStringLiteral("pay-save"));
        EXPECT_EQ(fieldError(QStringLiteral("pay-amount")), l.amountInvalid());
    }
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(requests(QStringLiteral("supplier-payments")).size(), 0);
}

TEST_F(SupplierPayablesTest, PayIsHeldWhileItsPaymentRunsAndAnUnansweredOneReloads)
{
    openPayables();
    openPayment();
    // The answer is kept back, which keeps the payment running while the button is looked at.
    server.fault(FakeAnswer::json(201, {{"data", {{"id", "p"}}}}).held(),
                 QStringLiteral("supplier-payments"), 1);
    press(QStringLiteral("pay-save"));
    // Waits until the server has the request, so the button is checked during the payment and not
    // before it.
    ASSERT_TRUE(waitFor([&] { return requests(QStringLiteral("supplier-payments")).size() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("payable-Acme Health-pay")));
    const qsizetype loads = ageingLoads();
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return ageingLoads() > loads; }));

    openPayables();
    openPayment();
    // From here the payment gets no answer, so it is unknown whether it was booked. The list must
    // load again and the user must be told.
    server.fault(FakeAnswer::drop(), QStringLiteral("supplier-payments"));
    const qsizetype before = ageingLoads();
    press(QStringLiteral("pay-save"));
    ASSERT_TRUE(waitFor([&] { return ageingLoads() > before; }));
    EXPECT_FALSE(snack().isEmpty());
}

// Mended: while the list loaded again after a payment, "Pay" was enabled on the old figures and
// offered the old whole total.
TEST_F(SupplierPayablesTest, PayWaitsForTheFiguresThePaymentLeaves)
{
    openPayables();
    openPayment();
    fill(QStringLiteral("pay-amount"), QStringLiteral("200"));
    // The usual handler is kept and wrapped, so that a held answer still carries the figures
    // worked out from the ledger.
    const auto ageing = server.route("GET", QStringLiteral("payables/ageing"));
    // Captured by reference, so changing it later affects the handler already installed.
    bool holdAgeing = true;
    server.on("GET", QStringLiteral("payables/ageing"), [&](const RecordedRequest& request) {
        FakeAnswer answer = ageing(request);
        if (holdAgeing)
            answer.held();
        return answer;
    });
    press(QStringLiteral("pay-save"));
    // One held answer means that the payment is done and the list's new load is waiting, the
    // moment at which the old figures could still be offered.
    ASSERT_TRUE(waitFor([&] { return server.http().heldCount() == 1; }));
    EXPECT_EQ(requests(QStringLiteral("supplier-payments")).size(), 1);
    EXPECT_FALSE(enabled(QStringLiteral("payable-Acme Health-pay")))
        << "held until the list has loaded again";
    // Cleared before the release, so that a later load is answered at once instead of being held
    // with nothing left to release it.
    holdAgeing = false;
    server.releaseHeld();
    // The button must be enabled on a list that is shown again; the dialog opened next takes its
    // amount from there.
    ASSERT_TRUE(waitFor([&] {
        return shown(QStringLiteral("payables-total")) &&
            enabled(QStringLiteral("payable-Acme Health-pay"));
    }));
    openPayment();
    // 1,500.00 less the 200.00 just paid.
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("pay-amount"))->text(), QStringLiteral("1300.00"))
        << "the figures the payment left";
}

// Under the sanitizers: the list loaded again while the payment's dialog is open, then Save.
TEST_F(SupplierPayablesTest, AReloadUnderAnOpenPaymentDialogThenSaveTouchesNothingGone)
{
    openPayables();
    openPayment();
    const qsizetype loads = ageingLoads();
    // Reloads through the page's loader, since the open dialog stands in front of the page.
    window.window().findChild<app::ManagerLoaderBase*>()->reload();
    ASSERT_TRUE(waitFor([&] { return ageingLoads() > loads; }));
    // Carries out the pending deletions, so that whatever the reload replaced is really gone
    // before Save is pressed.
    settle();
    fill(QStringLiteral("pay-amount"), QStringLiteral("200"));
    press(QStringLiteral("pay-save"));
    ASSERT_TRUE(waitFor([&] { return requests(QStringLiteral("supplier-payments")).size() == 1; }));
    // Waits for the payment and the load after it to finish, so that the code that runs on their
    // answers is exercised as well.
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("payable-Acme Health-pay")); }));
    EXPECT_EQ(lastBody(QStringLiteral("supplier-payments"))["amount"], 20000);
}

TEST_F(SupplierPayablesTest, AnAgeingThatDoesNotReadShowsTheProblem)
{
    // In turn: no totals, totals without the part not due, a supplier with nothing but a name, and
    // a total sent as text. None may be shown as zero.
    const Json answers[] = {
        {{"data", {{"suppliers", Json::array()}}}},
        {{"data", {{"totals", {{"total", 5}}}}}},
        {{"data", {{"totals", {{"total", 5}, {"not_due", 0}}}, {"suppliers", {{{"name", "A"}}}}}}},
        {{"data", {{"totals", {{"total", "5"}, {"not_due", 0}}}}}},
    };
    for (const Json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        server.on("GET", QStringLiteral("payables/ageing"),
                  [answer](const RecordedRequest&) { return FakeAnswer::json(200, answer); });
        // Opened directly, because `openPayables` waits for a total that these answers do not
        // bring.
        open(new app::SupplierPayablesScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("manager-problem")); }));
    }
}

} // namespace
} // namespace pos::test
