// A manager keeps the books by hand, screen after screen on one page stack, against the fake
// server over loopback: a new petty cash account, an entry into it from the bank, its
// reconciliation completed, and last month closed.
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/ledger/accounts_screen.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/periods_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace pos::test {
namespace {

// Walks one manager's work through four screens that share a page stack, a catalogue and a ledger,
// so what one screen writes is what the next one reads. The accounts screen stays at the bottom of
// the stack, and the others are pushed over it and popped again. The steps depend on their order:
// the entry needs the new account's id, and the reconciliation needs the entry.
class LedgerEndToEndTest : public LedgerTest {
protected:
    // The middle of March 2024 makes last month a February of 29 days, which the end of the test
    // checks.
    LedgerEndToEndTest() { today(QDate(2024, 3, 15)); }

    // Shows `screen` over the pages there are, as a home's tile would.
    template <class W>
    W* visit(W* screen)
    {
        app::push(stack->top(), screen);
        EXPECT_TRUE(loaded(screen));
        return screen;
    }
    // Picks by the id stored with an item, not by its label. An id that is not in the box gives
    // index -1, which leaves nothing chosen. A failed ASSERT leaves this helper, not the test that
    // called it.
    void choose(const QString& box, const QString& id, bool inDialogBox = false)
    {
        auto* found = inDialogBox ? inDialog<QComboBox>(box) : find<QComboBox>(box);
        ASSERT_TRUE(found) << box.toStdString();
        found->setCurrentIndex(found->findData(id));
    }
    void type(const QString& field, const QString& text)
    {
        auto* edit = find<QLineEdit>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        // The field gets the focus and then real key events, so whatever the form does while
        // someone types happens here too. The text is added to what the field already holds.
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(LedgerEndToEndTest, PettyCashIsOpenedFilledReconciledAndLastMonthClosed)
{
    auto* accounts = open(new app::AccountsScreen(providers, true));
    ASSERT_TRUE(loaded(accounts));
    click(QStringLiteral("account-add"));
    choose(QStringLiteral("account-type"), QStringLiteral("asset"), true);
    choose(QStringLiteral("account-kind"), QStringLiteral("cash"), true);
    typeInto(QStringLiteral("account-code"), QStringLiteral("1020"));
    typeInto(QStringLiteral("account-name"), QStringLiteral("Petty cash"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("account-1020")) != nullptr; }));
    // Read after the row has appeared, when the catalogue surely has the account. It was added
    // last, so it stands at the back.
    const std::string pettyId = catalogue.accounts.back()["id"].get<std::string>();

    visit(new app::JournalsScreen(providers, true));
    click(QStringLiteral("journal-new"));
    // The entry's page has to load before its account boxes can be chosen from.
    ASSERT_TRUE(loaded(stack->top()));
    choose(QStringLiteral("entry-account-1"), QString::fromStdString(pettyId));
    choose(QStringLiteral("entry-account-2"), QStringLiteral("acc-bank"));
    type(QStringLiteral("entry-debit-1"), QStringLiteral("50.00"));
    type(QStringLiteral("entry-credit-2"), QStringLiteral("50.00"));
    type(QStringLiteral("entry-memo"), QStringLiteral("Petty cash float"));
    click(QStringLiteral("journal-post"));
    // The size is checked first, which keeps journals[0] from being read while the ledger is
    // empty. The row is the second condition: the entry must be stored and also shown.
    ASSERT_TRUE(waitFor([&] {
        return ledger.journals.size() == 1 &&
            find(QStringLiteral("journal-") +
                 QString::fromStdString(ledger.journals[0]["number"].get<std::string>()));
    }));
    stack->pop();
    // The accounts were loaded before the entry was posted, so the page below still has the old
    // balance and must be loaded again.
    accounts->findChild<app::ManagerLoaderBase*>()->restart();
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("account-1020-trailing")) == QStringLiteral("50.00");
    })) << "the post moved the new account's balance";

    visit(new app::ReconciliationsScreen(providers));
    click(QStringLiteral("reconciliation-start"));
    choose(QStringLiteral("form-account"), QString::fromStdString(pettyId), true);
    typeInto(QStringLiteral("form-balance"), QStringLiteral("50.00"));
    press(QStringLiteral("form-save"));
    // Three pages: the accounts, the reconciliations and the one just started.
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 3; }));
    ASSERT_TRUE(loaded(stack->top()));
    // The petty cash account has a single posting, the 50.00 from the bank, so the first check box
    // is the one to tick. It equals the 50.00 given as the statement's balance.
    auto* box = stack->top()->findChild<QCheckBox*>();
    ASSERT_TRUE(box);
    box->click();
    // The button is looked up on each try and may be missing or disabled until the tick has been
    // taken in.
    ASSERT_TRUE(waitFor([&] {
        auto* complete = find<QWidget>(QStringLiteral("reconcile-complete"));
        return complete && complete->isEnabled();
    }));
    click(QStringLiteral("reconcile-complete"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("reconcile-done")) != nullptr; }));
    stack->pop();
    // Back on the list, the row is found by the id the ledger gave, and its text must show the new
    // state.
    ASSERT_TRUE(waitFor([&] {
        return window.text(
                   QStringLiteral("reconciliation-") +
                   QString::fromStdString(ledger.reconciliations[0]["id"].get<std::string>()) +
                   QStringLiteral("-subtitle")) == QStringLiteral("Completed");
    }));
    stack->pop();

    visit(new app::PeriodsScreen(providers, true));
    // No dates are entered: the screen's own starting range is what gets closed.
    click(QStringLiteral("period-close"));
    press(QStringLiteral("confirm-yes"));
    // The ledger starts without periods, so the first one to appear is the one this close made.
    ASSERT_TRUE(waitFor([&] { return !ledger.periods.empty(); }));
    EXPECT_EQ(ledger.periods[0]["starts_on"], "2024-02-01");
    EXPECT_EQ(ledger.periods[0]["ends_on"], "2024-02-29");
    EXPECT_EQ(ledger.periods[0]["status"], "closed");
    // Closing the month leaves the completed reconciliation as it was.
    EXPECT_EQ(ledger.reconciliations[0]["status"], "completed");
}

} // namespace
} // namespace pos::test
