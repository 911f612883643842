// The manual journal entry against the fake server: what each set of inputs totals, how the
// balance line and "Post entry" answer it, the body that is sent, and a refused post.
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/manual_entry_form.h"
#include "pos_app/screens/back_office/ledger/manual_entry_screen.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QComboBox>

namespace pos::test {
namespace {

using Shown = app::ManagerLoaderBase::Shown;

// One input of a case: a field ("memo", "debit-1", "credit-2", "account-1") and its text, or
// the account id for an account.
struct Input {
    // The name without its "entry-" prefix. "add-line" is taken here too: it presses the button
    // that adds a line, and its text is not used.
    const char* field;
    const char* text;
};

// Each test fills the form through enter(), the way a user would, and reads the result from the
// balance line, the error lines and the state of the post button. The clock is fixed in the middle
// of March 2024, which is where the date in the sent body comes from.
class ManualEntryTest : public LedgerTest {
protected:
    ManualEntryTest() { today(QDate(2024, 3, 15)); }

    // Works out from the field what to do: press the button for a new line, choose in an account
    // box by id, or type into a text field.
    void enter(const Input& input)
    {
        const QString field = QStringLiteral("entry-") + input.field;
        if (QString::fromLatin1(input.field) == QStringLiteral("add-line"))
            return click(field);
        // The lookup goes by type as well as name, so a text field gives null here and falls
        // through to the typing below.
        if (auto* box = find<QComboBox>(field)) {
            box->setCurrentIndex(box->findData(QString::fromLatin1(input.text)));
            return;
        }
        auto* edit = find<QLineEdit>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->setFocus();
        // Selecting the old text makes the typed one replace it, so the same field can be entered
        // twice.
        edit->selectAll();
        // An empty string would send no key at all and leave the old text, so a Backspace removes
        // the selection instead.
        if (QString::fromLatin1(input.text).isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString::fromUtf8(input.text));
    }
    // A balance line that is hidden reads as an empty string, which matches none of the expected
    // texts.
    QString balance() { return plain(window.text(QStringLiteral("entry-balance")).value_or("")); }
    // Compares with the form's own constant, so the test keeps holding if the shade is changed.
    bool green()
    {
        return find<app::ThemedText>(QStringLiteral("entry-balance"))->textColor() ==
            QColor::fromRgba(app::ManualEntryForm::balancedColor);
    }
    bool canPost() { return find<QWidget>(QStringLiteral("journal-post"))->isEnabled(); }
    // Has no value when the field shows no error, or when there is no such field, such as
    // "account-3" on a form of two lines.
    std::optional<QString> errorOf(const char* field)
    {
        return window.text(QStringLiteral("entry-") + field + QStringLiteral("-error"));
    }
};

TEST_F(ManualEntryTest, TheInputsGiveTheTotalsTheColourAndWhatIsSent)
{
    // The two accounts nearly every case begins with, kept apart so that a case shows just what is
    // special about it.
    const Input bankAndSales[] = {{"account-1", "acc-bank"}, {"account-2", "acc-sales"}};
    // A balanced form is not the same as one that can be posted. In the case without an account,
    // 10.00 stands against 5.00 + 5.00 and the line is green, yet the third line is refused and
    // posting stays disabled. In the case of 5 credit on a line of 5 debit, the later input takes
    // the place of the earlier, so the debits fall back to 0.00.
    const struct {
        const char* name;
        std::vector<Input> inputs;
        const char* balance;
        // Two empty sides are equal too, but a form at 0.00 and 0.00 must not be green.
        bool balanced;
        std::vector<const char*> refused; // fields whose error line shows
        const char* sent;                 // the body's "lines"; none: Post stays disabled
    } cases[] = {
        {"a new form", {}, "Debits 0.00 · Credits 0.00", false, {}, nullptr},
        {"balanced, the memo typed last",
         {bankAndSales[0],
          bankAndSales[1],
          {"debit-1", "100"},
          {"credit-2", "100"},
          {"memo", " Float "}},
         "Debits 100.00 · Credits 100.00",
         true,
         {},
         R"([{"account_id":"acc-bank","debit":10000,"credit":0},)"
         R"({"account_id":"acc-sales","debit":0,"credit":10000}])"},
        {"5 credit on a line of 5 debit",
         {bankAndSales[0], bankAndSales[1], {"debit-1", "5"}, {"credit-1", "5"}, {"memo", "x"}},
         "Debits 0.00 · Credits 5.00",
         false,
         {},
         nullptr},
        {"more decimals than the currency has",
         {bankAndSales[0],
          bankAndSales[1],
          {"debit-1", "1.234"},
          {"credit-2", "1.234"},
          {"memo", "x"}},
         "Enter an amount, for example 50 or 50.00.",
         false,
         {"debit-1", "credit-2"},
         nullptr},
        {"a minus sign",
         {bankAndSales[0], bankAndSales[1], {"debit-1", "-5"}, {"credit-2", "5"}, {"memo", "x"}},
         "Enter an amount, for example 50 or 50.00.",
         false,
         {"debit-1"},
         nullptr},
        {"letters",
         {bankAndSales[0], bankAndSales[1], {"debit-1", "abc"}, {"credit-2", "5"}, {"memo", "x"}},
         "Enter an amount, for example 50 or 50.00.",
         false,
         {"debit-1"},
         nullptr},
        {"an amount without an account",
         {bankAndSales[0],
          bankAndSales[1],
          {"debit-1", "10"},
          {"credit-2", "5"},
          {"add-line", ""},
          {"credit-3", "5"},
          {"memo", "x"}},
         "Debits 10.00 · Credits 10.00",
         true,
         {"account-3"},
         nullptr},
        {"an empty third line is left out",
         {bankAndSales[0],
          bankAndSales[1],
          {"debit-1", "10"},
          {"credit-2", "10"},
          {"add-line", ""},
          {"memo", "x"}},
         "Debits 10.00 · Credits 10.00",
         true,
         {},
         R"([{"account_id":"acc-bank","debit":1000,"credit":0},)"
         R"({"account_id":"acc-sales","debit":0,"credit":1000}])"},
        {"all empty with a memo",
         {bankAndSales[0], {"memo", "x"}},
         "Debits 0.00 · Credits 0.00",
         false,
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = open(new app::ManualEntryScreen(providers));
        ASSERT_TRUE(loaded(screen));
        for (const Input& input : c.inputs)
            enter(input);
        EXPECT_EQ(balance(), QString::fromUtf8(c.balance));
        EXPECT_EQ(green(), c.balanced);
        // Goes through every field that can be refused in these cases, so an error on a field that
        // is not listed fails the case as well.
        for (const char* field : {"debit-1", "credit-1", "debit-2", "credit-2", "account-3"})
            EXPECT_EQ(errorOf(field).has_value(),
                      std::ranges::find_if(c.refused,
                                           [field](const char* r) {
                                               // Compares the characters. Two const char pointers
                                               // compared directly would compare addresses.
                                               return std::string_view(r) == field;
                                           }) != c.refused.end())
                << field;
        // A body to expect means that posting must be possible, and none means that it must not
        // be.
        EXPECT_EQ(canPost(), c.sent != nullptr);
        if (c.sent) {
            // The server keeps the requests of earlier cases, so the wait is for one more than
            // there were and not for a fixed number.
            const auto before = requests("POST", "accounting/journals");
            click(QStringLiteral("journal-post"));
            ASSERT_TRUE(waitFor([&] { return requests("POST", "accounting/journals") > before; }));
            const Json body = lastBody(QStringLiteral("accounting/journals"));
            // Amounts go out in minor units: the typed "100" is sent as 10000. The comparison is
            // of the whole array, so an empty third line that was sent along would fail it.
            EXPECT_EQ(body["lines"], Json::parse(c.sent));
            EXPECT_EQ(body["entry_date"], "2024-03-15");
            // In the first posted case the memo is typed as " Float ", and its leading space must
            // be gone.
            EXPECT_FALSE(body["memo"].get<std::string>().starts_with(' '));
        }
        // The next case needs a new form, with no fields of the same names left in the window.
        delete stack;
        server.clearFaults();
    }
}

TEST_F(ManualEntryTest, ARefusedPostKeepsTheInputsAndARetryOfTheLoadKeepsThemToo)
{
    // Fails one request for the accounts, which the form needs for its boxes. The retry then gets
    // the real answer.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("accounting/accounts"), 1);
    auto* screen = open(new app::ManualEntryScreen(providers));
    ASSERT_TRUE(loaded(screen, Shown::problem));
    click(QStringLiteral("manager-problem-retry"));
    ASSERT_TRUE(loaded(screen));
    for (const Input& input : std::initializer_list<Input>{{"account-1", "acc-bank"},
                                                           {"account-2", "acc-sales"},
                                                           {"debit-1", "20"},
                                                           {"credit-2", "20"},
                                                           {"memo", "Float"}})
        enter(input);
    // The refusal is about the date and comes from the server, after the form itself has found
    // nothing wrong.
    server.fault(fieldError("entry_date", "This day is in a closed period."),
                 QStringLiteral("accounting/journals"), 1);
    click(QStringLiteral("journal-post"));
    ASSERT_TRUE(
        waitFor([&] { return snack() == QStringLiteral("This day is in a closed period."); }));
    // The form has to be ready for another try: posting enabled again, and the fields as they were
    // typed.
    EXPECT_TRUE(canPost());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("entry-debit-1"))->text(), QStringLiteral("20"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("entry-memo"))->text(), QStringLiteral("Float"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("entry-account-2"))->currentData(),
              QStringLiteral("acc-sales"));
}

TEST_F(ManualEntryTest, APostedEntryClosesTheFormAndTheJournalsLoadAgain)
{
    auto* journals = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(journals));
    // This fixture posts nothing beforehand, so the list starts empty and the entry made below
    // gets the number JE-1.
    EXPECT_TRUE(find(QStringLiteral("journals-empty"))->isVisible());
    click(QStringLiteral("journal-new"));
    // The click has put the form on top of the stack, above the journals.
    auto* form = stack->top();
    ASSERT_TRUE(loaded(form));
    for (const Input& input : std::initializer_list<Input>{{"account-1", "acc-rent"},
                                                           {"account-2", "acc-bank"},
                                                           {"debit-1", "12"},
                                                           {"credit-2", "12"},
                                                           {"memo", "Rent"}})
        enter(input);
    click(QStringLiteral("journal-post"));
    // The list was empty when it was loaded, so this row can appear only if the journals took up
    // the new entry after the post.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("journal-JE-1")) != nullptr; }));
    // Back to one page: the form closed itself, as the test does no pop.
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(ManualEntryTest, TheLoadedFormFocusesItsFirstField)
{
    auto* screen = open(new app::ManualEntryScreen(providers));
    ASSERT_TRUE(loaded(screen));
    // One more turn of the event loop, so that a focus asked for at the end of the load has been
    // given before it is read.
    QCoreApplication::processEvents();
    auto* date = find(QStringLiteral("entry-date"));
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->hasFocus());
}

} // namespace
} // namespace pos::test
