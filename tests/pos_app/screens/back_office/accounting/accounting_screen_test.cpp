// The accounting home against the fake server over loopback: what it shows off and on, for
// whoever may or may not manage the books, switching on, and the balances after a pushed page.
#include "pos_app/screens/back_office/accounting/accounting_screen.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace pos::test {
namespace {

// Puts the fake server into a state, opens the accounting home and reads back what is drawn by
// object name. The server's state and the user's role are set before the page opens, since the
// page is judged by what it loads then. The tests then follow the page through its tiles, the
// switch-on dialog, keyboard focus and a failed load. Writes are held on the server where a test
// has to see the page while a request is still running. The helpers here build account rows, set
// the role and list the tiles that are present.
class AccountingScreenTest : public AccountingTest {
protected:
    // Rows made here share the code "1000" and the type "asset", even those for payables and tax,
    // so the expected figures rest on the subtype, the system key, the balance and the active
    // flag. A null system key makes a plain account.
    static Json account(const char* id, const char* name, const char* subtype, std::int64_t balance,
                        Json systemKey = nullptr, bool active = true)
    {
        // The qualifier is needed: this function hides the fixture's builder of the same name.
        Json row = LedgerTest::account(id, "1000", name, "asset", subtype, balance);
        row["system_key"] = std::move(systemKey);
        row["is_active"] = active;
        return row;
    }
    // Replaces the whole role list of the first manager, so a user is either owner or manager here
    // and never both. It is called before the page is opened.
    void manages(bool owner)
    {
        backOffice.managers[0].user["roles"] = Json::array({owner ? "owner" : "manager"});
    }
    // Waits for the load with EXPECT rather than ASSERT, because an ASSERT cannot be used in a
    // function that returns a value. After a failed load the test therefore goes on, with the
    // failure noted.
    app::AccountingScreen* openHome()
    {
        auto* home = open(new app::AccountingScreen(providers));
        EXPECT_TRUE(loaded(home));
        return home;
    }
    // Probes a fixed list of names, so the result says which tiles exist but not in what order the
    // page draws them. A tile with a name outside this list would go unnoticed; add new ones here
    // and in allTiles.
    std::vector<QString> tiles()
    {
        std::vector<QString> shown;
        for (const char* key : {"accounting-reports", "accounting-journals", "accounting-accounts",
                                "accounting-expenses", "accounting-customers",
                                "accounting-reconcile", "accounting-periods"})
            if (find(QLatin1String(key)))
                shown.push_back(QLatin1String(key));
        return shown;
    }
};

// Kept in the same order as the probe list in tiles(), because the two vectors are compared
// element by element.
const std::vector<QString> allTiles{
    "accounting-reports",   "accounting-journals",  "accounting-accounts", "accounting-expenses",
    "accounting-customers", "accounting-reconcile", "accounting-periods"};

// Runs one table of server states through the same window. Each round sets the status, the
// preview, the accounts and the role anew, so no case leans on what the one before it left behind.
TEST_F(AccountingScreenTest, ShowsWhatTheStatusAndTheChartSay)
{
    struct Case {
        const char* name;
        bool started;
        bool owner;
        // Null stands for no preview at all and an empty object for a preview without figures.
        // While the books are off, the first expects no figures and the second expects zeros.
        Json preview;
        Json accounts;
        // Object name of the block the figures are read from: the preview while the books are off,
        // the balances once they are on.
        const char* figuresAt;
        // Label and text of each figure in the order shown. The list is compared whole, so an
        // extra, missing or moved figure fails the case.
        Figures figures;
        bool startButton;
        std::vector<QString> tiles;
    };
    // Customers owe 1200 + 300 = 1500, the inactive account included. The payables balance of
    // -48250 is shown as 48250 owed. "Other" has the same subtype as the stock account but no
    // system key, so its 777 appears in no figure.
    const Json owedAndTax =
        Json::array({account("p", "Suppliers", "current_liability", -48250, "payables"),
                     account("t", "Tax", "tax", 0, "output_tax"),
                     account("r", "Customers", "current_asset", 1200, "receivables"),
                     account("r2", "Old customers", "current_asset", 300, "receivables", false),
                     account("s", "Stock", "current_asset", 9900, "inventory"),
                     account("x", "Other", "current_asset", 777)});
    // The edges worth knowing: a stock value of 123456.9 is cut to 123456, not rounded up, and
    // 32500 payables less 7500 credit leaves 25000. Three sums leave the 64-bit range: INT64_MAX +
    // 1, the negation of INT64_MIN, and INT64_MAX less -1. Each of them spoils only its own
    // figure, so stock at exactly INT64_MAX is still written out beside the dashes.
    const Case cases[] = {
        {"off, not the owner: no start button, no preview",
         false,
         false,
         nullptr,
         Json::array(),
         "accounting-preview",
         {},
         false,
         {}},
        {"off with a preview: owed is payables less supplier credit",
         false,
         true,
         {{"inventory", 123456.9}, {"payables", 32500}, {"supplier_credit", 7500}},
         Json::array(),
         "accounting-preview",
         {{l.accOpeningStock(), money(123456)}, {l.accOwedToSuppliers(), money(25000)}},
         true,
         {}},
        {"off, a preview without figures counts them 0",
         false,
         true,
         Json::object(),
         Json::array(),
         "accounting-preview",
         {{l.accOpeningStock(), money(0)}, {l.accOwedToSuppliers(), money(0)}},
         true,
         {}},
        {"on, not the owner: no reconciliation tile",
         true,
         false,
         nullptr,
         Json::array(),
         "accounting-figures",
         {{l.accCustomersOwe(), money(0)},
          {l.accYouOwe(), money(0)},
          {l.accStockAtCost(), money(0)},
          {l.accTaxPayable(), money(0)}},
         false,
         {"accounting-reports", "accounting-journals", "accounting-accounts", "accounting-expenses",
          "accounting-customers", "accounting-periods"}},
        {"on: active money accounts in order, an unnamed one unlabelled",
         true,
         true,
         nullptr,
         Json::array({account("b", "Bank", "bank", 5000),
                      account("c", "Old till", "cash", 70, nullptr, false),
                      account("u", "", "cash", -25)}),
         "accounting-figures",
         {{"Bank", money(5000)},
          {"", money(-25)},
          {l.accCustomersOwe(), money(0)},
          {l.accYouOwe(), money(0)},
          {l.accStockAtCost(), money(0)},
          {l.accTaxPayable(), money(0)}},
         false,
         allTiles},
        {"on: owed amounts negated, inactive accounts counted, plain ones in none",
         true,
         true,
         nullptr,
         owedAndTax,
         "accounting-figures",
         {{l.accCustomersOwe(), money(1500)},
          {l.accYouOwe(), money(48250)},
          {l.accStockAtCost(), money(9900)},
          {l.accTaxPayable(), money(0)}},
         false,
         allTiles},
        {"on: a sum or a negation past 64 bits shows a dash, never a wrapped figure",
         true,
         true,
         nullptr,
         Json::array({account("r", "A", "current_asset", INT64_MAX, "receivables"),
                      account("r2", "B", "current_asset", 1, "receivables"),
                      account("p", "Suppliers", "current_liability", INT64_MIN, "payables"),
                      account("s", "Stock", "current_asset", INT64_MAX, "inventory")}),
         "accounting-figures",
         {{l.accCustomersOwe(), QStringLiteral("\u2014")},
          {l.accYouOwe(), QStringLiteral("\u2014")},
          {l.accStockAtCost(), money(INT64_MAX)},
          {l.accTaxPayable(), money(0)}},
         false,
         allTiles},
        {"off: a preview whose difference is past 64 bits shows a dash",
         false,
         true,
         {{"inventory", 1}, {"payables", INT64_MAX}, {"supplier_credit", -1}},
         Json::array(),
         "accounting-preview",
         {{l.accOpeningStock(), money(1)}, {l.accOwedToSuppliers(), QStringLiteral("\u2014")}},
         true,
         {}},
    };
    // A new home is opened for each case, on top of whatever the window showed before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accounting.started = c.started;
        accounting.preview = c.preview;
        catalogue.accounts = c.accounts;
        manages(c.owner);
        openHome();
        // For the case without a preview the expected list is empty, so this also checks that no
        // figure is drawn.
        EXPECT_EQ(figures(QLatin1String(c.figuresAt)), c.figures);
        EXPECT_EQ(find(QStringLiteral("accounting-start")) != nullptr, c.startButton);
        // Worked out from the case instead of having its own column: while the books are off, a
        // user sees either the start button or this note, and once they are on, neither.
        EXPECT_EQ(find(QStringLiteral("accounting-owner-starts")) != nullptr,
                  !c.started && !c.owner);
        EXPECT_EQ(tiles(), c.tiles);
    }
}

