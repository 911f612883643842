// The bank reconciliations against the fake server: starting one with a typed balance, ticking
// its lines, completing it once nothing is left, discarding it, and answers the screens cannot
// read.
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace pos::test {
namespace {

using Shown = app::ManagerLoaderBase::Shown;

// Drives the list of reconciliations and the page of a single one through their named widgets, and
// checks both what is shown and which requests reach the fake server. The constructor fixes today
// and posts two entries on the bank, 100.00 in and 25.00 out, so that a draft made afterwards has
// lines to tick. Drafts and spoiled answers are set up before the load or write that is meant to
// meet them. Answers come back through the event loop, so the tests wait on a request count, a
// snack, the figures or the stack's depth. A held answer keeps a write under way until it is
// released, which lets a test look at the controls in between.
class ReconciliationTest : public LedgerTest {
protected:
    ReconciliationTest()
    {
        // The start dialog offers this day as its statement date, and the start test expects it in
        // the request too.
        today(QDate(2024, 3, 15));
        ledger.post("2024-03-01", "Takings",
                    Json::array({{{"account_id", "acc-bank"}, {"debit", 10000}, {"credit", 0}},
                                 {{"account_id", "acc-sales"}, {"debit", 0}, {"credit", 10000}}}));
        // Takes 25.00 out of the bank. A statement of 100.00 is met by the takings alone; with
        // this line ticked as well the sum would be 75.00.
        ledger.post("2024-03-02", "Rent",
                    Json::array({{{"account_id", "acc-rent"}, {"debit", 2500}, {"credit", 0}},
                                 {{"account_id", "acc-bank"}, {"debit", 0}, {"credit", 2500}}}));
    }
    // A draft on the bank with a statement of `balance`; gives its id.
    QString draft(std::int64_t balance)
    {
        // Made in the ledger itself, without the start dialog. The statement date lies after both
        // posted entries.
        return QString::fromStdString(
            ledger.startReconciliation("acc-bank", "2024-03-10", balance)["id"].get<std::string>());
    }
    // The id of a line by its place in the reconciliation, empty when no reconciliation has that
    // id. The index must exist, since reading a constant JSON array this way checks no bounds.
    QString lineId(const QString& reconciliation, int index)
    {
        for (const Json& r : ledger.reconciliations)
            if (r["id"] == reconciliation.toStdString())
                return QString::fromStdString(r["lines"][index]["id"].get<std::string>());
        return {};
    }
    QString figures()
    {
        // A label that is not there reads as empty text, so a wait on the figures goes on until
        // the page shows them.
        return plain(window.text(QStringLiteral("reconcile-figures")).value_or(""));
    }
};

TEST_F(ReconciliationTest, TheStartDialogReadsASignedBalanceAndRefusesWhatDoesNotRead)
{
    // A leading blank is dropped and the sign kept, so " -12.50" is sent as -1250. A zero is a
    // real balance and is sent, while an empty field is refused.
    const struct {
        const char* typed;
        std::optional<std::int64_t> sent; // none: refused in the dialog
    } cases[] = {{" -12.50", -1250},    {"0", 0},
                 {"75", 7500},          {"", std::nullopt},
                 {"--5", std::nullopt}, {"abc", std::nullopt}};
    auto* screen = open(new app::ReconciliationsScreen(providers));
    ASSERT_TRUE(loaded(screen));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The count runs on over all the cases, so each one compares with the number it started
        // from.
        const auto before = requests("POST", "accounting/reconciliations");
        click(QStringLiteral("reconciliation-start"));
        auto* account = inDialog<QComboBox>(QStringLiteral("form-account"));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->count(), 2) << "the active cash and bank accounts";
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-date"))->text(),
                  QStringLiteral("2024-03-15"));
        typeInto(QStringLiteral("form-balance"), QString::fromUtf8(c.typed));
        press(QStringLiteral("form-save"));
        if (!c.sent) {
            auto* error = inDialog<app::ErrorText>(QStringLiteral("form-balance-error"));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text(), QStringLiteral("Enter an amount, for example 50 or 50.00."));
            // The refused text stays in the field, so that it can be corrected rather than typed
            // again.
            EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-balance"))->text(),
                      QString::fromUtf8(c.typed));
            // A refusal leaves the dialog open; it has to go before the next case clicks start
            // again.
            press(QStringLiteral("form-cancel"));
            EXPECT_EQ(requests("POST", "accounting/reconciliations"), before);
            continue;
        }
        ASSERT_TRUE(
            waitFor([&] { return requests("POST", "accounting/reconciliations") > before; }));
        // Only the balance was typed: the account and the date are what the dialog offered by
        // itself. "75" arrives as 7500.
        EXPECT_EQ(lastBody(QStringLiteral("accounting/reconciliations")),
                  Json({{"account_id", "acc-bank"},
                        {"statement_date", "2024-03-15"},
                        {"statement_balance", *c.sent}}));
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 2; })) << "the new one opens at once";
        ASSERT_TRUE(loaded(stack->top()));
        // Back to the list, which has to be loaded again before the next case can click its start
        // button.
        stack->pop();
        ASSERT_TRUE(loaded(screen));
    }
}

