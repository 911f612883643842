// The financial reports against the fake server over loopback: what each report is asked
// with, answers that come late, party lists that belong to another report, the session, and
// the files an export saves.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/accounting/financial_reports_screen.h"
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"
#include "tests/pos_app/screens/back_office/cut_short_note.h"
#include "tests/support/endless_pages.h"
#include "tests/support/environment_override.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

namespace pos::test {
namespace {

// Opens the reports screen on a fixed date, picks reports, filters and exports as a person would,
// and checks both the table drawn and the requests the server recorded. Choosing a report may run
// it at once or may first load a list of parties, so much of the work here is about answers that
// arrive in the wrong order. Such tests hold an answer, move the screen on, release the answer and
// then run another report. Once that later run is drawn, the late answer has had its chance to do
// harm. Export tests save real files under a temporary home folder.
class FinancialReportsTest : public AccountingTest {
protected:
    // The 45 customers are enough to need several pages once a test makes the page size small.
    FinancialReportsTest()
    {
        // Fixes the day before a screen is opened, so the default range is 1 to 15 March 2024
        // whenever the tests run.
        today(QDate(2024, 3, 15));
        for (int n = 1; n <= 45; ++n)
            customers.customers.push_back({{"id", "cus-" + std::to_string(n)},
                                           {"name", "Customer " + std::to_string(n)},
                                           {"balance", 0}});
    }
    // The screen runs its first report by itself, so this waits until that table is drawn. Each
    // test therefore starts with one profit and loss request on record.
    app::FinancialReportsScreen* openReports()
    {
        auto* screen = open(new app::FinancialReportsScreen(providers));
        EXPECT_TRUE(waitFor([&] { return shownReport() == "profit-and-loss"; }));
        return screen;
    }
    // The report view on screen; none without one.
    QWidget* shownView()
    {
        // Visibility is asked relative to the window, so a view hidden inside it is passed over
        // whether or not the window itself is on screen.
        for (auto* shown : window.window().findChildren<app::ReportTableView*>())
            if (shown->isVisibleTo(&window.window()))
                return shown;
        return nullptr;
    }
    // The key of the report drawn; empty without one.
    std::string shownReport()
    {
        // Views are named "report-" plus the key, and mid(7) cuts that prefix off:
        // "report-trial-balance" gives "trial-balance".
        QWidget* view = shownView();
        return view ? view->objectName().mid(7).toStdString() : std::string();
    }
    // Picks a report as a person would. The last turn of the event loop lets the screen react
    // before the caller looks, but the report's answer still has to be waited for.
    void choose(const char* key)
    {
        auto* choice = find<QComboBox>(QStringLiteral("report-choice"));
        ASSERT_TRUE(choice);
        const int index = choice->findData(QLatin1String(key));
        choice->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which Qt sends only for a choice
        // made by the user, so it is sent by hand.
        emit choice->activated(index);
        QCoreApplication::processEvents();
    }
    std::vector<RecordedRequest> runs(const char* key) const
    {
        return gets(QStringLiteral("accounting/reports/") + QLatin1String(key));
    }
    // Triggers the menu's action by its name without opening the menu. A format that is not in the
    // menu triggers nothing, which the callers notice when the request they wait for does not
    // come.
    void exportAs(const char* format)
    {
        auto* menu = find<QMenu>(QStringLiteral("report-export-menu"));
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->objectName() == QStringLiteral("report-export-") + QLatin1String(format))
                action->trigger();
        QCoreApplication::processEvents();
    }
    // The general ledger chosen, its list of accounts asked for and not answered yet.
    void chooseTheLedgerWithItsAccountsHeld()
    {
        // The answer is made from the chart as it stands now and kept back by the server, for one
        // request only.
        server.fault(FakeAnswer::json(200, {{"data", catalogue.accounts}}).held(),
                     QStringLiteral("accounting/accounts"), 1);
        choose("general-ledger");
        // Waits until the request has reached the server. Otherwise the caller might change the
        // report before the list was ever asked for, and there would be no late answer to test.
        ASSERT_TRUE(waitFor([&] { return !gets(QStringLiteral("accounting/accounts")).empty(); }));
    }
    // The ids behind the entries, not their texts. The result is empty both when there is no
    // chooser and when the chooser has no entries.
    std::vector<QString> parties()
    {
        std::vector<QString> shown;
        if (auto* box = find<QComboBox>(QStringLiteral("filter-party")))
            for (int i = 0; i < box->count(); ++i)
                shown.push_back(box->itemData(i).toString());
        return shown;
    }
};

// Walks through five reports on one screen, since what a change of report keeps, drops or hides
// matters as much as each query: a range, a single day, no parameter at all, a range with an
// account and a range with a customer.
TEST_F(FinancialReportsTest, EachReportIsAskedWithItsOwnParameters)
{
    openReports();
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(runs("profit-and-loss").size(), 1U);
    EXPECT_EQ(queryOf(runs("profit-and-loss")[0]),
              (Query{{"from", "2024-03-01"}, {"to", "2024-03-15"}}))
        << "on open: the first of the month to today";

    choose("balance-sheet");
    ASSERT_TRUE(waitFor([&] { return shownReport() == "balance-sheet"; }));
    EXPECT_EQ(queryOf(runs("balance-sheet").back()), (Query{{"as_of", "2024-03-15"}}));
    // The range filters must be gone, not just unused, once a report takes a single day.
    EXPECT_FALSE(find(QStringLiteral("filter-from")));

    choose("bank-reconciliation");
    ASSERT_TRUE(waitFor([&] { return shownReport() == "bank-reconciliation"; }));
    EXPECT_EQ(runs("bank-reconciliation").back().query, QString());
    EXPECT_FALSE(find(QStringLiteral("filter-as-of")));

    choose("general-ledger");
    ASSERT_TRUE(waitFor([&] { return shownReport() == "general-ledger"; }));
    // The first run carries no account_id although the chooser is filled: nothing has been picked
    // yet.
    EXPECT_EQ(queryOf(runs("general-ledger").back()),
              (Query{{"from", "2024-03-01"}, {"to", "2024-03-15"}}));
    EXPECT_EQ(parties(),
              (std::vector<QString>{"acc-bank", "acc-cash", "acc-stock", "acc-sales", "acc-rent"}));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("filter-party"))->itemText(0),
              QStringLiteral("1010 Current account"));
    // Entry 1 is acc-cash, the second in the list above, and it turns up as account_id after the
    // next run.
    find<QComboBox>(QStringLiteral("filter-party"))->setCurrentIndex(1);
    find<app::DateField>(QStringLiteral("filter-from"))->setValue(QStringLiteral("2024-02-01"));
    QCoreApplication::processEvents();
    // Still the one run that choosing the report started; the new filters wait for the run button.
    EXPECT_EQ(runs("general-ledger").size(), 1U) << "a changed date or party runs nothing";
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] { return runs("general-ledger").size() == 2; }));
    EXPECT_EQ(queryOf(runs("general-ledger").back()),
              (Query{{"from", "2024-02-01"}, {"to", "2024-03-15"}, {"account_id", "acc-cash"}}));

    // With 20 to a page, 45 customers come as 20, 20 and 5, which makes the three requests counted
    // below.
    customers.pageSize = 20;
    choose("customer-statement");
    ASSERT_TRUE(waitFor([&] { return parties().size() == 45; }));
    EXPECT_EQ(gets(QStringLiteral("customers")).size(), 3U) << "every page of customers";
    // Unlike the ledger, a statement does not run on being chosen; it waits for the button.
    EXPECT_EQ(shownReport(), "") << "the old table goes and nothing runs";
    EXPECT_TRUE(runs("customer-statement").empty());
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] { return runs("customer-statement").size() == 1; }));
    EXPECT_EQ(queryOf(runs("customer-statement").back()),
              (Query{{"from", "2024-02-01"}, {"to", "2024-03-15"}}))
        << "no customer chosen: the range alone, the dates kept from the report before";
}

