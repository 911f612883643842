// The chart of accounts against the fake server: the groups and rows as the server sends them,
// the switch and its one request, and the new account's dialog.
#include "pos_app/screens/back_office/ledger/accounts_screen.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QComboBox>

namespace pos::test {
namespace {

// Fills the fixture's catalogue with accounts that each reach one edge of the chart, before a test
// opens the screen on it. They join the accounts the base fixture already has, such as acc-bank
// with code 1010. The tests then open the screen, wait for its load, and compare the rows shown,
// the requests the fake server recorded and the lists loaded after a write. Rows are found by
// account code, but switches by account id.
class AccountsScreenTest : public LedgerTest {
protected:
    AccountsScreenTest()
    {
        // Balances are in hundredths, with credits negative: -420000 on this liability is expected
        // on screen as 4,200.00.
        Json system = account("acc-payables", "2000", "Supplier accounts", "liability",
                              "current_liability", -420000);
        // With a system key the account is expected to read "automatic" and to have no switch.
        system["system_key"] = "payables";
        Json unset = account("acc-petty", "1020", "Petty cash", "asset", "cash", 0);
        // Null counts as active: the row is not greyed, its switch offers "Deactivate", and a
        // click sends false.
        unset["is_active"] = nullptr;
        Json off = account("acc-old", "6200", "Old rent", "expense", "expense", 0);
        off["is_active"] = false;
        Json odd = account("acc-memo", "9900", "Memorandum", "memorandum", "", 0);
        // Has no code, name, subtype, balance or active state. Its row is therefore named
        // "account-" with nothing after the dash, and it still has to appear, with a balance of
        // 0.00.
        Json bare = {{"id", "acc-bare"}, {"type", "income"}};
        // A debit of 5000 on a liability runs against its normal side, so it is expected as
        // -50.00.
        Json overpaid = account("acc-vat", "2100", "VAT", "liability", "current_liability", 5000);
        Json drawn = account("acc-owner", "3000", "Owner's equity", "equity", "equity", -90000);
        for (Json row : {system, unset, off, odd, bare, overpaid, drawn})
            catalogue.accounts.push_back(row);
    }
};

TEST_F(AccountsScreenTest, TheChartShowsEachAccountWithItsBalanceOnItsNormalSide)
{
    auto* screen = open(new app::AccountsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    const struct {
        const char* row;
        const char* subtitle;
        const char* trailing;
        bool greyed;
    } cases[] = {
        {"account-1010", "bank", "12,500.00", false},
        // Credit balances of liabilities, equity and income show positive, as the accounting
        // home shows what is owed; a debit on a liability is on the wrong side.
        {"account-2000", "automatic", "4,200.00", false},
        {"account-4000", "sales", "9,800.00", false},
        {"account-3000", "equity", "900.00", false},
        {"account-2100", "current liability", "-50.00", false},
        {"account-1020", "cash", "0.00", false},
        {"account-6200", "expense", "0.00", true},
        {"account-", "<none>", "0.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString row = QString::fromLatin1(c.row);
        ASSERT_TRUE(find(row));
        EXPECT_EQ(shownText(row + "-subtitle"), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(shownText(row + "-trailing"), QString::fromLatin1(c.trailing));
        // A property that was never set reads as false, so this holds for rows that do not carry
        // it as well.
        EXPECT_EQ(find(row)->property("disabled-look").toBool(), c.greyed);
    }
    const struct {
        const char* id;
        const char* tip;
        bool sends;
    } switches[] = {{"acc-bank", "Deactivate", false},
                    {"acc-petty", "Deactivate", false},
                    {"acc-old", "Activate", true}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        auto* button = find<QAbstractButton>(QStringLiteral("account-switch-") + s.id);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(s.tip));
    }
    EXPECT_FALSE(find(QStringLiteral("account-switch-acc-payables"))) << "a system account";
    EXPECT_FALSE(find(QStringLiteral("account-9900"))) << "a type the chart does not know";
    EXPECT_TRUE(find(QStringLiteral("accounts-equity-header"))) << "an empty group is headed";

    // acc-old is off, so its switch sends true.
    click(QStringLiteral("account-switch-acc-old"));
    ASSERT_TRUE(waitFor([&] { return requests("PATCH", "accounting/accounts/acc-old") == 1; }));
    EXPECT_EQ(lastBody(QStringLiteral("accounting/accounts/acc-old")), Json({{"is_active", true}}));
    ASSERT_TRUE(waitFor([&] {
        // The row is looked up afresh on each poll and may be missing for a while, because the
        // reload replaces the rows; a pointer kept from before the click could dangle.
        auto* row = find(QStringLiteral("account-6200"));
        return row && !row->property("disabled-look").toBool();
    })) << "the list loads again with the server's state";
    click(QStringLiteral("account-switch-acc-petty"));
    ASSERT_TRUE(waitFor([&] { return requests("PATCH", "accounting/accounts/acc-petty") == 1; }));
    EXPECT_EQ(lastBody(QStringLiteral("accounting/accounts/acc-petty")),
              Json({{"is_active", false}}));
}

TEST_F(AccountsScreenTest, WithoutTheRightToManageThereIsNoAddAndNoSwitch)
{
    // The accounts are the same as in the test above, where acc-old does have a switch, so its
    // absence here comes from the false passed in. Finding row 6200 first shows that the list was
    // filled.
    auto* screen = open(new app::AccountsScreen(providers, false));
    ASSERT_TRUE(loaded(screen));
    EXPECT_TRUE(find(QStringLiteral("account-6200")));
    EXPECT_FALSE(find(QStringLiteral("account-add")));
    EXPECT_FALSE(find(QStringLiteral("account-switch-acc-old")));
}

TEST_F(AccountsScreenTest, AHeldSwitchSendsOneRequest)
{
    auto* screen = open(new app::AccountsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    // Set after the load and before the click, so the PATCH is recorded but its answer waits. That
    // keeps the call in flight for the checks below.
    ledger.holdWrites = true;
    auto* button = find<QAbstractButton>(QStringLiteral("account-switch-acc-bank"));
    button->click();
    ASSERT_TRUE(waitFor([&] { return requests("PATCH", "accounting/accounts/acc-bank") == 1; }));
    EXPECT_FALSE(button->isEnabled());
    // click() does nothing on a disabled button. The event loop then runs once, so that a second
    // request, if one were sent, would have a chance to show up in the count.
    button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(requests("PATCH", "accounting/accounts/acc-bank"), 1);
    server.releaseHeld();
    // One GET from opening the screen and one from the reload, which comes only after the held
    // answer is released.
    ASSERT_TRUE(waitFor([&] { return requests("GET", "accounting/accounts") == 2; }));
}

TEST_F(AccountsScreenTest, TheNewAccountDialogOffersTheKindsOfItsTypeAndSendsTrimmedTexts)
{
    auto* screen = open(new app::AccountsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    click(QStringLiteral("account-add"));
    auto* type = inDialog<QComboBox>(QStringLiteral("account-type"));
    auto* kind = inDialog<QComboBox>(QStringLiteral("account-kind"));
    ASSERT_TRUE(type && kind);
    EXPECT_EQ(type->currentText(), QStringLiteral("Expenses"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("expense"));
    // Reads the box anew on each call, since choosing another type refills it.
    const auto kinds = [kind] {
        QStringList shown;
        for (int i = 0; i < kind->count(); ++i)
            shown << kind->itemText(i);
        return shown;
    };
    // Chosen by the item's data, not its label, so a change of wording on screen does not break
    // the step.
    type->setCurrentIndex(type->findData(QStringLiteral("asset")));
    EXPECT_EQ(kinds(), QStringList({"current asset", "bank", "cash", "fixed asset"}));
    // After a refill the first kind of the new type is selected.
    EXPECT_EQ(kind->currentText(), QStringLiteral("current asset"));
    type->setCurrentIndex(type->findData(QStringLiteral("equity")));
    EXPECT_EQ(kinds(), QStringList({"equity"}));
    // Going by way of equity and back shows that the kinds are replaced each time, not added up.
    // Cash is then picked so that the body differs from the preselected first kind.
    type->setCurrentIndex(type->findData(QStringLiteral("asset")));
    kind->setCurrentIndex(kind->findData(QStringLiteral("cash")));
    // Trimmed, this is the code the bank account already has, so the server refuses it. The
    // refusal also shows that the spaces were gone before the codes were compared.
    typeInto(QStringLiteral("account-code"), QStringLiteral(" 1010 "));
    typeInto(QStringLiteral("account-name"), QStringLiteral("  Petty cash "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(
        waitFor([&] { return snack() == QStringLiteral("Another account has this code."); }));
    // type and subtype go out as the items' data: "asset" and "cash".
    EXPECT_EQ(
        lastBody(QStringLiteral("accounting/accounts")),
        Json({{"code", "1010"}, {"name", "Petty cash"}, {"type", "asset"}, {"subtype", "cash"}}));

    // A second dialog with a free code and the type left alone. The row appears once the list has
    // the new account.
    click(QStringLiteral("account-add"));
    typeInto(QStringLiteral("account-code"), QStringLiteral("1030"));
    typeInto(QStringLiteral("account-name"), QStringLiteral("Float"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("account-1030")) != nullptr; }));
    // The new dialog started from its defaults again: the asset and cash chosen in the refused one
    // were not carried over.
    EXPECT_EQ(window.text(QStringLiteral("account-1030-subtitle")), QStringLiteral("expense"));
}

} // namespace
} // namespace pos::test