TEST_F(ReconciliationTest, WithoutAMoneyAccountNothingIsStarted)
{
    // The accounts stay in the catalogue and keep their subtype, so it is the active flag alone
    // that empties the choice.
    for (Json& account : catalogue.accounts)
        if (account["subtype"] == "cash" || account["subtype"] == "bank")
            account["is_active"] = false;
    auto* screen = open(new app::ReconciliationsScreen(providers));
    ASSERT_TRUE(loaded(screen));
    click(QStringLiteral("reconciliation-start"));
    EXPECT_EQ(inDialog<QComboBox>(QStringLiteral("form-account"))->count(), 0);
    // A balance that reads well, so the lacking account is the only thing left to stop the save.
    typeInto(QStringLiteral("form-balance"), QStringLiteral("10"));
    press(QStringLiteral("form-save"));
    // Gives queued work its turn before the count of zero is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(requests("POST", "accounting/reconciliations"), 0);
}

TEST_F(ReconciliationTest,
       AHeldStartSendsOneAndAnAnswerWithoutAnIdIsToldAsMaybeRecordedAndLoadsTheList)
{
    auto* screen = open(new app::ReconciliationsScreen(providers));
    ASSERT_TRUE(loaded(screen));
    // A success that names no reconciliation. It is held to keep the start under way, and given
    // once, so the list's next load gets the real answer.
    server.fault(FakeAnswer::json(201, {{"data", Json::object()}}).held(),
                 QStringLiteral("accounting/reconciliations"), 1);
    auto* start = find<QAbstractButton>(QStringLiteral("reconciliation-start"));
    start->click();
    typeInto(QStringLiteral("form-balance"), QStringLiteral("10"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return requests("POST", "accounting/reconciliations") == 1; }));
    EXPECT_FALSE(start->isEnabled());
    // A click on a disabled button does nothing in Qt, so no second dialog may open while the
    // first start is unanswered.
    start->click();
    EXPECT_FALSE(topDialog());
    server.releaseHeld();
    // Started, but which one is not said: the list shows what the server holds.
    ASSERT_TRUE(waitFor([&] { return snack() == l.managerMaybeRecorded(); }));
    // The first read was the opening of the screen, the second follows the unclear answer.
    EXPECT_TRUE(waitFor([&] { return requests("GET", "accounting/reconciliations") == 2; }));
    // Without an id there is no page to open, so the list stays on top.
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(ReconciliationTest, TickingTheLinesEnablesCompleteAfterTheReload)
{
    const QString id = draft(10000);
    auto* screen = open(new app::ReconciliationScreen(providers, id));
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(figures(), QStringLiteral("Statement 100.00 · Ticked 0.00 · Difference 100.00"));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("reconcile-complete"))->isEnabled());
    const QString takings = lineId(id, 0);
    // Set before the click, so that the mark waits at the server and the box can be seen in
    // between.
    ledger.holdWrites = true;
    auto* box = find<QCheckBox>(QStringLiteral("reconcile-line-") + takings);
    ASSERT_TRUE(box && !box->isChecked()) << "a null \"cleared\" is not ticked";
    box->click();
    ASSERT_TRUE(waitFor(
        [&] { return requests("POST", "accounting/reconciliations/" + id + "/mark") == 1; }));
    EXPECT_FALSE(box->isEnabled()) << "held while its write runs";
    // The disabled box neither turns back nor sends: a second write here would undo the first.
    box->click();
    EXPECT_EQ(requests("POST", "accounting/reconciliations/" + id + "/mark"), 1);
    EXPECT_EQ(lastBody("accounting/reconciliations/" + id + "/mark"),
              Json({{"line_ids", {takings.toStdString()}}, {"cleared", true}}));
    // Turned off before the release, so that the completion further down is answered at once.
    ledger.holdWrites = false;
    server.releaseHeld();
    // 100.00 on the statement less the 100.00 ticked leaves 0.00, which is what lets Complete be
    // pressed.
    ASSERT_TRUE(waitFor([&] {
        return figures() == QStringLiteral("Statement 100.00 · Ticked 100.00 · Difference 0.00");
    }));
    ASSERT_TRUE(find<QWidget>(QStringLiteral("reconcile-complete"))->isEnabled());
    click(QStringLiteral("reconcile-complete"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("reconcile-done")) != nullptr; }));
    EXPECT_FALSE(find(QStringLiteral("reconcile-complete")));
    EXPECT_FALSE(find(QStringLiteral("reconcile-discard")));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("reconcile-line-") + takings)->isEnabled())
        << "a completed reconciliation is read-only";
}

