// The new expense's form against the fake server over loopback: the bodies it sends, what it
// refuses before sending, and which accounts it offers.
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"

#include <QComboBox>

namespace pos::test {
namespace {

// Drives the expense form through its widgets and reads back the bodies the fake server recorded.
// The constructor sets the date and seeds extra accounts before a form exists; openForm then
// pushes a form and keeps its pending result, and the helpers fill fields found by object name. A
// test clicks save and checks either the result and the last body, or that no POST went out.
// Changes to the catalogue must come before openForm, because the form takes its accounts while it
// loads.
class RecordExpenseTest : public AccountingTest {
protected:
    RecordExpenseTest()
    {
        // No test types a date, so the "2024-03-15" in the expected bodies comes from this day.
        today(QDate(2024, 3, 15));
        // The van and the input tax are assets that may still be charged with an expense; the last
        // test expects both in the expense box.
        catalogue.accounts.push_back(
            LedgerTest::account("acc-van", "1500", "Van", "asset", "fixed_asset", 0));
        catalogue.accounts.push_back(
            LedgerTest::account("acc-vat-in", "1300", "Input tax", "asset", "tax", 0));
        // Of the right type but inactive, so only the is_active flag keeps it out of the expense
        // box.
        Json old = LedgerTest::account("acc-old", "6900", "Old costs", "expense", "expense", 0);
        old["is_active"] = false;
        catalogue.accounts.push_back(old);
        // A liability, which neither the expense box nor the paying box should offer.
        catalogue.accounts.push_back({{"id", "acc-payables"},
                                      {"code", "2000"},
                                      {"name", "Suppliers"},
                                      {"type", "liability"},
                                      {"subtype", "current_liability"},
                                      {"system_key", "payables"},
                                      {"is_active", true},
                                      {"balance", 0}});
    }
    // The form pushed for its result over a first page, as the list pushes it.
    void openForm()
    {
        open(new QWidget);
        // Each call replaces the result, so a test that opens several forms watches only the
        // latest one.
        result = started(
            app::pushForResult<bool>(stack->top(), new app::RecordExpenseScreen(providers)));
        // A failed assertion here returns from this helper only; the calling test runs on.
        ASSERT_TRUE(loaded(stack->top()));
    }
    void choose(const QString& box, const QString& id)
    {
        auto* found = find<QComboBox>(box);
        ASSERT_TRUE(found) << box.toStdString();
        // findData gives -1 for an id the box does not offer, and index -1 clears the choice, so a
        // wrong id shows up later as a missing account rather than here.
        found->setCurrentIndex(found->findData(id));
    }
    // Selects by position where there is no id to look up: -1 for no choice, 0 for the row without
    // a tax.
    void chooseIndex(const QString& box, int index)
    {
        find<QComboBox>(box)->setCurrentIndex(index);
    }
    // Clears first so the text replaces what was there, then sends it key by key as a user would,
    // so a validator on the field has its say. An empty text leaves the field empty.
    void type(const QString& field, const QString& text)
    {
        auto* edit = find<QLineEdit>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Lists the ids in the order shown. A box that is not found gives an empty list, just as a box
    // without rows does.
    std::vector<QString> offered(const QString& box)
    {
        std::vector<QString> ids;
        auto* found = find<QComboBox>(box);
        for (int i = 0; found && i < found->count(); ++i)
            ids.push_back(found->itemData(i).toString());
        return ids;
    }
    qsizetype posts() const { return requests("POST", QStringLiteral("expenses")); }

    // Null until openForm runs. A test reads done to learn whether the form has closed with an
    // answer, and value for that answer.
    std::shared_ptr<Pending<std::optional<bool>>> result;
};

TEST_F(RecordExpenseTest, SendsEveryKeyInOrderWithNoneAsNull)
{
    struct Case {
        const char* name;
        // Runs once the case's form is open; the widgets it looks up do not exist when the table
        // is built.
        std::function<void()> fill;
        Json body;
    };
    // The least a form needs to be sent: an account and an amount. The typed 12.50 is expected in
    // the body as the whole number 1250.
    const auto base = [this] {
        choose(QStringLiteral("expense-account"), QStringLiteral("acc-rent"));
        type(QStringLiteral("expense-amount"), QStringLiteral("12.50"));
    };
    // The parameters are Json so that a case can pass either an id or nullptr, which becomes a
    // JSON null instead of a missing key.
    const auto body = [](Json tax, bool inclusive, Json paidFrom, Json supplier, Json payee,
                         Json reference) {
        return Json{{"expense_date", "2024-03-15"},
                    {"account_id", "acc-rent"},
                    {"amount", 1250},
                    {"tax_id", std::move(tax)},
                    {"tax_inclusive", inclusive},
                    {"paid_from_account_id", std::move(paidFrom)},
                    {"supplier_id", std::move(supplier)},
                    {"payee", std::move(payee)},
                    {"reference", std::move(reference)}};
    };
    const Case cases[] = {
        {"the first paying account, blanks as null",
         [&] {
             base();
             // Blanks alone count as nothing typed, so both fields must go as null and not as
             // spaces.
             type(QStringLiteral("expense-payee"), QStringLiteral("   "));
             type(QStringLiteral("expense-reference"), QStringLiteral(" "));
         },
         body(nullptr, true, "acc-bank", nullptr, nullptr, nullptr)},
        {"owed to a supplier: no paying account, whichever was chosen",
         [&] {
             base();
             // Cash is chosen before the expense is marked as owed, which proves that the switch
             // overrides a choice already made. The payee also loses its outer blanks.
             choose(QStringLiteral("expense-paid-from"), QStringLiteral("acc-cash"));
             click(QStringLiteral("expense-owed"));
             choose(QStringLiteral("expense-supplier"), QStringLiteral("sup-1"));
             type(QStringLiteral("expense-payee"), QStringLiteral(" Landlord "));
             type(QStringLiteral("expense-reference"), QStringLiteral("INV-7"));
         },
         body(nullptr, true, nullptr, "sup-1", "Landlord", "INV-7")},
        {"owed off again: the chosen account is back",
         [&] {
             base();
             // Cash is not the default, so finding acc-cash in the body shows that the choice
             // outlived both clicks; a reset box would send acc-bank.
             choose(QStringLiteral("expense-paid-from"), QStringLiteral("acc-cash"));
             click(QStringLiteral("expense-owed"));
             click(QStringLiteral("expense-owed"));
         },
         body(nullptr, true, "acc-cash", nullptr, nullptr, nullptr)},
        {"a tax, its switch off, then no tax: the switch's value still goes",
         [&] {
             base();
             choose(QStringLiteral("expense-tax"), QStringLiteral("vat"));
             // The switch starts on, so one click turns it off. Going back to row 0 then hides it,
             // yet the body must still carry false.
             click(QStringLiteral("expense-tax-included"));
             chooseIndex(QStringLiteral("expense-tax"), 0);
             EXPECT_FALSE(
                 find(QStringLiteral("expense-tax-included"))->isVisibleTo(&window.window()));
         },
         body(nullptr, false, "acc-bank", nullptr, nullptr, nullptr)},
        {"with a tax",
         [&] {
             base();
             choose(QStringLiteral("expense-tax"), QStringLiteral("vat"));
         },
         body("vat", true, "acc-bank", nullptr, nullptr, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openForm();
        c.fill();
        click(QStringLiteral("expense-save"));
        // The answer comes over loopback, so the event loop has to run until the form delivers its
        // result.
        ASSERT_TRUE(waitFor([&] { return result->done; }));
        EXPECT_EQ(result->value, std::optional<bool>(true));
        // Comparing the dumped text is stricter than comparing values: key order counts, a missing
        // key differs from a null one, and 1250 differs from 1250.0.
        EXPECT_EQ(lastBody(QStringLiteral("expenses")).dump(), c.body.dump());
    }
}

TEST_F(RecordExpenseTest, WithoutAMoneyAccountNothingIsPaidFrom)
{
    // Accounts of subtype cash or bank are the ones that can pay. With all of them inactive the
    // paying box is empty, and the expense must still go out, with a null paying account.
    for (Json& account : catalogue.accounts)
        if (account["subtype"] == "cash" || account["subtype"] == "bank")
            account["is_active"] = false;
    openForm();
    EXPECT_TRUE(offered(QStringLiteral("expense-paid-from")).empty());
    choose(QStringLiteral("expense-account"), QStringLiteral("acc-rent"));
    type(QStringLiteral("expense-amount"), QStringLiteral("3"));
    click(QStringLiteral("expense-save"));
    ASSERT_TRUE(waitFor([&] { return posts() == 1; }));
    EXPECT_TRUE(lastBody(QStringLiteral("expenses"))["paid_from_account_id"].is_null());
}

TEST_F(RecordExpenseTest, AnAmountThatDoesNotReadOrNoAccountSendsNothing)
{
    // One form serves all the cases, since a refusal must leave it open.
    openForm();
    struct Case {
        const char* amount;
        bool account;
    };
    // Zero, a negative, letters, three decimals and an empty field each fail with a valid account;
    // the last case has a good amount and no account.
    for (const Case c : {Case{"0", true}, Case{"-5", true}, Case{"abc", true}, Case{"1.234", true},
                         Case{"", true}, Case{"12.50", false}}) {
        SCOPED_TRACE(c.amount);
        // Clears the account left by the case before; without this the last case would still hold
        // acc-rent and be sent.
        chooseIndex(QStringLiteral("expense-account"), -1);
        if (c.account)
            choose(QStringLiteral("expense-account"), QStringLiteral("acc-rent"));
        type(QStringLiteral("expense-amount"), QLatin1String(c.amount));
        click(QStringLiteral("expense-save"));
        // Read straight after the click with no wait, so the form has to refuse before it returns
        // to the event loop.
        EXPECT_EQ(snack(), l.accFillExpense());
        EXPECT_EQ(posts(), 0);
        // Takes the message away so that the next case cannot pass on this one's.
        app::SnackBar::of(&window.window())->dismiss();
    }
    EXPECT_FALSE(result->done) << "the form stays with what was typed";
}

TEST_F(RecordExpenseTest, ARefusalKeepsTheFormAndShowsTheFirstFieldMessage)
{
    openForm();
    choose(QStringLiteral("expense-account"), QStringLiteral("acc-rent"));
    type(QStringLiteral("expense-amount"), QStringLiteral("12.50"));
    // Answers one request to expenses with a 422 that faults two fields.
    server.fault(
        FakeAnswer::json(
            422,
            {{"message", "Invalid."},
             {"errors", {{"amount", {"Too much for the till."}}, {"account_id", {"Closed."}}}}}),
        QStringLiteral("expenses"), 1);
    click(QStringLiteral("expense-save"));
    // The amount's message is listed first and must win over "Closed.", although account_id comes
    // first in the alphabet, and over the general "Invalid.".
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Too much for the till."); }));
    EXPECT_FALSE(result->done);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("expense-amount"))->text(), QStringLiteral("12.50"));
    // The button has to be usable again, or the user could not correct the amount and retry.
    EXPECT_TRUE(find(QStringLiteral("expense-save"))->isEnabled());
}

TEST_F(RecordExpenseTest, OffersActiveExpenseAccountsAndSomeAssets)
{
    openForm();
    // Lets pending events run before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(find(QStringLiteral("expense-date"))->hasFocus()) << "the first field";
    // Stock and rent come from the shared fixture. The bank and cash accounts are missing here
    // because they pay for expenses, and acc-old because it is inactive.
    EXPECT_EQ(offered(QStringLiteral("expense-account")),
              (std::vector<QString>{"acc-stock", "acc-rent", "acc-van", "acc-vat-in"}));
    // Nothing is chosen for the user here, while the paying account below starts on the first one
    // offered.
    EXPECT_EQ(find<QComboBox>(QStringLiteral("expense-account"))->currentIndex(), -1);
    EXPECT_EQ(offered(QStringLiteral("expense-paid-from")),
              (std::vector<QString>{"acc-bank", "acc-cash"}));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("expense-paid-from"))->currentText(),
              QStringLiteral("Current account"));
}

} // namespace
} // namespace pos::test
