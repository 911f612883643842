// The checkout dialog: what it shows for typed amounts, what it completes with, and that a sale
// is completed once however the cashier presses.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/till/checkout_dialog.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/rule_violation.h"
#include "tests/pos_app/printing/document_lines.h"
#include "tests/support/till_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <coroutine>

namespace pos::test {
namespace {

using core::Payment;

// Holds a completion until the test opens it.
struct Gate {
    // Open by default, so completions run straight through unless a test closes the gate before
    // the sale is started.
    bool open = true;
    std::coroutine_handle<> waiter{};

    // The handle is taken out before it is resumed, because resume() runs the coroutine on inside
    // this call, and a handle left behind could be resumed a second time.
    void release()
    {
        open = true;
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
    // An open gate makes await_ready() true and the coroutine does not suspend. A closed one
    // stores the handle for release(). There is room for one waiter: a second would overwrite the
    // first, which would then never be resumed.
    auto operator co_await()
    {
        struct Wait {
            Gate& gate;
            bool await_ready() const { return gate.open; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiter = handle; }
            void await_resume() const {}
        };
        return Wait{*this};
    }
};

// "cash:5000 card:2000"
std::string describe(const std::vector<Payment>& payments)
{
    std::string text;
    // Amounts are written in minor units and in the order given, so a comparison also checks the
    // order of the methods. No payments give an empty string.
    for (const Payment& payment : payments)
        text += (text.empty() ? "" : " ") + payment.method + ":" + std::to_string(payment.amount);
    return text;
}

// Shared by the test and the coroutines it starts: the test sets the failure and the gate, and
// reads the calls afterwards.
struct Completions {
    std::vector<std::pair<std::vector<Payment>, std::optional<std::int64_t>>> calls;
    std::exception_ptr failure;
    Gate gate;
};

QCoro::Task<app::CompletedSale> recordCompletion(std::shared_ptr<Completions> completions,
                                                 std::vector<Payment> payments,
                                                 std::optional<std::int64_t> tendered)
{
    // Recorded before the gate, so a call counts even while it is held. The failure is looked at
    // after the gate, so it may still be set while the completion waits.
    completions->calls.emplace_back(std::move(payments), tendered);
    co_await completions->gate;
    if (completions->failure)
        std::rethrow_exception(completions->failure);
    co_return app::CompletedSale{.saleId = "s-recorded", .settled = {}};
}

// A named callable, so the coroutine it starts holds its own copy of everything it uses.
struct RecordingCompletion {
    std::shared_ptr<Completions> completions;
    QCoro::Task<app::CompletedSale> operator()(std::vector<Payment> payments,
                                               std::optional<std::int64_t> tendered) const
    {
        return recordCompletion(completions, std::move(payments), tendered);
    }
};

// The cart and payments are taken by value and live in the coroutine's frame across its
// suspensions. The providers are only referenced and must outlive the sale.
QCoro::Task<app::CompletedSale> sellCart(app::Providers& providers, core::Cart cart,
                                         std::vector<Payment> payments,
                                         std::optional<std::int64_t> tendered)
{
    // The shift and the staff member come from the till's current state, so the tests that use
    // this set a staff session first.
    const app::TillContext till = co_await app::tillContext(providers);
    app::CompleteSaleRequest request{.cart = std::move(cart),
                                     .maxDiscountPercent = core::Decimal::fromInt(5),
                                     .payments = std::move(payments),
                                     .shift = till.shift,
                                     .staffId = till.staff.userId,
                                     .tendered = tendered};
    // Awaited here instead of handing the task on, which keeps the till context and its services
    // alive until the sale is stored.
    co_return co_await till.services->records().completeSale(std::move(request));
}

// The call operator is no coroutine itself: it passes a copy of the cart to sellCart(), so the
// running sale does not depend on this object, only on the providers.
struct RealCompletion {
    app::Providers* providers;
    core::Cart cart;
    QCoro::Task<app::CompletedSale> operator()(std::vector<Payment> payments,
                                               std::optional<std::int64_t> tendered) const
    {
        return sellCart(*providers, cart, std::move(payments), tendered);
    }
};

// Handles one dialog at a time: open() starts it and keeps its task, the test types and presses,
// and closed() gives the result once the dialog has completed or been rejected.
class CheckoutTest : public TillTest {
protected:
    // Opens the dialog for `total`; its result is awaited by closed().
    app::CheckoutDialog* open(std::int64_t total, app::CompleteSale complete = {})
    {
        // Without a completion of its own a test gets the recording one, which sells nothing and
        // writes to the shared completions.
        if (!complete)
            complete = RecordingCompletion{completions};
        auto* dialog = new app::CheckoutDialog(window.get(), total, std::move(complete));
        m_result.emplace(dialog->run());
        return dialog;
    }
    // Moves the task out, so it can be called once for each open().
    std::optional<app::CompletedSale> closed() { return awaitTask(std::move(*m_result)); }