// The statements' customers and suppliers, and the expense form's suppliers (the same fixture).
TEST_F(FinancialReportsTest, AChooserOfPartiesCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    using Case = ChooserCase;
    // Each case names a chooser, an entry of its normal list and the way to open the screen that
    // has it. The opening is a function because each case is opened twice, first with short lists
    // and then with endless ones.
    const Case cases[] = {
        {"customer statement", QStringLiteral("filter-party"), QStringLiteral("cus-1"),
         [&] {
             openReports();
             choose("customer-statement");
         }},
        {"supplier statement", QStringLiteral("filter-party"), QStringLiteral("sup-1"),
         [&] {
             openReports();
             choose("supplier-statement");
         }},
        {"expense", QStringLiteral("expense-supplier"), QStringLiteral("sup-1"),
         [&] { open(new app::RecordExpenseScreen(providers)); }},
        {"expense tax", QStringLiteral("expense-tax"), QStringLiteral("vat"),
         [&] { open(new app::RecordExpenseScreen(providers)); }},
    };
    // The note shown with the chooser once it offers `entry`; empty when there is none.
    const auto noteWith = [&](const Case& c, const QString& entry) -> QString {
        // Opens a new screen each time, so the lists are read again under whatever the server
        // serves now. The entry is waited for because a chooser exists before its list has come.
        c.open();
        EXPECT_TRUE(waitFor([&] {
            auto* box = find<QComboBox>(c.box);
            return box && box->findData(entry) >= 0;
        }));
        return noteBeside(find<QComboBox>(c.box));
    };
    // The round with complete lists has to come first, because the endless pages set up below take
    // over the same paths.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, c.first), QString()) << "read to its end";
    }

    // The answers hold one party for each page, named after the page, so an entry tells which page
    // it was read from.
    for (const QString& path :
         {QStringLiteral("customers"), QStringLiteral("suppliers"), QStringLiteral("taxes")})
        serveEndlessPages(server, path, [](int page) -> Json {
            return {{"id", "p-" + std::to_string(page)}, {"name", "Party"}};
        });
    // The entry of the last page the app will read. Waiting for it means the reading has reached
    // its limit, and only then is the note looked for.
    const QString last = QStringLiteral("p-") + QString::number(app::ManagerApi::maxPages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, last), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