// Opens the journals and the accounts from the home, once as owner and once as manager. Both roles
// can open the pages, but only the owner is offered the buttons that add something.
TEST_F(AccountingScreenTest, TheBooksOwnScreensOpenWithWhetherTheUserManagesThem)
{
    accounting.started = true;
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "owner" : "manager");
        manages(owner);
        auto* home = openHome();
        click(QStringLiteral("accounting-journals"));
        // The load has to be over before the button is looked for. On a page still loading, a
        // missing button would pass for the manager without proving anything.
        ASSERT_TRUE(loaded(stack->top()));
        EXPECT_EQ(find(QStringLiteral("journal-new")) != nullptr, owner);
        back();
        click(QStringLiteral("accounting-accounts"));
        ASSERT_TRUE(loaded(stack->top()));
        EXPECT_EQ(find(QStringLiteral("account-add")) != nullptr, owner);
        back();
        // Compares the pointer, so going back twice has to end on the very home that was opened
        // and not on a new one.
        ASSERT_EQ(stack->top(), home);
    }
}

// Takes the start button through three rounds in order: cancelled, refused by the server, and
// accepted after a wait. The request counts build on each other, from 0 after the cancel to 1
// after the refusal and 2 after the last round.
TEST_F(AccountingScreenTest, SwitchingOnAsksFirstSendsOnceAndShowsARefusal)
{
    openHome();
    click(QStringLiteral("accounting-start"));
    auto* question = inDialog<app::ThemedText>(QStringLiteral("accounting-start-question"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->showsWholeText()) << "what switching on means, read whole";
    press(QStringLiteral("accounting-start-cancel"));
    EXPECT_EQ(requests("POST", QStringLiteral("accounting/start")), 0) << "cancelled";
    EXPECT_TRUE(enabled(QStringLiteral("accounting-start")));

    // The refusal is used up by one request, so the next start reaches the fake's own answer. It
    // carries a general message and two field errors, and the page is expected to show the one
    // about the balances, not "Invalid.".
    server.fault(
        FakeAnswer::json(
            422,
            {{"message", "Invalid."},
             {"errors", {{"balances", {"Opening balances must balance."}}, {"date", {"Later."}}}}}),
        QStringLiteral("accounting/start"), 1);
    click(QStringLiteral("accounting-start"));
    press(QStringLiteral("accounting-start-confirm"));
    ASSERT_TRUE(
        waitFor([&] { return snack() == QStringLiteral("Opening balances must balance."); }));
    // The refusal came from the injected answer, so the fake's own books must still be off.
    EXPECT_FALSE(accounting.started);
    EXPECT_TRUE(enabled(QStringLiteral("accounting-start"))) << "refused: off, the button back";

    // From here the answer to a write waits until releaseHeld(), which leaves time to look at the
    // page while the request runs.
    accounting.holdWrites = true;
    click(QStringLiteral("accounting-start"));
    press(QStringLiteral("accounting-start-confirm"));
    // Two in all: the refused request and this one. The cancelled question sent none.
    ASSERT_TRUE(waitFor([&] { return requests("POST", QStringLiteral("accounting/start")) == 2; }));
    EXPECT_FALSE(enabled(QStringLiteral("accounting-start"))) << "held while it runs";
    // QPushButton::click() does nothing on a disabled button. The turn of the event loop after it
    // gives a dialog that was opened by mistake the chance to appear before it is looked for.
    find<QPushButton>(QStringLiteral("accounting-start"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), nullptr) << "a disabled button asks nothing";
    server.releaseHeld();
    // The figures block belongs to the page of books that are on, so finding it means the page has
    // changed over without being opened again.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("accounting-figures")) != nullptr; }));
    EXPECT_EQ(requests("POST", QStringLiteral("accounting/start")), 2);
    // The opening balances go as an empty list, not as a missing field.
    EXPECT_EQ(lastBody(QStringLiteral("accounting/start")), (Json{{"balances", Json::array()}}));
}

// Switched on from the keyboard, the books' home replaces the page the button was on: the focus
// starts on its first control, and Tab goes on through the page, also when the closing dialog
// handed the focus to another control of the window (as it does without a window manager).
TEST_F(AccountingScreenTest, SwitchedOnFromTheKeyboardTheFocusStartsOnTheNewPage)
{
    // The first round leaves the focus where the closing dialog put it. The second moves it to the
    // header by hand, which makes the other situation happen on every platform.
    for (const bool focusLeftOnTheButton : {true, false}) {
        SCOPED_TRACE(focusLeftOnTheButton ? "the focus back on the button"
                                          : "on the page's header");
        // The round before switched the books on, and without this reset the second home would
        // have no start button.
        accounting.started = false;
        openHome();
        auto* start = find<QPushButton>(QStringLiteral("accounting-start"));
        ASSERT_TRUE(start);
        // Focus and a key press stand in for the mouse, since the test is about someone who never
        // leaves the keyboard. Space presses the focused button and brings up the question.
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCoreApplication::processEvents();
        // The answer is held so that the focus can be moved after the request has gone out and
        // before the new page replaces the old one.
        accounting.holdWrites = true;
        press(QStringLiteral("accounting-start-confirm"));
        ASSERT_TRUE(
            waitFor([&] { return requests("POST", QStringLiteral("accounting/start")) > 0; }));
        if (!focusLeftOnTheButton)
            find(QStringLiteral("manager-reload"))->setFocus(Qt::OtherFocusReason);
        accounting.holdWrites = false;
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("accounting-figures")) != nullptr; }));
        // One more turn of the event loop, so that anything queued when the page was replaced has
        // run before the focus is read.
        QCoreApplication::processEvents();
        // Guards the lines below, which use the focus widget without asking whether there is one.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("accounting-reports"));
        // A single Tab has to reach the second tile, which shows that the focus is inside the
        // page's tab order and not merely set on its first control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("accounting-journals"));
    }
}