TEST_F(ReconciliationTest, ARefusedTickShowsTheBoxAsLoaded)
{
    const QString id = draft(10000);
    auto* screen = open(new app::ReconciliationScreen(providers, id));
    ASSERT_TRUE(loaded(screen));
    // Refuses one mark only; the load before it has already been answered.
    server.fault(FakeAnswer::error(409, "conflict"), "accounting/reconciliations/" + id + "/mark",
                 1);
    auto* box = find<QCheckBox>(QStringLiteral("reconcile-line-") + lineId(id, 0));
    box->click();
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    // The click had ticked the box at once, so the refusal has to take the tick back, and the box
    // must be free for another try.
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(ReconciliationTest, DiscardIsAskedAndClosesOnlyWhenTheServerTookIt)
{
    const QString id = draft(10000);
    auto* list = open(new app::ReconciliationsScreen(providers));
    ASSERT_TRUE(loaded(list));
    click(QStringLiteral("reconciliation-") + id);
    ASSERT_EQ(stack->depth(), 2);
    ASSERT_TRUE(loaded(stack->top()));
    // Set after the page has loaded: its load asks the same path and would have used up the single
    // refusal.
    server.fault(FakeAnswer::error(409, "conflict"), "accounting/reconciliations/" + id, 1);
    click(QStringLiteral("reconcile-discard"));
    // Cancelled first, then confirmed: the count of one DELETE below also shows that the cancelled
    // question sent nothing.
    press(QStringLiteral("confirm-cancel"));
    click(QStringLiteral("reconcile-discard"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(stack->depth(), 2) << "a refused discard stays";
    EXPECT_EQ(requests("DELETE", "accounting/reconciliations/" + id), 1);
    // The refusal is used up, so this time the server takes the discard and the page closes.
    click(QStringLiteral("reconcile-discard"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    ASSERT_TRUE(loaded(list));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("reconciliation-") + id) == nullptr; }));
}

TEST_F(ReconciliationTest, AnAmountThatIsNoNumberFailsTheLoad)
{
    const QString id = draft(10000);
    // Each case spoils one thing: text in place of a number, even text made of digits such as
    // "12", a null, or a list where the reconciliation should be.
    const struct {
        const char* name;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"statement balance", [](Json& r) { r["statement_balance"] = "abc"; }},
        {"cleared balance", [](Json& r) { r["cleared_balance"] = nullptr; }},
        {"a line's amount", [](Json& r) { r["lines"][0]["amount"] = "12"; }},
        {"no data", [](Json& r) { r = Json::array(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so the ledger's own draft stays whole for the next case.
        Json answer = ledger.reconciliations[0];
        // Given a plain number first, so that the spoiled field is the only reason for the load to
        // fail.
        answer["cleared_balance"] = 0;
        c.spoil(answer);
        server.fault(FakeAnswer::json(200, {{"data", answer}}), "accounting/reconciliations/" + id,
                     1);
        auto* screen = open(new app::ReconciliationScreen(providers, id));
        EXPECT_TRUE(loaded(screen, Shown::problem));
        // Ends the visit, so the next case opens its page on a new stack.
        delete stack;
    }
    Json list = Json::array({ledger.reconciliations[0]});
    // Typed into the start dialog this would read as an amount; from the server it is text and
    // fails the whole list.
    list[0]["statement_balance"] = " -5";
    server.fault(FakeAnswer::json(200, {{"data", list}}),
                 QStringLiteral("accounting/reconciliations"), 1);
    auto* screen = open(new app::ReconciliationsScreen(providers));
    EXPECT_TRUE(loaded(screen, Shown::problem));
}

// Mended: the start button was kept by a plain pointer, so a language change after a reload
// that failed (its button gone with the list) wrote to a deleted button.
TEST_F(ReconciliationTest, ALanguageChangeAfterAFailedReloadTouchesNoButtonThatWent)
{
    auto* screen = open(new app::ReconciliationsScreen(providers));
    ASSERT_TRUE(loaded(screen));
    // Set after the first load, so it is the reload that fails and takes the list with its button
    // away.
    server.fault(FakeAnswer::error(503, "unavailable"),
                 QStringLiteral("accounting/reconciliations"), 1);
    screen->findChild<app::ManagerLoaderBase*>()->reload();
    ASSERT_TRUE(loaded(screen, app::ManagerLoaderBase::Shown::problem));
    EXPECT_FALSE(find(QStringLiteral("reconciliation-start")));
    QEvent changed(QEvent::LanguageChange);
    // Delivered within this call, so any write to the button would happen here, while it is gone.
    QCoreApplication::sendEvent(screen, &changed);
    // The test asks for no reload itself: the language change loads the list again, and the button
    // comes back with it.
    ASSERT_TRUE(loaded(screen));
    EXPECT_TRUE(find(QStringLiteral("reconciliation-start")));
}

} // namespace
} // namespace pos::test
