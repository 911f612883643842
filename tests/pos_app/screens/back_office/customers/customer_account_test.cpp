// A customer's account against the fake server: what it loads and when, the statement's period,
// the invoice rows, and the invoice, void and payment forms with what they refuse and send.
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace pos::test {
namespace {

// Opens a customer's account on the fake server and checks it from both sides: the texts and
// buttons on screen, and the requests and bodies received. The constructor fills customers with
// three people and c1's three invoices, and a test changes that data before it opens the account.
// A write loads the account again, so tests compare accountLoads before and after, or wait for a
// button to be free, before they read new figures or press again.
class CustomerAccountTest : public ModuleTest {
protected:
    CustomerAccountTest()
    {
        // Amounts are in hundredths: c1's 17000 is shown as 170.00 and equals the open 12000 plus
        // the 5000 left on the part-paid invoice. The walk-in customer has no balance key at all,
        // while a/b has one that is null.
        customers.customers = {
            {{"id", "c1"},
             {"name", "Dana Reyes"},
             {"phone", "555"},
             {"email", nullptr},
             {"balance", 17000}},
            {{"id", "walk-in"}, {"name", "Walk-in"}},
            {{"id", "a/b"}, {"name", "Slashed"}, {"balance", nullptr}},
        };
        customers.invoices = {
            invoice("i-open", "INV-1", 12000, 0, 12000, nullptr),
            invoice("i-part", "INV-2", 10000, 5000, 5000, nullptr),
            invoice("i-void", "INV-3", 3000, 0, 0, "2026-02-02T10:00:00Z"),
        };
    }
    // The money format is shared by the whole process and a test here sets it to French, so it is
    // put back for whatever runs next.
    ~CustomerAccountTest() override { core::MoneyFormat::useLocale("en"); }

    static Json invoice(const char* id, const char* number, std::int64_t total, std::int64_t paid,
                        std::int64_t balance, Json voidedAt)
    {
        // The invoices made here all belong to c1 and carry the same two dates; a test that needs
        // another date changes the returned object.
        return {{"id", id},
                {"customer_id", "c1"},
                {"number", number},
                {"invoice_date", "2026-02-01"},
                {"due_date", "2026-03-03"},
                {"total", total},
                {"paid", paid},
                {"balance", balance},
                {"voided_at", std::move(voidedAt)}};
    }
    void openAccount(const QString& id = QStringLiteral("c1"))
    {
        open(new app::CustomerScreen(providers, id));
        // The heading shows that the customer has loaded. The statement may still be on its way,
        // so tests that read it wait for it as well.
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("customer-heading")); }));
    }
    Json lastBody(const QString& path)
    {
        const auto all = requests(path);
        // With no request yet this gives a null value, so a comparison fails plainly where back()
        // on an empty list would be invalid.
        return all.isEmpty() ? Json() : all.back().jsonBody();
    }
    // Counts the reads of the customer itself; a rise after a write shows that the account has
    // been asked for again.
    qsizetype accountLoads() { return requests(QStringLiteral("customers/c1")).size(); }
};

TEST_F(CustomerAccountTest, OnlyACustomerWithABalanceLoadsInvoicesAndThisYearsStatement)
{
    // The total is compared from here, so any further request, of whatever kind, would fail the
    // test, and not just the two named below.
    const qsizetype before = server.requests().size();
    openAccount(QStringLiteral("walk-in"));
    EXPECT_EQ(server.requests().size(), before + 1) << "the customer alone";
    EXPECT_EQ(requests(QStringLiteral("customer-invoices")).size(), 0);
    EXPECT_EQ(requests(QStringLiteral("accounting/reports/customer-statement")).size(), 0);
    EXPECT_FALSE(window.find(QStringLiteral("customer-balance")));
    EXPECT_FALSE(window.find(QStringLiteral("customer-invoice")));
}

