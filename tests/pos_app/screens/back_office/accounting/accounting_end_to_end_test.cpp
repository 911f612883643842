// An owner keeps the books from the manager home, against the fake server over loopback:
// accounting switched on, an expense paid from the till, the till's balance lower on the way
// back, and a trial balance run and saved as a file.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/manager/manager_area_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"
#include "tests/support/environment_override.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace pos::test {
namespace {

// One long run goes through the screens as an owner would, each step waiting for a named widget or
// a figure before the next begins, as the answers come over loopback. The expense saved on one
// page must show up in the till's figure on the page below it, and the report chosen last must end
// as a file on disk. The date is fixed before any screen opens, and the export's query is checked
// against it.
class AccountingEndToEndTest : public AccountingTest {
protected:
    AccountingEndToEndTest()
    {
        today(QDate(2024, 3, 15));
        app::installScreenParts(providers);
    }
    QString tillFigure()
    {
        for (const auto& [label, value] : figures(QStringLiteral("accounting-figures")))
            if (label == QStringLiteral("Cash in till"))
                return value;
        return QStringLiteral("<none>");
    }
    void choose(const QString& box, const QString& id)
    {
        auto* found = find<QComboBox>(box);
        ASSERT_TRUE(found) << box.toStdString();
        // The entry is picked by the id stored with it and not by its text; an unknown id gives
        // -1, which leaves the box with nothing selected.
        found->setCurrentIndex(found->findData(id));
    }
};

TEST_F(AccountingEndToEndTest, SwitchOnPayAnExpenseFromTheTillAndSaveATrialBalance)
{
    QTemporaryDir home;
    EnvironmentOverride environment;
    // The export is saved under the user's Downloads folder, so the home is moved to a temporary
    // directory. The configuration directory moves too, as a user's own folder settings there
    // could point Downloads elsewhere.
    environment.set("HOME", home.path().toUtf8().constData());
    environment.set("XDG_CONFIG_HOME",
                    home.filePath(QStringLiteral("config")).toUtf8().constData());

    open(new QWidget);
    stack->push(new app::ManagerAreaScreen(providers));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("manager-accounting")) != nullptr; }));
    click(QStringLiteral("manager-accounting"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("accounting-start")) != nullptr; }));
    click(QStringLiteral("accounting-start"));
    press(QStringLiteral("accounting-start-confirm"));
    ASSERT_TRUE(waitFor([&] { return tillFigure() == money(45000); }));
    // Kept to check that going back returns to this same page and not to a new one.
    QWidget* accountingHome = stack->top();

    click(QStringLiteral("accounting-expenses"));
    ASSERT_TRUE(loaded(stack->top()));
    click(QStringLiteral("expense-record"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("expense-form")) != nullptr; }));
    choose(QStringLiteral("expense-account"), QStringLiteral("acc-rent"));
    find<QLineEdit>(QStringLiteral("expense-amount"))->setFocus();
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("expense-amount")), QStringLiteral("12.50"));
    choose(QStringLiteral("expense-paid-from"), QStringLiteral("acc-cash"));
    click(QStringLiteral("expense-save"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("expense-EX-1")) != nullptr; }));
    back();
    ASSERT_EQ(stack->top(), accountingHome);
    // The amount typed as 12.50 is 1250 in minor units, so the till goes from 45000 to 43750. The
    // figure is waited for, since the page was loaded before the expense existed.
    EXPECT_TRUE(waitFor([&] { return tillFigure() == money(45000 - 1250); }));

    click(QStringLiteral("accounting-reports"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("report-profit-and-loss")) != nullptr; }));
    auto* choice = find<QComboBox>(QStringLiteral("report-choice"));
    const int index = choice->findData(QStringLiteral("trial-balance"));
    choice->setCurrentIndex(index);
    // Qt emits activated only when a person picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand.
    emit choice->activated(index);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("report-trial-balance")) != nullptr; }));
    // The action is triggered by its object name, without opening the menu, which would need a
    // popup on screen.
    for (QAction* action : find<QMenu>(QStringLiteral("report-export-menu"))->actions())
        if (action->objectName() == QStringLiteral("report-export-csv"))
            action->trigger();
    const QString saved = QDir(home.filePath(QStringLiteral("Downloads")))
                              .filePath(QStringLiteral("trial-balance.csv"));
    EXPECT_TRUE(waitFor([&] { return QFile::exists(saved); }));
    // The date in the query is the fixed 15 March 2024, so the result does not depend on the day
    // the test runs.
    EXPECT_EQ(
        queryOf(
            server.requestsTo(QStringLiteral("accounting/reports/trial-balance/export")).back()),
        (Query{{"as_of", "2024-03-15"}, {"format", "csv"}}));
}

} // namespace
} // namespace pos::test
