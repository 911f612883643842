// The expense list against the fake server over loopback: the rows as the server sends them,
// voiding with a reason, reading on past the first 100, and a total that is no number.
#include "pos_app/screens/back_office/accounting/expenses_screen.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"

#include <QPushButton>

namespace pos::test {
namespace {

// Fills the fake server's expenses, opens the list and reads its rows by names built from the
// expense number. Expenses come from two places: expense() writes a row by hand for tests about
// display, while accounting.record() books one in the fake ledger, so that voiding it can move a
// balance. Voids are followed from the button on the row, through the dialog that asks for a
// reason, to the request the server recorded.
class ExpensesScreenTest : public AccountingTest {
protected:
    // The id is "exp-" plus the whole number, so EX-1 gets "exp-EX-1". The total is a Json value
    // and not an integer, so that a test can send something that is no number.
    static Json expense(const char* number, Json payee, Json supplier, Json paidFrom,
                        Json voidedAt = nullptr, Json total = 1250)
    {
        return {{"id", std::string("exp-") + number}, {"number", number},
                {"expense_date", "2024-03-15"},       {"account", "6100 Rent"},
                {"payee", std::move(payee)},          {"supplier", std::move(supplier)},
                {"total", std::move(total)},          {"paid_from", std::move(paidFrom)},
                {"voided_at", std::move(voidedAt)}};
    }
    app::ExpensesScreen* openList()
    {
        auto* screen = open(new app::ExpensesScreen(providers));
        EXPECT_TRUE(loaded(screen));
        return screen;
    }
    // Takes the end of the id, not the expense number: a recorded expense EX-1 has the id exp-1,
    // so it is asked for as "1".
    qsizetype voids(const char* number) const
    {
        return requests("POST",
                        QStringLiteral("expenses/exp-") + QLatin1String(number) +
                            QStringLiteral("/void"));
    }
};

// EX-1 names both a payee and a supplier, and the payee is shown; EX-2 falls back on the supplier.
// EX-2 was not paid from an account and EX-4 is voided already, so neither offers a void, but only
// the voided one is greyed.
TEST_F(ExpensesScreenTest, RowsSayWhoWasPaidAndOnlyPaidOnesCanBeVoided)
{
    accounting.expenses = Json::array({
        expense("EX-1", "Landlord", "Northern Wholesale", "1000 Cash in till"),
        expense("EX-2", nullptr, "Northern Wholesale", nullptr),
        expense("EX-3", nullptr, nullptr, "1010 Current account"),
        expense("EX-4", "Landlord", nullptr, "1000 Cash in till", "2024-03-16T09:00:00Z"),
    });
    openList();
    struct Case {
        const char* key;
        QString subtitle;
        bool greyed;
        bool voidable;
    };
    const Case cases[] = {
        {"expense-EX-1", "2024-03-15 · EX-1 · Landlord", false, true},
        {"expense-EX-2", "2024-03-15 · EX-2 · Northern Wholesale", false, false},
        {"expense-EX-3", "2024-03-15 · EX-3", false, true}, // no one named: no separator
        {"expense-EX-4", "2024-03-15 · EX-4 · Landlord · " + l.accVoided(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(shownText(key + QStringLiteral("-title")), QStringLiteral("6100 Rent"));
        EXPECT_EQ(shownText(key + QStringLiteral("-subtitle")), c.subtitle);
        EXPECT_EQ(shownText(key + QStringLiteral("-trailing")), money(1250));
        // Stops here if the row is missing, because the next line reads a property from it.
        ASSERT_TRUE(find(key));
        EXPECT_EQ(find(key)->property("disabled-look").toBool(), c.greyed);
        // mid(8) cuts off "expense-", so "expense-EX-1" leads to the button "expense-void-EX-1".
        EXPECT_EQ(find(QStringLiteral("expense-void-") + key.mid(8)) != nullptr, c.voidable);
    }
}

// Confirms without a reason, then goes back, then gives a reason. Only the last may send a
// request, and just one, even when the button is clicked again while it runs.
TEST_F(ExpensesScreenTest, AVoidNeedsAReasonAndGoesOnce)
{
    accounting.record("2024-03-15", "acc-rent", 50000, "acc-bank", "", "Landlord");
    openList();
    click(QStringLiteral("expense-void-EX-1"));
    press(QStringLiteral("ask-confirm"));
    EXPECT_EQ(voids("1"), 0) << "a blank reason sends nothing";
    click(QStringLiteral("expense-void-EX-1"));
    // Closed with "Back": French writes "Cancel" with the void's own verb.
    EXPECT_EQ(find<QPushButton>(QStringLiteral("ask-cancel"))->text(), QStringLiteral("Back"));
    press(QStringLiteral("ask-cancel"));
    EXPECT_EQ(voids("1"), 0);

    // Held so that the button can be looked at while the void is under way.
    accounting.holdWrites = true;
    click(QStringLiteral("expense-void-EX-1"));
    typeInto(QStringLiteral("ask-text"), QStringLiteral("  Entered twice "));
    press(QStringLiteral("ask-confirm"));
    ASSERT_TRUE(waitFor([&] { return voids("1") == 1; }));
    auto* button = find<QPushButton>(QStringLiteral("expense-void-EX-1"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled()) << "held while its void runs";
    // Clicked directly although it is disabled: no second dialog may open, and so no second void
    // can be sent.
    button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), nullptr);
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("expense-EX-1-subtitle")).endsWith(l.accVoided());
    }));
    EXPECT_EQ(voids("1"), 1);
    // The spaces typed around the reason are trimmed before it is sent.
    EXPECT_EQ(lastBody(QStringLiteral("expenses/exp-1/void")), (Json{{"reason", "Entered twice"}}));
    EXPECT_FALSE(find(QStringLiteral("expense-void-EX-1")));
    // Recording took 50000 from the bank's 1250000, and the void has to bring it back to the full
    // amount.
    EXPECT_EQ(catalogue.accounts[0]["balance"], 1250000) << "the void gave the bank its money back";
}