// First a second run of the same report is held and the button must wait for it; then another
// report is chosen and drawn while the old answer is still out. The release comes last, when
// nothing on screen asks for that answer any more.
TEST_F(FinancialReportsTest, AnAnswerOlderThanTheLatestRunOrChoiceChangesNothing)
{
    openReports();
    // Set only after the first report is drawn, so the run that is held is the second one.
    accounting.holdReports = true;
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] { return runs("profit-and-loss").size() == 2; }));
    EXPECT_FALSE(enabled(QStringLiteral("report-run")));
    // A click on the disabled button must not add a third request.
    click(QStringLiteral("report-run"));
    EXPECT_EQ(runs("profit-and-loss").size(), 2U) << "Show waits while its run goes on";
    EXPECT_TRUE(enabled(QStringLiteral("report-export"))) << "an export is free during a run";

    // Lets new reports be answered at once. The run already held stays held until releaseHeld().
    accounting.holdReports = false;
    choose("trial-balance");
    ASSERT_TRUE(waitFor([&] { return shownReport() == "trial-balance"; }));
    EXPECT_TRUE(enabled(QStringLiteral("report-run"))) << "busy belongs to the newest run";
    EXPECT_FALSE(
        find<QProgressBar>(QStringLiteral("report-progress"))->isVisibleTo(&window.window()));
    settle();
    // A QPointer turns null when its widget is deleted. The next table has the same key as this
    // one, so the deletion is what tells the new drawing from the old.
    const QPointer<QWidget> before = shownView();
    server.releaseHeld();
    // Another run asked after the late answer was sent; until it is drawn, no view of the late
    // report may appear.
    bool lateShown = false;
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] {
        // Once true, the flag stays true, so a late view seen at any one check counts even if it
        // is replaced before the wait ends.
        lateShown = lateShown ||
            !window.window()
                 .findChildren<QWidget*>(QStringLiteral("report-profit-and-loss"))
                 .isEmpty();
        // Three signs together mean that the newer run is done: the old table is deleted, a table
        // of the same report is shown, and the button is free again.
        return !before && shownReport() == "trial-balance" && enabled(QStringLiteral("report-run"));
    }));
    EXPECT_FALSE(lateShown) << "the late profit and loss is dropped";
}

// Leaves the ledger for a report that has a party list of its own. The late accounts would fit
// into the same chooser, so the test checks that the customers stay in it.
TEST_F(FinancialReportsTest, ALatePartyListFillsOnlyTheReportItWasFor)
{
    openReports();
    chooseTheLedgerWithItsAccountsHeld();
    choose("customer-statement");
    // The customers have to be in the chooser before the accounts are released; otherwise the
    // accounts would not be the late answer.
    ASSERT_TRUE(waitFor([&] { return parties().size() == 45; }));
    server.releaseHeld();
    // A statement run after the late accounts were sent: once it is drawn, they have come.
    find<QComboBox>(QStringLiteral("filter-party"))->setCurrentIndex(1);
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] { return shownReport() == "customer-statement"; }));
    // Entry 1 is the second customer, so the id sent shows that the choice was made from the
    // customers' list and not from the accounts.
    EXPECT_EQ(queryOf(runs("customer-statement")[0]).at("customer_id"), QStringLiteral("cus-2"));
    EXPECT_EQ(parties().size(), 45U) << "the accounts came late and are not shown";
    EXPECT_EQ(parties().front(), QStringLiteral("cus-1"));
    EXPECT_TRUE(runs("general-ledger").empty()) << "the abandoned choice runs nothing";
}