TEST_F(CustomerAccountTest, TheStatementRunsFromTheFirstOfJanuaryToTodayOnTheLocalCalendar)
{
    struct Case {
        QDate today;
        const char* from;
        const char* to;
    };
    // The second day is itself the first of January, so the period shrinks to one day with equal
    // ends and must not slip into the year before.
    const Case cases[] = {{QDate(2026, 3, 5), "2026-01-01", "2026-03-05"},
                          {QDate(2027, 1, 1), "2027-01-01", "2027-01-01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Set before the account is opened, because the statement is asked for as the screen
        // loads.
        setToday(c.today);
        // The account is opened twice in this test, so the statements are counted from here and
        // one more is expected.
        const qsizetype before =
            requests(QStringLiteral("accounting/reports/customer-statement")).size();
        openAccount();
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("report-customer-statement")); }));
        const auto statements = requests(QStringLiteral("accounting/reports/customer-statement"));
        ASSERT_EQ(statements.size(), before + 1);
        // The query is compared whole, so a parameter too many fails as well as a wrong date.
        EXPECT_EQ(queryOf(statements.back()),
                  (Query{{QStringLiteral("customer_id"), QStringLiteral("c1")},
                         {QStringLiteral("from"), QString::fromLatin1(c.from)},
                         {QStringLiteral("to"), QString::fromLatin1(c.to)}}));
        // The period stands at the end of the subtitle, isolated as a whole, with the two days
        // isolated left to right inside it.
        EXPECT_TRUE(textOf(QStringLiteral("report-subtitle"))
                        .endsWith(app::nameIsolated(l.accStatementPeriod(
                            {.from = app::ltrIsolated(QString::fromLatin1(c.from)),
                             .to = app::ltrIsolated(QString::fromLatin1(c.to))}))))
            << "the period asked for";
        EXPECT_EQ(queryOf(requests(QStringLiteral("customer-invoices")).back()),
                  (Query{{QStringLiteral("customer_id"), QStringLiteral("c1")}}));
    }
}

TEST_F(CustomerAccountTest, InvoiceRowsShowTheirFiguresByMeaningAndAVoidOnlyWhenUnpaid)
{
    openAccount();
    EXPECT_EQ(textOf(QStringLiteral("customer-contact")), app::ltrIsolated(QStringLiteral("555")));
    EXPECT_TRUE(textOf(QStringLiteral("customer-balance")).contains(u"170.00"));
    const QString line = textOf(QStringLiteral("invoice-i-open-subtitle"));
    // Gives the first place where the text occurs. For INV-1 both total and balance are 120.00, so
    // the first one found is the total's.
    const auto at = [&](const QString& part) { return line.indexOf(part); };
    EXPECT_LT(at(QStringLiteral("Total")), at(QStringLiteral("120.00")));
    EXPECT_LT(at(QStringLiteral("120.00")), at(QStringLiteral("Balance")));
    EXPECT_LT(at(QStringLiteral("Balance")), at(QStringLiteral("2026-03-03")));
    EXPECT_EQ(textOf(QStringLiteral("invoice-i-open-title")),
              app::nameIsolated(QStringLiteral("INV-1")) + QStringLiteral(" · ") +
                  app::ltrIsolated(QStringLiteral("2026-02-01")));
    // Here the figures differ: the total is 100.00, while the paid part and the balance are both
    // 50.00, so the total must come first.
    const QString partly = textOf(QStringLiteral("invoice-i-part-subtitle"));
    EXPECT_LT(partly.indexOf(QStringLiteral("100.00")), partly.indexOf(QStringLiteral("50.00")));

    struct Case {
        const char* row;
        bool voidButton;
        bool muted;
    };
    // The void button asks for an invoice with nothing paid that is not void yet. INV-2 has 5000
    // paid and INV-3 is void already, so neither has one, and the void row alone is muted.
    for (const Case& c : {Case{"invoice-i-open", true, false}, Case{"invoice-i-part", false, false},
                          Case{"invoice-i-void", false, true}}) {
        SCOPED_TRACE(c.row);
        const QString row = QString::fromLatin1(c.row);
        EXPECT_EQ(shown(row + QStringLiteral("-void")), c.voidButton);
        EXPECT_EQ(shownOne(row)->property("disabled-look").toBool(), c.muted);
    }
}