TEST_F(ExpensesScreenTest, ReadsOnPastTheFirstHundred)
{
    // Counts down, so the list starts at EX-130. The first hundred rows end at EX-31, and EX-30 to
    // EX-1 are left for the second page.
    for (int n = 130; n >= 1; --n)
        accounting.expenses.push_back(
            expense(("EX-" + std::to_string(n)).c_str(), "Payee", nullptr, "1000 Cash in till"));
    openList();
    EXPECT_EQ(queryOf(gets(QStringLiteral("expenses")).front()), (Query{{"per_page", "100"}}));
    // The page's rows past the first slice follow at later turns of the event loop.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("expense-EX-31")) != nullptr; }));
    // EX-30 would be row 101; its absence shows that the second page is read only on request.
    EXPECT_FALSE(find(QStringLiteral("expense-EX-30")));
    click(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("expense-EX-1")) != nullptr; }));
    EXPECT_EQ(queryOf(gets(QStringLiteral("expenses")).back()),
              (Query{{"per_page", "100"}, {"page", "2"}}));
    // The button is still looked up after the last page, so it is expected to exist but to be
    // hidden.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("load-more"))->isVisibleTo(&window.window()));
}

// Text, null and a list are each refused as a total, and one such row fails the whole load instead
// of being shown as 0.
TEST_F(ExpensesScreenTest, ATotalThatIsNoNumberFailsTheLoad)
{
    for (const Json& total : {Json("12.00"), Json(nullptr), Json::array()}) {
        SCOPED_TRACE(total.dump());
        accounting.expenses =
            Json::array({expense("EX-1", "Payee", nullptr, "Cash", nullptr, total)});
        auto* screen = open(new app::ExpensesScreen(providers));
        EXPECT_TRUE(loaded(screen, app::ManagerLoaderBase::Shown::problem));
    }
    // An empty list is no failure: the screen loads and says that there are no expenses.
    accounting.expenses = Json::array();
    openList();
    EXPECT_EQ(shownText(QStringLiteral("expenses-empty")), l.accNoExpenses());
}

} // namespace
} // namespace pos::test