// The other way of leaving the ledger: the new report has no chooser at all, so a late list must
// neither bring one back nor start a run.
TEST_F(FinancialReportsTest, APartyListThatComesAfterAReportWithoutPartiesWasChosenIsDropped)
{
    openReports();
    chooseTheLedgerWithItsAccountsHeld();
    choose("trial-balance");
    ASSERT_TRUE(waitFor([&] { return shownReport() == "trial-balance"; }));
    server.releaseHeld();
    // A run asked after the late accounts were sent: once it is drawn, they have come.
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] {
        // Asks for at least two and not exactly two, so that a run too many is reported by the
        // count below instead of ending as a timeout.
        return runs("trial-balance").size() >= 2 && enabled(QStringLiteral("report-run"));
    }));
    // One run from choosing the report and one from the button.
    EXPECT_EQ(runs("trial-balance").size(), 2U) << "the late list starts no run";
    EXPECT_EQ(shownReport(), "trial-balance");
    EXPECT_TRUE(parties().empty()) << "the accounts came late and are not shown";
    EXPECT_TRUE(runs("general-ledger").empty()) << "the abandoned choice runs nothing";
}

// The statement's title, column headings and balance are the app's own words in the person's
// language; what is the server's own (the customer's name) stays as it came.
TEST_F(FinancialReportsTest, TheCustomerStatementIsWrittenInThePersonsLanguage)
{
    // Set on the window before the screen is opened, because child widgets take over the locale of
    // their parent.
    window.window().setLocale(QLocale(QStringLiteral("ar")));
    // A scope guard, since a failed ASSERT leaves the test early and the locale would otherwise
    // stay on the window.
    const auto english = qScopeGuard([this] { window.window().unsetLocale(); });
    const auto arabic = rightToLeft();
    // Hides the fixture's own l, so the texts expected below are the Arabic ones.
    const auto l = app::lookupAppLocalizations(QLocale(QStringLiteral("ar")));
    openReports();
    choose("customer-statement");
    ASSERT_TRUE(waitFor([&] { return parties().size() == 45; }));
    find<QComboBox>(QStringLiteral("filter-party"))->setCurrentIndex(1);
    click(QStringLiteral("report-run"));
    ASSERT_TRUE(waitFor([&] { return shownReport() == "customer-statement"; }));
    // Gives an empty text when the label is missing, so the comparison fails with both values
    // shown instead of crashing on a null pointer.
    const auto text = [this](const QString& name) {
        auto* shown = find<app::ThemedText>(name);
        return shown ? plain(shown->text()) : QString();
    };
    EXPECT_EQ(text(QStringLiteral("report-title")), l.accReportCustomerStatement());
    // Entry 1 is "Customer 2", and that name must come through untranslated in the Arabic
    // subtitle.
    EXPECT_TRUE(text(QStringLiteral("report-subtitle")).contains(u"Customer 2"));
    // Each heading is found by the column's key, which stays the same in every language; only its
    // text is compared with the translation.
    const std::pair<const char*, QString> headings[] = {{"date", l.accDate()},
                                                        {"reference", l.accReference()},
                                                        {"debit", l.accDebit()},
                                                        {"credit", l.accCredit()},
                                                        {"balance", l.accBalance()}};
    for (const auto& [key, heading] : headings)
        EXPECT_EQ(text(QStringLiteral("report-head-") + QLatin1String(key)), heading) << key;
    auto* balance = find<app::FigureCard>(QStringLiteral("report-figure-0"));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->labelText(), l.accBalance());
}

// The same 401 is given to an export and then to a run. The export has to come first, because the
// refused run ends the session and leaves nothing to export from.
TEST_F(FinancialReportsTest, ARefusedRunEndsTheSessionARefusedExportDoesNot)
{
    QTemporaryDir home;
    EnvironmentOverride environment;
    // Points the home folder at a temporary one, so that nothing is written to the real one.
    environment.set("HOME", home.path().toUtf8().constData());
    openReports();
    server.fault(FakeAnswer::error(401, "unauthenticated"),
                 QStringLiteral("accounting/reports/profit-and-loss/export"), 1);
    exportAs("pdf");
    ASSERT_TRUE(waitFor([&] {
        return server.requestsTo(QStringLiteral("accounting/reports/profit-and-loss/export"))
                   .size() == 1;
    }));
    // The message is waited for before the session is checked. Right after the request the user
    // would still be signed in whatever the screen did with the refusal.
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); })) << "the failure is told";
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(shownReport(), "profit-and-loss") << "a failed export leaves the screen as it was";

    // Aimed at the report's own path this time, without the export part.
    server.fault(FakeAnswer::error(401, "unauthenticated"),
                 QStringLiteral("accounting/reports/profit-and-loss"), 1);
    click(QStringLiteral("report-run"));
    EXPECT_TRUE(waitFor([&] { return !signedIn(); }));
}