TEST_F(CustomerAccountTest, FormsRefuseWhatDoesNotReadAndSendTheRestAsTheServerTakesIt)
{
    openAccount();
    // A case with a refusedField uses refusal and leaves path and sent empty; one without it uses
    // path and sent. The language has a default, so it is given where it is not English.
    struct Case {
        const char* what;
        const char* button;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* refusedField; // none: sent
        QString refusal;
        const char* path;
        Json sent;
        const char* language = "en";
    };
    // In the two cases that are sent, " Delivery " loses its spaces, the quantity "2" stays a text
    // without decimals, and the price "7.5" becomes 750. With the French format "12,50" is read as
    // 1250. The account and the method are not typed: they are the dialog's first choices.
    const Case cases[] = {
        {"a price that does not read",
         "customer-invoice",
         {{"invoice-description", "Delivery"}, {"invoice-price", "abc"}},
         "invoice-price",
         l.amountInvalid(),
         nullptr,
         {}},
        {"an empty quantity",
         "customer-invoice",
         {{"invoice-quantity", ""}, {"invoice-price", "5"}},
         "invoice-quantity",
         l.quantityInvalid(),
         nullptr,
         {}},
        {"a quantity of 0",
         "customer-invoice",
         {{"invoice-quantity", "0"}, {"invoice-price", "5"}},
         "invoice-quantity",
         l.quantityInvalid(),
         nullptr,
         {}},
        {"four decimals",
         "customer-invoice",
         {{"invoice-quantity", "1.2345"}, {"invoice-price", "5"}},
         "invoice-quantity",
         l.quantityInvalid(),
         nullptr,
         {}},
        {"a negative amount",
         "customer-payment",
         {{"payment-amount", "-5"}},
         "payment-amount",
         l.amountInvalid(),
         nullptr,
         {}},
        {"a whole quantity goes without decimals",
         "customer-invoice",
         {{"invoice-description", " Delivery "},
          {"invoice-quantity", "2"},
          {"invoice-price", "7.5"}},
         nullptr,
         {},
         "customer-invoices",
         {{"customer_id", "c1"},
          {"invoice_date", "2026-03-05"},
          {"lines", {{{"description", "Delivery"}, {"quantity", "2"}, {"unit_price", 750}}}}}},
        {"a French amount",
         "customer-payment",
         {{"payment-amount", "12,50"}},
         nullptr,
         {},
         "customer-receipts",
         {{"customer_id", "c1"}, {"amount", 1250}, {"account_id", "acc-cash"}, {"method", "cash"}},
         "fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Amounts typed below are read in this format, so it is set before the dialog opens.
        core::MoneyFormat::useLocale(c.language);
        const qsizetype posts = server.requests().size();
        // After a case that was sent, the account loads again and its buttons are held meanwhile.
        ASSERT_TRUE(waitFor([&] { return enabled(QString::fromLatin1(c.button)); }));
        click(QString::fromLatin1(c.button));
        ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        for (const auto& [field, text] : c.typed)
            fill(QString::fromLatin1(field), QString::fromUtf8(text));
        const QString save = QString::fromLatin1(c.button) == QLatin1String("customer-invoice")
            ? QStringLiteral("invoice-save")
            : QStringLiteral("payment-save");
        press(save);
        if (c.refusedField) {
            EXPECT_EQ(fieldError(QString::fromLatin1(c.refusedField)), c.refusal);
            ASSERT_TRUE(topDialog()) << "the dialog stays open";
            // The part before the first dash names the form, so "invoice-save" leads to
            // "invoice-cancel". The dialog has to go, or the next case would type into this one.
            press(save.section(u'-', 0, 0) + QStringLiteral("-cancel"));
            continue;
        }
        const QString path = QString::fromLatin1(c.path);
        // More than zero is enough because a path occurs once among the sent cases. A second case
        // for the same path would need to compare with the count before it.
        ASSERT_TRUE(waitFor([&] { return count("POST", path) > 0 && !topDialog(); }));
        EXPECT_EQ(lastBody(path), c.sent);
        EXPECT_GT(server.requests().size(), posts);
    }
    // One of each over the whole table: the refused cases sent nothing.
    EXPECT_EQ(count("POST", QStringLiteral("customer-invoices")), 1);
    EXPECT_EQ(count("POST", QStringLiteral("customer-receipts")), 1);
}

TEST_F(CustomerAccountTest, ThePaymentDialogOffersActiveMoneyAccountsAndTheMethodsInOrder)
{
    openAccount();
    click(QStringLiteral("customer-payment"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    auto* accounts = inDialog<QComboBox>(QStringLiteral("payment-account"));
    auto* methods = inDialog<QComboBox>(QStringLiteral("payment-method"));
    ASSERT_TRUE(accounts && methods);
    QStringList names, shownMethods, sentMethods;
    for (int i = 0; i < accounts->count(); ++i)
        names << accounts->itemText(i);
    // The text is what the person reads and the item's data is what goes to the server, so the two
    // are collected apart.
    for (int i = 0; i < methods->count(); ++i) {
        shownMethods << methods->itemText(i);
        sentMethods << methods->itemData(i).toString();
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Cash in till"), QStringLiteral("Current account")}));
    EXPECT_EQ(shownMethods,
              (QStringList{l.methodCash(), l.methodBank(), l.methodCard(), l.methodMobileMoney()}))
        << "each in the app's language";
    // The word for the server must not follow the app's language.
    EXPECT_EQ(sentMethods.last(), QStringLiteral("mobile_money"));
    EXPECT_EQ(methods->currentIndex(), 0);
    press(QStringLiteral("payment-cancel"));

    // Leaves just two accounts that the dialog did not offer above. The screen stays open, so the
    // next dialog must go by the changed list.
    catalogue.accounts = Json::array({catalogue.accounts[2], catalogue.accounts[3]});
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("customer-payment")); }));
    click(QStringLiteral("customer-payment"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    EXPECT_EQ(inDialog<QComboBox>(QStringLiteral("payment-account"))->count(), 0);
    EXPECT_FALSE(inDialog(QStringLiteral("payment-save"))->isEnabled())
        << "no account to pay into: nothing to save";
    press(QStringLiteral("payment-cancel"));
    EXPECT_EQ(count("POST", QStringLiteral("customer-receipts")), 0);
}

TEST_F(CustomerAccountTest, AVoidIsSentOnceWithItsReasonAndARecordedPaymentLowersTheBalance)
{
    openAccount();
    click(QStringLiteral("invoice-i-open-void"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("ask-confirm")); // an empty reason is no answer
    EXPECT_EQ(count("POST", QStringLiteral("customer-invoices/i-open/void")), 0);
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("invoice-i-open-void")); }));
    click(QStringLiteral("invoice-i-open-void"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("ask-cancel"));
    EXPECT_EQ(count("POST", QStringLiteral("customer-invoices/i-open/void")), 0);

    // The answer is held back, so the void stays in flight while the button is pressed again
    // below. It takes the place of the server's own handling, so the invoice is not voided and the
    // balance remains 170.00.
    server.fault(FakeAnswer::json(500, {{"message", "Try later."}}).held(),
                 QStringLiteral("customer-invoices/i-open/void"), 1);
    click(QStringLiteral("invoice-i-open-void"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("ask-text")) != nullptr; }));
    // The spaces around the reason are there to be cut: the body checked below holds "Raised
    // twice".
    typeInto(QStringLiteral("ask-text"), QStringLiteral("  Raised twice "));
    press(QStringLiteral("ask-confirm"));
    ASSERT_TRUE(waitFor(
        [&] { return count("POST", QStringLiteral("customer-invoices/i-open/void")) == 1; }));
    auto* button = shownOne<QAbstractButton>(QStringLiteral("invoice-i-open-void"));
    // click() does nothing on a disabled button, so two presses here must open no dialog.
    button->click();
    button->click();
    // Lets a dialog that a press had queued appear, or the check after it would pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(topDialog()) << "the button is held while its void runs";
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    // Counted again after the answer: neither the extra presses nor the failure sent a second
    // void.
    EXPECT_EQ(count("POST", QStringLiteral("customer-invoices/i-open/void")), 1);
    EXPECT_EQ(lastBody(QStringLiteral("customer-invoices/i-open/void")),
              Json({{"reason", "Raised twice"}}));

    EXPECT_EQ(snack(), l.managerMaybeRecorded()) << "a failure after sending may have been kept";
    // The account is held until it has loaded again.
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("customer-payment")); }));
    // Taken once the reload after the void is over, so a rise beyond it belongs to the payment.
    const qsizetype loads = accountLoads();
    click(QStringLiteral("customer-payment"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    typeInto(QStringLiteral("payment-amount"), QStringLiteral("20"));
    press(QStringLiteral("payment-save"));
    // 17000 less the 2000 paid is 15000, shown as 150.00. The new load is asked for as well, so
    // the figure comes from the server and not from a sum made on screen.
    ASSERT_TRUE(waitFor([&] {
        return accountLoads() > loads &&
            textOf(QStringLiteral("customer-balance")).contains(u"150.00");
    }));
}

TEST_F(CustomerAccountTest, TheStatementRunsByDateWithNumberedInvoicesAndReceiptsFallingDueOnTerms)
{
    // The server's day dates the invoices and receipts written below: 5 March plus 14 days of
    // terms gives the due date of 19 March checked at the end.
    customers.today = [] { return std::string("2026-03-05"); };
    (*customers.customer("c1"))["payment_terms_days"] = 14;
    // A receipt dated before all the invoices, so the statement must start below zero. Its number
    // also fixes the next one, RCT-1002.
    customers.receipts = {{{"id", "r-old"},
                           {"number", "RCT-1001"},
                           {"customer_id", "c1"},
                           {"amount", 1000},
                           {"method", "bank"},
                           {"date", "2026-01-15"}}};
    openAccount();
    // Makes one write through its dialog and returns when the account has loaded again with its
    // statement. Without that wait the next write could meet held buttons. An ASSERT in here
    // leaves the lambda and not the test.
    const auto write = [&](const char* button, const char* field, const char* amount) {
        ASSERT_TRUE(waitFor([&] { return enabled(QString::fromLatin1(button)); }));
        const qsizetype loads = accountLoads();
        click(QString::fromLatin1(button));
        ASSERT_TRUE(waitFor([&] { return inDialog(QString::fromLatin1(field)) != nullptr; }));
        fill(QString::fromLatin1(field), QString::fromLatin1(amount));
        // "invoice-price" gives "invoice", and so the button invoice-save.
        const QString form = QString::fromLatin1(field).section(u'-', 0, 0);
        press(form + QStringLiteral("-save"));
        ASSERT_TRUE(waitFor([&] {
            return accountLoads() > loads && shown(QStringLiteral("report-customer-statement"));
        }));
    };
    // The payment is made between the two invoices on purpose: the statement must still put both
    // invoices of that day before the receipt.
    write("customer-invoice", "invoice-price", "40");
    write("customer-payment", "payment-amount", "25");
    write("customer-invoice", "invoice-price", "10");
    // Rows count from 0, so this is the sixth and last line; the column is read once it is there.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("report-cell-5-reference")); }));

    const auto column = [&](const char* key) {
        QStringList cells;
        // Reads down the column until a row has no such cell. The direction marks around a value,
        // U+2066 to U+2069, are removed so that plain texts can be compared.
        for (int row = 0; shown(QStringLiteral("report-cell-%1-").arg(row) + QLatin1String(key));
             ++row)
            cells << textOf(QStringLiteral("report-cell-%1-").arg(row) + QLatin1String(key))
                         .remove(QRegularExpression(QStringLiteral("[\x{2066}-\x{2069}]")));
        return cells;
    };
    // The void INV-3 is not listed but its number stays taken, so the new invoices are INV-4 and
    // INV-5.
    EXPECT_EQ(
        column("reference"),
        (QStringList{QStringLiteral("RCT-1001"), QStringLiteral("INV-1"), QStringLiteral("INV-2"),
                     QStringLiteral("INV-4"), QStringLiteral("INV-5"), QStringLiteral("RCT-1002")}))
        << "by date, the invoices of a day before its receipts; numbers follow without a gap";
    // The running balance: 0 - 10 = -10, + 120 = 110, + 100 = 210, + 40 = 250, + 10 = 260, - 25 =
    // 235. INV-2 counts with its full total, whatever is already paid on it.
    EXPECT_EQ(column("balance"),
              (QStringList{QStringLiteral("-10.00"), QStringLiteral("110.00"),
                           QStringLiteral("210.00"), QStringLiteral("250.00"),
                           QStringLiteral("260.00"), QStringLiteral("235.00")}));
    for (const Json& invoice : customers.invoices)
        if (invoice["number"] == "INV-4" || invoice["number"] == "INV-5")
            EXPECT_EQ(invoice["due_date"], "2026-03-19") << "the customer's 14 days of terms";
}

app::Report statementOf(const Json& data)
{
    return app::Report::fromJson(data);
}

TEST(CustomerStatementTest, TitleSubtitleAndTheStatementsOwnHeadingsAreInTheAppsLanguage)
{
    // Three entries are odd on purpose: a column whose key is the number 7, a column that is a
    // bare text, and a figure without a key. The first keeps its label, the second is left out,
    // and the third keeps its label too.
    const app::Report statement = statementOf(
        {{"key", "customer-statement"},
         {"title", "Customer statement"},
         {"columns",
          {{{"key", "date"}, {"label", "Date"}},
           {{"key", "reference"}, {"label", "Reference"}},
           {{"key", "debit"}, {"label", "Debit"}},
           {{"key", "credit"}, {"label", "Credit"}},
           {{"key", "balance"}, {"label", "Balance"}},
           {{"key", "note"}, {"label", "Note"}},
           {{"key", 7}, {"label", "Odd"}},
           "not a column"}},
         {"summary", {{{"key", "balance"}, {"label", "Balance"}}, {{"label", "Opening"}}}}});
    const app::StatementPeriod period{QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31")};
    // In English a translated heading may look just like the server's own; the Arabic round is
    // what shows that the headings are replaced.
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const auto l = app::lookupAppLocalizations(QLocale(QString::fromLatin1(language)));
        const app::Report shown =
            app::statementInLanguage(statement, l, QStringLiteral("Amina"), period);
        EXPECT_EQ(shown.title, l.accReportCustomerStatement());
        QStringList headings;
        for (const app::ReportColumn& column : shown.columns)
            headings << column.label;
        // Eight columns were sent and seven are expected, the bare text being dropped.
        EXPECT_EQ(headings,
                  (QStringList{l.accDate(), l.accReference(), l.accDebit(), l.accCredit(),
                               l.accBalance(), QStringLiteral("Note"), QStringLiteral("Odd")}))
            << "a column of its own keeps the server's heading";
        ASSERT_EQ(shown.summary.size(), 2u);
        EXPECT_EQ(shown.summary[0].label, l.accBalance());
        EXPECT_EQ(shown.summary[1].label, QStringLiteral("Opening"))
            << "a figure without a key keeps its label";
    }
    // Guards the loop above: were the Arabic word the same as the English one, a heading left
    // untranslated would pass.
    EXPECT_NE(app::lookupAppLocalizations(QLocale(QStringLiteral("ar"))).accDebit(),
              QStringLiteral("Debit"));
    // The period in words, each day in its own direction: the first day stands first in the
    // sentence's order in either direction, where the server's bare "from – to" took the order
    // of the name beside it.
    const struct {
        const char* language;
        QString subtitle;
    } subtitles[] = {
        {"ar",
         QStringLiteral("\u2068Amina\u2069 · \u2068من \u20662026-01-01\u2069 إلى "
                        "\u20662026-03-31\u2069\u2069")},
        {"en",
         QStringLiteral("\u2068Amina\u2069 · \u2068from \u20662026-01-01\u2069 to "
                        "\u20662026-03-31\u2069\u2069")},
    };
    // In the expected texts U+2068 opens an isolate that takes its direction from its content,
    // U+2066 one that runs left to right, and U+2069 closes the latest. The two closing marks at
    // the end belong to the second day and to the period around it.
    for (const auto& c : subtitles)
        EXPECT_EQ(app::statementInLanguage(
                      statement,
                      app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language))),
                      QStringLiteral("Amina"), period)
                      .subtitle,
                  c.subtitle)
            << c.language;
}

