// The customers and sales reports modules as a manager uses them, each made from the shell's
// screen table and pushed on a page stack: find a customer, invoice them, take a payment and
// see the balance drop; show a store's figures and export them into Downloads.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/shell/screen_table.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/environment_override.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

namespace pos::test {
namespace {

// Runs two back-office modules from their first page to the server's records and back, clicking
// and typing in the window while the fake server answers. Requests are answered through the event
// loop, so each step waits for what it should show before the next one acts on it. The tests fill
// the fakes before opening a module, because its first load reads them. Afterwards they check both
// what the screen shows and what the server was asked or recorded.
class ModulesEndToEndTest : public ModuleTest {
protected:
    // The module goes on top of a blank first page, so it stands at depth 2 and has a page to go
    // back to. `open` has to come before `PageStack::of`, which finds the stack through the page
    // already on it.
    QWidget* openModule(const char* id)
    {
        auto* root = new QWidget;
        auto* screen = app::makeScreen(app::moduleScreenKey(QString::fromLatin1(id)), providers);
        open(root);
        app::PageStack::of(root)->push(screen);
        return screen;
    }
    // Formats the expected amount with the app's own function, so the checks don't fix a currency
    // format.
    static QString money(std::int64_t amount) { return app::formattedAmount(amount); }
};

TEST_F(ModulesEndToEndTest, AManagerInvoicesACustomerTakesAPaymentAndGoesBackToTheList)
{
    customers.customers = {
        {{"id", "c1"}, {"name", "Amina Haddad"}, {"phone", "555"}, {"balance", 0}},
        {{"id", "c2"}, {"name", "Bruno Silva"}, {"balance", 0}},
    };
    openModule("customers");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("customer-Bruno Silva")); }));
    auto* search = shownOne<QLineEdit>(QStringLiteral("customer-search"));
    search->setText(QStringLiteral("amina"));
    QTest::keyClick(search, Qt::Key_Return);
    // Bruno's row serves as the sign: it was there with the full list, so its going shows that the
    // search took effect.
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("customer-Bruno Silva")); }));
    click(QStringLiteral("customer-Amina Haddad"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("customer-invoice")); }));
    // The blank page, the list and the customer.
    EXPECT_EQ(stack->depth(), 3);

    click(QStringLiteral("customer-invoice"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    fill(QStringLiteral("invoice-description"), QStringLiteral("Delivery"));
    fill(QStringLiteral("invoice-quantity"), QStringLiteral("2"));
    fill(QStringLiteral("invoice-price"), QStringLiteral("40"));
    press(QStringLiteral("invoice-save"));
    // Two at 40 make 80.00, which is 8000 in the minor units that `money` takes.
    ASSERT_TRUE(
        waitFor([&] { return textOf(QStringLiteral("customer-balance")).contains(money(8000)); }));
    ASSERT_EQ(customers.invoices.size(), 1u);

    click(QStringLiteral("customer-payment"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    fill(QStringLiteral("payment-amount"), QStringLiteral("30"));
    // Picks the second account in place of the one preselected; the receipt checked below shows
    // that the choice was sent.
    inDialog<QComboBox>(QStringLiteral("payment-account"))->setCurrentIndex(1);
    press(QStringLiteral("payment-save"));
    // The payment of 30.00 leaves 8000 - 3000 = 5000.
    ASSERT_TRUE(
        waitFor([&] { return textOf(QStringLiteral("customer-balance")).contains(money(5000)); }));
    EXPECT_EQ(customers.receipts.back()["account_id"], "acc-bank");
    EXPECT_TRUE(shown(QStringLiteral("report-customer-statement")));

    // Counted before going back, so that the wait below can tell a new load from the earlier ones.
    const qsizetype listLoads = requests(QStringLiteral("customers")).size();
    stack->back();
    ASSERT_TRUE(waitFor([&] { return requests(QStringLiteral("customers")).size() > listLoads; }));
    // The reload keeps the search typed before the customer was opened.
    EXPECT_EQ(queryOf(requests(QStringLiteral("customers")).back())[QStringLiteral("search")],
              QStringLiteral("amina"));
    ASSERT_TRUE(waitFor([&] {
        return textOf(QStringLiteral("customer-Amina Haddad-trailing")).contains(money(5000));
    }));
}

TEST_F(ModulesEndToEndTest, AManagerShowsAStoresFiguresAndExportsThemIntoDownloads)
{
    QTemporaryDir home;
    EnvironmentOverride environment;
    // Downloads is found from the home directory, so this keeps the export inside the temporary
    // one. The config directory is moved as well, because on Linux the user's own settings there
    // can name another Downloads folder.
    environment.set("HOME", home.path().toUtf8().constData());
    environment.set("XDG_CONFIG_HOME",
                    home.filePath(QStringLiteral("config")).toUtf8().constData());
    catalogue.locations = {{{"id", "loc-1"}, {"name", "Main street"}},
                           {{"id", "loc-2"}, {"name", "Harbour"}}};
    reports.salesAt["loc-2"] = {{"current", {{"net", 4200}, {"sales", 3}}}};
    reports.exportName = "harbour-sales.csv";
    reports.exportBytes = "store,net\nHarbour,4200\n";

    openModule("reports");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("report-stores")); }));
    // The third entry is the Harbour store, as the `location_id` checked at the end confirms.
    shownOne<QComboBox>(QStringLiteral("filter-location"))->setCurrentIndex(2);
    click(QStringLiteral("filter-show"));
    // Waits for both signs of the new figures: the store's net on the card, and the breakdown by
    // store gone now that one store is chosen.
    ASSERT_TRUE(waitFor([&] {
        auto* card = shownOne<app::FigureCard>(QStringLiteral("sales-figures-0"));
        return card && card->valueText() == money(4200) && !shown(QStringLiteral("report-stores"));
    }));

    // The entry is found by its object name and triggered directly, so the menu need not be open.
    for (QAction* action : window.find<QMenu>(QStringLiteral("reports-export-menu"))->actions())
        if (action->objectName() == QStringLiteral("export-sales"))
            action->trigger();
    const QString saved = QDir(home.filePath(QStringLiteral("Downloads")))
                              .filePath(QStringLiteral("harbour-sales.csv"));
    // The message names the full path, and waiting for it also ensures that the export has ended
    // before the file is opened.
    ASSERT_TRUE(waitFor([&] {
        return snack() == l.accSavedTo(app::ltrIsolated(QDir::toNativeSeparators(saved)));
    }));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "store,net\nHarbour,4200\n");
    // The export has to carry the store chosen in the filter, or the file would cover other stores
    // than the screen.
    EXPECT_EQ(
        queryOf(
            requests(QStringLiteral("reports/sales/export")).back())[QStringLiteral("location_id")],
        QStringLiteral("loc-2"));
}

} // namespace
} // namespace pos::test