// Exports the same report under several suggested names and looks for each file on disk. A
// server's suggestion must end up as one plain file name inside the downloads folder, and a file
// already there must survive.
TEST_F(FinancialReportsTest, ExportsAreSavedUnderASafeNewName)
{
    QTemporaryDir home;
    EnvironmentOverride environment;
    environment.set("HOME", home.path().toUtf8().constData());
    // On Linux, Qt reads the place of the downloads folder from a file in the configuration
    // folder. Pointing that at an empty place keeps the settings of the machine out, so Downloads
    // under the temporary home is used.
    environment.set("XDG_CONFIG_HOME",
                    home.filePath(QStringLiteral("config")).toUtf8().constData());
    const QDir downloads(home.filePath(QStringLiteral("Downloads")));
    QDir().mkpath(downloads.path());
    openReports();
    // Changed without running the report again, so the exports below show that they take the
    // filters as they stand and not those of the table on screen.
    find<app::DateField>(QStringLiteral("filter-to"))->setValue(QStringLiteral("2024-03-10"));

    struct Case {
        const char* name;
        // Empty when the server suggests no name at all, which is different from a name that
        // cannot be used.
        std::optional<std::string> suggested;
        const char* format;
        QString saved;
    };
    // The order matters for the last case: it repeats the first and gets " (2)" before the
    // extension because profit-and-loss.csv is there by then. A missing name and ".." both fall
    // back on the report's key with the format as extension. A name that can be kept gets no
    // extension added, so "CON" exported as xlsx is saved as "_CON".
    const Case cases[] = {
        {"no name: the report and the format", std::nullopt, "csv", "profit-and-loss.csv"},
        {"folder parts dropped", "../../x.csv", "csv", "x.csv"},
        {"a dot-dot name", "..", "pdf", "profit-and-loss.pdf"},
        {"a device name is no longer one", "CON", "xlsx", "_CON"},
        {"a stream name is no longer one", "a:b", "pdf", "a_b"},
        {"the same name again keeps the first", std::nullopt, "csv", "profit-and-loss (2).csv"},
    };
    int exported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accounting.exportName = c.suggested;
        // Different bytes for each case, so the content of a file tells which export wrote it.
        accounting.exportBytes = QByteArray("bytes of ") + c.name;
        exportAs(c.format);
        ++exported;
        // Written with the platform's separators, as the message shows it.
        const QString path = QDir::toNativeSeparators(downloads.filePath(c.saved));
        // The message comes after saving, so the file can be read once it appears. It also names
        // the full path, which checks the file name a first time before the file is opened.
        ASSERT_TRUE(waitFor([&] { return snack() == l.accSavedTo(app::ltrIsolated(path)); }))
            << snack().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), accounting.exportBytes);
        const auto asked =
            server.requestsTo(QStringLiteral("accounting/reports/profit-and-loss/export"));
        // The count goes up by exactly one with each case, so an export that was sent twice would
        // be caught here.
        ASSERT_EQ(asked.size(), exported);
        EXPECT_EQ(queryOf(asked.back()),
                  (Query{{"from", "2024-03-01"},
                         {"to", "2024-03-10"},
                         {"format", QLatin1String(c.format)}}))
            << "the parameters as they stand";
        app::SnackBar::of(&window.window())->dismiss();
    }
    // Read again at the end: the first file must still hold the first export's bytes after the
    // second one of the same name.
    QFile first(downloads.filePath(QStringLiteral("profit-and-loss.csv")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "bytes of no name: the report and the format");

    // One more export, kept waiting, to see the button while a download runs. It is counted on top
    // of those the cases made.
    accounting.holdExports = true;
    exportAs("csv");
    ASSERT_TRUE(waitFor([&] {
        return server.requestsTo(QStringLiteral("accounting/reports/profit-and-loss/export"))
                   .size() == exported + 1;
    }));
    EXPECT_FALSE(enabled(QStringLiteral("report-export"))) << "held while it downloads";
    server.releaseHeld();
    // The button has to come back by itself once the download is over.
    EXPECT_TRUE(waitFor([&] { return enabled(QStringLiteral("report-export")); }));
}

} // namespace
} // namespace pos::test