    QString text(const char* key) { return find<QLineEdit>(QString::fromLatin1(key))->text(); }
    QString remaining()
    {
        return find<app::TotalRow>(QStringLiteral("remaining-due"))->amountText();
    }
    QString change()
    {
        // The shown text is kept left to right with invisible marks around it.
        QString shown = find<app::ThemedText>(QStringLiteral("change"))->text();
        // U+2066 and U+2069 open and close a left-to-right isolate. Left in, they would make every
        // comparison with a plain amount fail.
        return shown.remove(QChar(0x2066)).remove(QChar(0x2069));
    }
    bool tenderedShown() { return findOrNull(QStringLiteral("tendered")) != nullptr; }
    std::optional<QString> error()
    {
        // Hidden while it has no text.
        return topDialog()->findChild<app::ErrorText*>(QStringLiteral("checkout-error"))->text();
    }

    std::shared_ptr<Completions> completions = std::make_shared<Completions>();
    // Taken when the fixture is built, which is before a test body can switch the language.
    app::AppLocalizations l = app::AppLocalizations::of(window.get());

private:
    std::optional<QCoro::Task<std::optional<app::CompletedSale>>> m_result;
};

TEST_F(CheckoutTest, ShowsWhatIsLeftTheChangeAndTheCashReceivedAsAmountsAreTyped)
{
    // One unreadable amount, or a sum that overflows, makes the whole entry count as unpaid:
    // "1.2.3" leaves 50.00 due. The largest 64-bit amount is 92233720368547758.07 in hundredths,
    // so adding 50.00 of cash to it overflows. A readable excess goes negative instead: 50.00 less
    // 60.00 by card shows -10.00.
    const struct {
        const char* name;
        const char* cash;
        const char* card;
        const char* mobile;
        const char* tendered; // null: left as opened
        const char* remaining;
        const char* change; // null: the cash-received field is hidden
    } cases[] = {
        {"as opened", nullptr, "", "", nullptr, "0.00", "0.00"},
        {"part by card", "20.00", "30.00", "", nullptr, "0.00", "0.00"},
        {"more cash received", "50", "", "", "100", "0.00", "50.00"},
        {"cash received emptied", "50.00", "", "", "", "0.00", "—"},
        {"cash received short", "50.00", "", "", "20", "0.00", "—"},
        {"by card only", "", "50.00", "", nullptr, "0.00", nullptr},
        {"more by card than due", "", "60.00", "", nullptr, "-10.00", nullptr},
        {"a field of 1.2.3", "1.2.3", "", "", nullptr, "50.00", nullptr},
        {"a field of 0", "0", "", "10", nullptr, "40.00", nullptr},
        {"more decimals than the currency", "50.123", "", "", nullptr, "50.00", nullptr},
        {"twenty nines", nullptr, "", "99999999999999999999", nullptr, "50.00", nullptr},
        {"amounts adding up beyond money", "50", "92233720368547758.07", "", nullptr, "50.00",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = open(5000);
        // A null cash entry keeps the prefilled 50.00, which differs from an empty string, since
        // that clears the field.
        if (c.cash)
            typeInto(QStringLiteral("amount-cash"), QString::fromUtf8(c.cash));
        typeInto(QStringLiteral("amount-card"), QString::fromUtf8(c.card));
        typeInto(QStringLiteral("amount-mobile_money"), QString::fromUtf8(c.mobile));
        // Typed last, because the amounts above decide whether the cash-received field is there at
        // all.
        if (c.tendered && tenderedShown())
            typeInto(QStringLiteral("tendered"), QString::fromUtf8(c.tendered));
        EXPECT_EQ(remaining(), QString::fromUtf8(c.remaining));
        // The field must be visible exactly when a change is expected. Received 100 for 50 in cash
        // gives 50.00; an empty or short amount gives a dash.
        EXPECT_EQ(tenderedShown(), c.change != nullptr);
        if (c.change) {
            EXPECT_EQ(change(), QString::fromUtf8(c.change));
        }
        dialog->reject();
        EXPECT_EQ(closed(), std::nullopt);
    }
    // Typing and rejecting, over all the cases, must not have started a sale.
    EXPECT_TRUE(completions->calls.empty());
}

TEST_F(CheckoutTest, OpensPaidInCashWithTheCashReceivedFocusedAndOnlyDigitsCanBeTyped)
{
    // 250075 minor units appear as 2500.75, with no grouping sign, in both the cash and the
    // received field. Enter alone then completes an exact cash sale.
    open(250075);
    EXPECT_EQ(text("amount-cash"), QStringLiteral("2500.75"));
    EXPECT_EQ(text("tendered"), QStringLiteral("2500.75"));
    EXPECT_EQ(topDialog()->focusWidget(), find(QStringLiteral("tendered")));
    pressEnter();
    ASSERT_TRUE(closed());
    ASSERT_EQ(completions->calls.size(), 1u);
    EXPECT_EQ(describe(completions->calls[0].first), "cash:250075");
    EXPECT_EQ(completions->calls[0].second, 250075);

    open(100);
    // Letters, the minus sign and the space are dropped, while digits and both decimal signs stay.
    // The result "12,3.4" is no valid amount; the filter works on characters, and validity is
    // judged separately.
    typeInto(QStringLiteral("amount-card"), QStringLiteral("1a2-b,3 .4"));
    EXPECT_EQ(text("amount-card"), QStringLiteral("12,3.4"));
    topDialog()->reject();
    EXPECT_EQ(closed(), std::nullopt);
}

TEST_F(CheckoutTest, RestFillsWhatTheOtherMethodsLeave)
{
    open(5000);
    typeInto(QStringLiteral("amount-cash"), QString());
    typeInto(QStringLiteral("amount-card"), QStringLiteral("30.00"));
    EXPECT_EQ(remaining(), QStringLiteral("20.00"));
    // 50.00 less 30.00 by card leaves 20.00 for cash, and the received field follows because
    // nobody has typed in it.
    press(QStringLiteral("rest-cash"));
    EXPECT_EQ(text("amount-cash"), QStringLiteral("20.00"));
    EXPECT_EQ(text("tendered"), QStringLiteral("20.00"));
    EXPECT_EQ(remaining(), QStringLiteral("0.00"));

    // Cash still holds 20.00 here. The button counts only the other methods, so it replaces that
    // with the full 50.00 and does not add to it.
    typeInto(QStringLiteral("amount-card"), QString());
    press(QStringLiteral("rest-cash"));
    press(QStringLiteral("rest-card")); // cash holds the whole total: nothing is left
    EXPECT_EQ(text("amount-card"), QString());
    EXPECT_EQ(text("amount-cash"), QStringLiteral("50.00"));

    // Cash still reads 50.00, yet the card gets the full 50.00 too, because the unreadable mobile
    // amount makes the cash count for nothing.
    typeInto(QStringLiteral("amount-mobile_money"), QStringLiteral("1.2.3"));
    press(QStringLiteral("rest-card")); // invalid entries count as none paid
    EXPECT_EQ(text("amount-card"), QStringLiteral("50.00"));
    topDialog()->reject();
}

TEST_F(CheckoutTest, ReadsAmountsWithTheLanguagesDecimalSign)
{
    // Switched before the dialog opens, so that the prefilled amounts already have the comma.
    useLanguage(QStringLiteral("fr"));
    open(5000);
    EXPECT_EQ(text("amount-cash"), QStringLiteral("50,00"));
    typeInto(QStringLiteral("amount-card"), QStringLiteral("30,5"));
    typeInto(QStringLiteral("amount-cash"), QStringLiteral("19,5"));
    // A whole number is read as units: 20 becomes 2000. The cash part is 1950, so the change is
    // 0,50, and 1950 with 3050 by card makes up the 5000 due.
    typeInto(QStringLiteral("tendered"), QStringLiteral("20"));
    EXPECT_EQ(remaining(), QStringLiteral("0,00"));
    EXPECT_EQ(change(), QStringLiteral("0,50"));
    pressEnter();
    ASSERT_TRUE(closed());
    EXPECT_EQ(describe(completions->calls[0].first), "cash:1950 card:3050");
    EXPECT_EQ(completions->calls[0].second, 2000);
}

TEST_F(CheckoutTest, WrongEntriesAndRefusalsKeepTheDialogOpenWithEverythingTyped)
{
    auto* dialog = open(5000);
    // Two things are wrong at once, received cash below the 50.00 to pay and an unreadable card
    // amount, which shows which of them is reported first.
    typeInto(QStringLiteral("tendered"), QStringLiteral("10"));
    typeInto(QStringLiteral("amount-card"), QStringLiteral("1.2.3"));
    press(QStringLiteral("checkout-complete"));
    EXPECT_EQ(error(), l.amountInvalid()); // checked before the short cash

    typeInto(QStringLiteral("amount-card"), QString());
    EXPECT_EQ(error(), std::nullopt); // typing clears it
    // With the card emptied the amounts are readable again, and the 10 typed earlier is still
    // there, now reported as too little.
    press(QStringLiteral("checkout-complete"));
    EXPECT_EQ(error(), l.tenderedShort());
    // An empty received field is reported as an invalid amount and not as a short one.
    typeInto(QStringLiteral("tendered"), QString());
    pressEnter();
    EXPECT_EQ(error(), l.amountInvalid());
    EXPECT_TRUE(completions->calls.empty());

    // So far the dialog refused by itself without calling the completion. Now the entries are
    // readable, and the refusal is thrown by the completion.
    completions->failure = std::make_exception_ptr(core::RuleViolation("payment_mismatch"));
    typeInto(QStringLiteral("amount-card"), QStringLiteral("10.00"));
    typeInto(QStringLiteral("tendered"), QStringLiteral("60"));
    press(QStringLiteral("checkout-complete"));
    EXPECT_EQ(error(), l.apiErrorPaymentMismatch());
    // After a failed completion the dialog has to be usable again: no longer busy, so it can be
    // corrected or closed, and with every field as typed.
    EXPECT_FALSE(dialog->busy());
    EXPECT_EQ(text("amount-cash"), QStringLiteral("50.00"));
    EXPECT_EQ(text("amount-card"), QStringLiteral("10.00"));
    EXPECT_EQ(text("tendered"), QStringLiteral("60"));
    dialog->reject();
    EXPECT_EQ(closed(), std::nullopt);
}

TEST_F(CheckoutTest, WhileTheSaleIsRecordedEnterEscapeAndCancelDoNothing)
{
    // Closed before the dialog opens, so the completion started by Enter stops at the gate and the
    // dialog stays busy.
    completions->gate.open = false;
    auto* dialog = open(5000);
    pressEnter();
    ASSERT_TRUE(dialog->busy());
    pressEnter();
    press(QStringLiteral("checkout-complete"));
    QTest::keyClick(topDialog(), Qt::Key_Escape);
    press(QStringLiteral("checkout-cancel"));
    // Besides the keys and the button, a press outside and a direct close() are tried: each is a
    // separate way out that could lose the result of a sale in progress.
    dialog->dismissFromOutside();
    dialog->close();
    EXPECT_EQ(topDialog(), dialog);
    completions->gate.release();
    const auto sale = closed();
    ASSERT_TRUE(sale); // the recorded sale reaches the opener
    EXPECT_EQ(sale->saleId, "s-recorded");
    // The second Enter and the press on the complete button started no further sale.
    EXPECT_EQ(completions->calls.size(), 1u);
}

TEST_F(CheckoutTest, ANothingToPayTotalCompletesWithoutPayments)
{
    open(0);
    EXPECT_EQ(text("amount-cash"), QStringLiteral("0.00"));
    // With a zero total there is no cash to receive, so the field is hidden, the prefilled 0.00
    // does not become a payment, and the received amount is passed on as absent, not as zero.
    EXPECT_FALSE(tenderedShown());
    press(QStringLiteral("checkout-complete"));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(completions->calls[0].first.empty());
    EXPECT_EQ(completions->calls[0].second, std::nullopt);
}

TEST_F(CheckoutTest, TheRecordedSaleKeepsTheChangeAndRefusesCardAboveTheTotal)
{
    providers.notifier(app::staffSessionProvider)
        .setState(app::StaffSession{
            .userId = till::cashierId, .name = "Grace", .role = "cashier", .token = std::nullopt});
    core::Cart cart{.items = {riceBagLine("1")}};
    open(5800, RealCompletion{&providers, cart});
    // 40 and 30 make 70.00 for a total of 58.00. Cash received above the price is change, but the
    // payments themselves must equal the total, so the real sale is refused.
    typeInto(QStringLiteral("amount-cash"), QStringLiteral("40"));
    typeInto(QStringLiteral("amount-card"), QStringLiteral("30"));
    typeInto(QStringLiteral("tendered"), QStringLiteral("100"));
    press(QStringLiteral("checkout-complete"));
    // The refusal comes back from an asynchronous sale, so the error has to be waited for.
    ASSERT_TRUE(waitFor([&] { return error().has_value(); }));
    EXPECT_EQ(error(), l.apiErrorPaymentMismatch());

    typeInto(QStringLiteral("amount-card"), QString());
    // With the card emptied the rest is the whole 58.00, and 100 received gives 42.00 back. The
    // result and the stored row must both agree with the change shown.
    press(QStringLiteral("rest-cash"));
    typeInto(QStringLiteral("tendered"), QStringLiteral("100"));
    EXPECT_EQ(change(), QStringLiteral("42.00"));
    press(QStringLiteral("checkout-complete"));
    const auto sale = closed();
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->settled.changeGiven, 4200);
    const auto stored = awaitTask(db().run(
        [](app::SqliteConnection& c) { return c.firstInt64("SELECT change_given FROM sales"); }));
    EXPECT_EQ(stored, 4200); // the only sale
}

// Mended: "Cash received" kept the till's first prefill when the cash amount was typed down and
// the rest went to another method, so a split sale printed the whole total as received and gave
// back the card's part as change.
TEST_F(CheckoutTest, TheReceiptPrintsWhatTheCustomerGaveAndGetsBackHoweverThePaymentIsSplit)
{
    providers.notifier(app::staffSessionProvider)
        .setState(app::StaffSession{
            .userId = till::cashierId, .name = "Grace", .role = "cashier", .token = std::nullopt});
    // Steps run in order, and the order matters: a rest button uses the amounts typed before it.
    struct Step {
        const char* key;
        const char* typed; // null: the key is a button to press
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* received; // null: no received line (nothing paid in cash)
        const char* change;
    };
    // An untouched received field follows the cash part: 58.00 less 8 by card gives 50.00. A typed
    // one stays: 20 received for 5 in cash gives 15.00 back, and 60 for 50.00 gives 10.00.
    const Case cases[] = {
        {"as opened", {}, "58.00", "0.00"},
        {"cash typed down, the rest by card",
         {{"amount-cash", "5"}, {"rest-card", nullptr}},
         "5.00",
         "0.00"},
        {"cash typed down, the rest by mobile money",
         {{"amount-cash", "8.50"}, {"rest-mobile_money", nullptr}},
         "8.50",
         "0.00"},
        {"part by card, the rest in cash",
         {{"amount-cash", ""}, {"amount-card", "8"}, {"rest-cash", nullptr}},
         "50.00",
         "0.00"},
        {"received typed, then the cash typed down",
         {{"tendered", "20"}, {"amount-cash", "5"}, {"rest-card", nullptr}},
         "20.00",
         "15.00"},
        {"received typed, then part by card and the rest in cash",
         {{"tendered", "60"}, {"amount-card", "8"}, {"rest-cash", nullptr}},
         "60.00",
         "10.00"},
        {"all by card", {{"amount-cash", ""}, {"rest-card", nullptr}}, nullptr, "0.00"},
    };
    const app::PrintDocuments documents(db(), l, clocks.wall());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case records a new sale of the same cart, so the receipt is fetched by the id of
        // the sale just closed.
        open(5800, RealCompletion{&providers, core::Cart{.items = {riceBagLine("1")}}});
        for (const Step& step : c.steps) {
            if (step.typed)
                typeInto(QString::fromLatin1(step.key), QString::fromLatin1(step.typed));
            else
                press(QString::fromLatin1(step.key));
        }
        press(QStringLiteral("checkout-complete"));
        const auto sale = closed();
        ASSERT_TRUE(sale);
        const auto receipt = awaitTask(documents.sale(sale->saleId));
        ASSERT_TRUE(receipt);
        std::vector<std::string> cashLines;
        // Keeps the two cash lines in printed order, so the comparison also catches a missing,
        // doubled or swapped line.
        for (const std::string& line : documentLines(*receipt))
            if (line.starts_with("Received |") || line.starts_with("Change |"))
                cashLines.push_back(line);
        std::vector<std::string> expected;
        // A sale without cash prints no received line, but its change line is still there with
        // 0.00.
        if (c.received)
            expected.push_back(std::string("Received | ") + c.received);
        expected.push_back(std::string("Change | ") + c.change);
        EXPECT_EQ(cashLines, expected);
    }
}

} // namespace
} // namespace pos::test