TEST(CustomerStatementTest, OnlyAFirstRowThatCarriesABalanceAloneIsNamedTheOpeningBalance)
{
    // Arabic, so the name given to the opening row cannot be mistaken for a text the server sent.
    const auto l = app::lookupAppLocalizations(QLocale(QStringLiteral("ar")));
    const QString opening = l.accOpeningBalance();
    const auto row = [](Json cells) { return Json{{"cells", std::move(cells)}}; };
    // The pattern to be recognised: a balance, no reference, and neither debit nor credit. The
    // other rows break it in one way each.
    const Json carried = row({{"date", "2026-01-01"}, {"reference", nullptr}, {"balance", 7500}});
    // An ordinary line after it: 7500 carried in plus a debit of 100 gives 7600.
    const Json line = row({{"reference", "INV-1"}, {"debit", 100}, {"balance", 7600}});
    struct Case {
        const char* what;
        Json rows;
        // An empty QString means the row gets no name. It also covers the case without rows, where
        // cell(0, ...) is still asked and must give an empty text.
        QString firstReference; // what the first row's reference is afterwards
    } const cases[] = {
        {"a balance carried in", Json::array({carried, line}), opening},
        {"an empty reference", Json::array({row({{"reference", ""}, {"balance", 1}})}), opening},
        {"a document", Json::array({row({{"reference", "RCT-1"}, {"balance", 1}})}),
         QStringLiteral("RCT-1")},
        {"an amount", Json::array({row({{"credit", 500}, {"balance", 1}})}), QString()},
        {"no balance", Json::array({row({{"date", "2026-01-01"}, {"balance", nullptr}})}),
         QString()},
        {"a balance alone further down", Json::array({line, carried}), QStringLiteral("INV-1")},
        {"no rows", Json::array(), QString()},
    };
    const Json columns = Json::parse(R"([{"key": "date"}, {"key": "reference"},
        {"key": "debit", "type": "money"}, {"key": "credit", "type": "money"},
        {"key": "balance", "type": "money"}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::Report sent =
            statementOf({{"key", "customer-statement"}, {"columns", columns}, {"rows", c.rows}});
        // The report as sent stays unchanged beside the one shown, so the two can be compared cell
        // by cell below.
        const app::Report shown =
            app::statementInLanguage(sent, l, QStringLiteral("Amina"),
                                     {QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31")});
        EXPECT_EQ(shown.cell(0, "reference").text, c.firstReference);
        // The loop reads both reports by the same index, so they must have equally many rows
        // first.
        ASSERT_EQ(shown.rows.size(), sent.rows.size());
        for (std::size_t i = 1; i < shown.rows.size(); ++i)
            for (const char* key : {"date", "reference", "debit", "credit", "balance"})
                EXPECT_EQ(shown.cell(i, key).text, sent.cell(i, key).text)
                    << "only the first row may be named";
    }
}

TEST_F(CustomerAccountTest, WhatWasOwedBeforeTheYearOpensTheStatementUnderItsName)
{
    Json old = invoice("i-old", "INV-0", 7500, 0, 7500, nullptr);
    // Far enough back to lie before the first of January of whatever day the fixture takes as
    // today.
    old["invoice_date"] = "2000-12-01";
    customers.invoices.push_back(old);
    openAccount();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("report-cell-0-reference")); }));
    EXPECT_EQ(textOf(QStringLiteral("report-cell-0-reference")), QStringLiteral("Opening balance"));
    // The 7500 still owed on the old invoice is carried in as 75.00; the invoice itself is not
    // listed in the first row.
    EXPECT_TRUE(textOf(QStringLiteral("report-cell-0-balance")).contains(u"75.00"));
}

TEST_F(CustomerAccountTest, IdsWithASlashTravelAsOnePathSegment)
{
    openAccount(QStringLiteral("a/b"));
    // The slash must go out as %2F. Sent bare, "customers/a/b" would be two segments and name
    // another path.
    EXPECT_EQ(requests(QStringLiteral("customers/a%2Fb")).size(), 1);
}

} // namespace
} // namespace pos::test
