// A supplier's account against the fake server: the heading, what is owed, the statement read
// newest first with its signs, and paying what is owed or a part of it.
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"
#include "tests/support/environment_override.h"

namespace pos::test {
namespace {

// Puts the supplier's page on the fake server and checks what a user reads and sends there. A test
// seeds a ledger through `purchasing`, or replaces the server's answer, before it opens the page,
// because the page reads the statement as it loads. Paying goes from `openAccount` to
// `openPayment` to a press on the form's save, and the result is read from the recorded payments,
// the ledger or the number of statement loads. Amounts are whole hundredths in the ledger and in
// what is sent: 2500 is typed and shown as 25.00.
class SupplierAccountTest : public PurchasingTest {
protected:
    // The money format is a static setting that outlives the test, and one test switches it to
    // French. Restoring it here also covers a test that an ASSERT ends early.
    ~SupplierAccountTest() override { core::MoneyFormat::useLocale("en"); }

    // Returns once the edit button is shown, which stands for a loaded account. An ASSERT that
    // fails in here leaves this helper but not the calling test.
    void openAccount(const char* id = "sup-1")
    {
        open(new app::SupplierScreen(providers, QString::fromLatin1(id)));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-edit")); }));
    }
    // Needs an open account with something owed, since the Pay button is absent otherwise.
    void openPayment()
    {
        click(QStringLiteral("supplier-pay"));
        ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-amount")) != nullptr; }));
    }
    QString amountShown() { return inDialog<QLineEdit>(QStringLiteral("form-amount"))->text(); }
    // Counts the statement requests so far. Take the number before pressing save, then wait for it
    // to grow: that is how a reload is noticed.
    qsizetype statementLoads() { return count("GET", QStringLiteral("suppliers/sup-1/statement")); }
};

TEST_F(SupplierAccountTest, TheAccountShowsTheSupplierWhatIsOwedAndTheEntriesNewestFirst)
{
    // Entries are added oldest first, with what raises the debt before what lowers it. The balance
    // runs 10.00, 5.00, 10.00, 8.00, and the page must list them the other way round.
    purchasing.addEntry("sup-1", "bill", 1000, 0, QDate(2026, 2, 1));
    purchasing.addEntry("sup-1", "payment", 0, 500, QDate(2026, 2, 10));
    purchasing.addEntry("sup-1", "bill", 500, 0, QDate(2026, 3, 1));
    purchasing.addEntry("sup-1", "return", 0, 200, QDate(2026, 3, 5));
    openAccount();
    EXPECT_EQ(textOf(QStringLiteral("supplier-heading")), QStringLiteral("Acme Health"));
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-contact"))), QStringLiteral("Amira · 555 0142"))
        << "no e-mail: one separator";
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-owed"))), QStringLiteral("Owed: 8.00"));
    struct Row {
        const char* key;
        const char* kind;
        QString figures;
        const char* date;
    };
    // Figures are the signed amount, an arrow and the balance after that entry: the return takes
    // 2.00 off 10.00 and leaves 8.00. The minus is U+2212, not a hyphen.
    const Row rows[] = {
        {"entry-1", "Return", QStringLiteral("\u22122.00 \u2192 8.00"), "2026-03-05"},
        {"entry-2", "Bill", QStringLiteral("+5.00 \u2192 10.00"), "2026-03-01"},
        {"entry-3", "Payment", QStringLiteral("\u22125.00 \u2192 5.00"), "2026-02-10"},
        {"entry-4", "Bill", QStringLiteral("+10.00 \u2192 10.00"), "2026-02-01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const QString key = QString::fromLatin1(row.key);
        EXPECT_EQ(textOf(key + QStringLiteral("-subtitle")), QString::fromLatin1(row.kind));
        EXPECT_TRUE(
            plain(textOf(key + QStringLiteral("-title"))).endsWith(QString::fromLatin1(row.date)));
        EXPECT_EQ(plain(textOf(key + QStringLiteral("-trailing"))), row.figures);
    }
}

TEST_F(SupplierAccountTest, EachEntryIsNamedByItsKindOneNotKnownNeutrallyAndNoEntriesShowNoRows)
{
    // Newest first: the last entry sent is the first row.
    const Json types[] = {"bill", "payment", "return", "credit_note", nullptr, 42};
    Json entries = Json::array();
    for (const Json& type : types) {
        // The amount is on the credit side in all six, the bill included, so the expected plus on
        // the bill shows that the sign follows the kind and not the side.
        Json entry{{"number", "X"}, {"credit", 300}, {"balance", -300}};
        if (!type.is_null())
            entry["type"] = type;
        // Inserting at the front sends the list reversed, so "bill", first in `types`, is sent
        // last and becomes entry-1.
        entries.insert(entries.begin(), entry);
    }
    server.on("GET", QStringLiteral("suppliers/*"), [&entries](const RecordedRequest&) {
        return data(200,
                    {{"supplier", {{"id", "sup-1"}, {"name", "Acme"}}},
                     {"closing_balance", nullptr},
                     {"entries", entries}});
    });
    openAccount();
    struct Row {
        const char* key;
        QString kind;
        const char* sign;
    } const rows[] = {
        {"entry-1", l.purBill(), "+"},        {"entry-2", l.purPayment(), "\u2212"},
        {"entry-3", l.purReturn(), "\u2212"}, {"entry-4", l.purEntry(), "\u2212"},
        {"entry-5", l.purEntry(), "\u2212"},  {"entry-6", l.purEntry(), "\u2212"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const QString key = QString::fromLatin1(row.key);
        EXPECT_EQ(textOf(key + QStringLiteral("-subtitle")), row.kind);
        EXPECT_EQ(plain(textOf(key + QStringLiteral("-trailing"))),
                  QString::fromUtf8(row.sign) + QStringLiteral("3.00 \u2192 -3.00"));
    }
    // A null closing balance reads as nothing owed, whatever the entries' own balances say.
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-owed"))), QStringLiteral("Owed: 0.00"));

    // Now the answer has neither a balance nor entries. The page must still open, with the
    // statement's heading and no rows under it.
    server.on("GET", QStringLiteral("suppliers/*"), [](const RecordedRequest&) {
        return data(200, {{"supplier", {{"id", "sup-1"}, {"name", "Acme"}}}});
    });
    openAccount();
    EXPECT_TRUE(shown(QStringLiteral("supplier-statement-heading")));
    EXPECT_FALSE(shown(QStringLiteral("entry-1")));
}

TEST_F(SupplierAccountTest, AStatementThatDoesNotReadFailsIntoTheProblemPanel)
{
    // One fault per answer: a supplier that is text, a balance that is text, entries that are no
    // list, an entry with nothing but its type, and an entry that is a number.
    const Json answers[] = {
        {{"data", {{"supplier", "Acme"}}}},
        {{"data", {{"supplier", {{"id", "sup-1"}}}, {"closing_balance", "12.00"}}}},
        {{"data", {{"supplier", {{"id", "sup-1"}}}, {"entries", "none"}}}},
        {{"data", {{"supplier", {{"id", "sup-1"}}}, {"entries", {{{"type", "bill"}}}}}}},
        {{"data", {{"supplier", {{"id", "sup-1"}}}, {"entries", {42}}}}},
    };
    for (const Json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        server.on("GET", QStringLiteral("suppliers/*"),
                  [answer](const RecordedRequest&) { return FakeAnswer::json(200, answer); });
        // Opened without `openAccount`, which would wait for the edit button of an account that
        // loaded.
        open(new app::SupplierScreen(providers, QStringLiteral("sup-1")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("manager-problem")); }));
        EXPECT_FALSE(shown(QStringLiteral("supplier-pay")));
    }
}

// Pay is offered only while something is owed; nothing owed and a credit after a return leave
// nothing to pay.
TEST_F(SupplierAccountTest, PayIsOfferedOnlyWhenSomethingIsOwedAndStartsWithWhatIs)
{
    struct Case {
        const char* locale;
        std::int64_t owed;
        const char* shown; // none: no Pay
    };
    // One hundredth is the smallest debt that brings Pay. The French case checks that the amount
    // is prefilled with a comma.
    const Case cases[] = {{"en", 2500, "25.00"},
                          {"en", 0, nullptr},
                          {"en", -300, nullptr},
                          {"en", 1, "0.01"},
                          {"fr", 2500, "25,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.owed));
        core::MoneyFormat::useLocale(c.locale);
        // Without this the cases would add up, and the balance would no longer be the case's own
        // figure.
        purchasing.ledgers.clear();
        // Splits the signed figure over the two sides: 2500 becomes 2500 and 0, while -300 becomes
        // 0 and 300.
        purchasing.addEntry("sup-1", "bill", std::max<std::int64_t>(c.owed, 0),
                            std::max<std::int64_t>(-c.owed, 0), purchasing.today);
        openAccount();
        // Asserted again because a failure inside `openAccount` does not stop this test, and a
        // page that never loaded would pass as one without Pay.
        ASSERT_TRUE(shown(QStringLiteral("supplier-edit")));
        EXPECT_EQ(shown(QStringLiteral("supplier-pay")), c.shown != nullptr);
        if (!c.shown)
            continue;
        openPayment();
        EXPECT_EQ(amountShown(), QString::fromLatin1(c.shown));
        // Saving the untouched amount in both locales proves that "25.00" and "25,00" are read
        // back as 2500.
        if (c.owed == 2500) {
            press(QStringLiteral("form-save"));
            ASSERT_TRUE(waitFor([&] { return purchasing.payments.size() > 0; }));
            EXPECT_EQ(purchasing.payments.back()["amount"], 2500) << "read back as typed";
            // Emptied so that the next saving case waits for its own payment instead of finding
            // this one.
            purchasing.payments = Json::array();
        } else {
            press(QStringLiteral("form-cancel"));
        }
    }
}

TEST_F(SupplierAccountTest, APartIsPaidByBankWithTheReferenceTrimmedOrNullAndTheAccountReloads)
{
    purchasing.addEntry("sup-1", "bill", 2500, 0, purchasing.today);
    // The first is sent as "TR-88"; the second is blank once trimmed and is sent as null, not as
    // empty text.
    const char* references[] = {"  TR-88 ", "   "};
    for (const char* reference : references) {
        SCOPED_TRACE(reference);
        openAccount();
        openPayment();
        fill(QStringLiteral("form-amount"), QStringLiteral("10"));
        fill(QStringLiteral("form-reference"), QString::fromLatin1(reference));
        const qsizetype loads = statementLoads();
        press(QStringLiteral("form-save"));
        ASSERT_TRUE(waitFor([&] { return statementLoads() > loads; }));
        const Json sent = purchasing.payments.back();
        EXPECT_EQ(sent["supplier_id"], "sup-1");
        EXPECT_EQ(sent["amount"], 1000);
        EXPECT_EQ(sent["method"], "bank");
        EXPECT_EQ(sent["reference"],
                  QString::fromLatin1(reference).trimmed().isEmpty() ? Json() : Json("TR-88"));
    }
    // Both passes paid 10.00 from the same ledger: 2500 - 2 × 1000 = 500.
    EXPECT_EQ(purchasing.balanceOf("sup-1"), 500);
}

TEST_F(SupplierAccountTest, AnAmountThatDoesNotReadIsRefusedInPlaceNeverSentAsZero)
{
    purchasing.addEntry("sup-1", "bill", 2500, 0, purchasing.today);
    openAccount();
    openPayment();
    // Empty, letters, a negative and a third decimal. The first also clears the prefilled 25.00,
    // so a refusal cannot fall back on that amount.
    for (const char* typed : {"", "abc", "-5", "12.345"}) {
        SCOPED_TRACE(typed);
        fill(QStringLiteral("form-amount"), QString::fromLatin1(typed));
        press(QStringLiteral("form-save"));
        EXPECT_EQ(fieldError(QStringLiteral("form-amount")), l.amountInvalid());
        // The dialog has to stay open, as the next text is typed into the same field.
        ASSERT_TRUE(topDialog());
    }
    EXPECT_EQ(requests(QStringLiteral("supplier-payments")).size(), 0);
}

TEST_F(SupplierAccountTest, APaymentWithoutAnAnswerReloadsTheAccountARefusalDoesNot)
{
    purchasing.addEntry("sup-1", "bill", 2500, 0, purchasing.today);
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool reloads;
    };
    // A refusal says that nothing was booked, so the figures still hold. With no answer the
    // payment may have gone through, and the account has to be read again.
    const Case cases[] = {{"refused", pos::test::fieldError("amount", "Too much."), false},
                          {"unanswered", FakeAnswer::drop(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAccount();
        openPayment();
        server.fault(c.answer, QStringLiteral("supplier-payments"));
        const qsizetype loads = statementLoads();
        press(QStringLiteral("form-save"));
        ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
        // Dismissed so that the next case's wait for a message is not met by this one.
        dismissSnack();
        // Lets a reload that was wrongly started reach the server. For the refusal the wait below
        // is true at once when nothing has loaded yet, so it would prove little without this.
        settle();
        ASSERT_TRUE(waitFor([&] { return (statementLoads() > loads) == c.reloads; }));
        server.clearFaults();
    }
}

} // namespace
} // namespace pos::test