// A number written as text is refused and not parsed. That differs from a figure left out of the
// preview, which counts as 0 in the table above.
TEST_F(AccountingScreenTest, AFigureThatIsNoNumberFailsTheLoad)
{
    accounting.preview = {{"inventory", "12.00"}};
    auto* home = open(new app::AccountingScreen(providers));
    EXPECT_TRUE(loaded(home, app::ManagerLoaderBase::Shown::problem));
    accounting.preview = {{"inventory", 100}};
    // Reloads the same screen through its loader: the problem state is not final, and good figures
    // on the next answer bring the page up.
    home->findChild<app::ManagerLoaderBase*>()->reload();
    EXPECT_TRUE(loaded(home));
}

TEST_F(AccountingScreenTest, ComingBackFromAPushedPageShowsTheBalancesAgain)
{
    // Set before the page opens, so that it starts on the balances and not on the preview.
    accounting.started = true;
    openHome();
    ASSERT_EQ(figures(QStringLiteral("accounting-figures")).front(),
              (std::pair{QStringLiteral("Current account"), money(1250000)}));
    click(QStringLiteral("accounting-expenses"));
    ASSERT_TRUE(loaded(stack->top()));
    // Written straight into the fake's books while the expenses page covers the home. No screen
    // sent it, so the home can only learn of it by asking the server again.
    accounting.record("2024-03-15", "acc-rent", 50000, "acc-bank", "", "Landlord");
    back();
    // 1250000 less the rent of 50000 is 1200000. The check for an empty list is needed because the
    // figures may be gone for a moment while the page loads again, and front() on an empty list is
    // undefined.
    EXPECT_TRUE(waitFor([&] {
        const Figures shown = figures(QStringLiteral("accounting-figures"));
        return !shown.empty() && shown.front().second == money(1200000);
    })) << "the bank paid the rent meanwhile";
}

} // namespace
} // namespace pos::test
