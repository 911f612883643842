// A business server on this computer to try the till by hand: the demo pharmacy, on a clock
// that runs, served until stopped. It says on its standard output whom it signs in and which
// records the till sends. Test support, never installed.
#include "tests/support/demo_accounting.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_devices.h"
#include "tests/support/demo_team.h"
#include "tests/support/demo_catalog_lists.h"
#include "tests/support/demo_product_editor.h"
#include "tests/support/demo_products.h"
#include "tests/support/demo_today.h"
#include "tests/support/demo_stock.h"
#include "tests/support/demo_stock_levels.h"
#include "tests/support/demo_online_store.h"
#include "tests/support/demo_customers.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/demo_settings.h"
#include "tests/support/demo_purchasing.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_product_editor.h"
#include "tests/support/demo_ledger.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_stock.h"
#include "tests/support/fake_stock_levels.h"
#include "tests/support/fake_online_store.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/fake_sales_reports.h"
#include "tests/support/fake_settings.h"

#include <QCoreApplication>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace pos::test;
    QCoreApplication app(argc, argv);
    FakeBusinessServer server;
    FakeBackOffice backOffice(server);
    FakeAccounts accounts(server, backOffice);
    FakeCatalogue catalogue(server, backOffice);
    FakeDevices devices(server, backOffice);
    FakeCatalogLists catalogLists(server, backOffice, catalogue);
    FakeProductEditor productEditor(server, backOffice, catalogue);
    FakeLedger ledger(server, backOffice, catalogue);
    FakeAccounting accounting(server, backOffice, catalogue, ledger);
    // After the catalogue, whose receipts it takes, and before the stock, which wraps them.
    FakePurchasing purchasing(server, backOffice, catalogue);
    FakeStock stock(server, backOffice, catalogue); // after the catalogue: it wraps its writes
    FakeStockLevels stockLevels(server, backOffice, catalogue, stock); // after the stock
    FakeOnlineStore onlineStore(server, backOffice);
    FakeCustomers customers(server, backOffice);
    FakeSalesReports salesReports(server, backOffice);
    FakeSettings settings(server, backOffice, catalogue); // after the catalogue: it wraps a route
    server.business().clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    seedDemoBusiness(server, accounts);
    seedDemoBackOffice(server.business(), catalogue);
    seedDemoCatalogLists(server.business(), catalogue, catalogLists);
    seedDemoProducts(catalogue);
    seedDemoProductEditor(catalogue);
    seedDemoLedger(ledger, catalogue, QDate::currentDate());
    seedDemoPurchasing(catalogue, purchasing); // before the books, which take its balances
    seedDemoCustomers(catalogue, customers, salesReports); // and the customers' balances
    seedDemoAccounting(accounting, catalogue, purchasing, customers, QDate::currentDate());
    seedDemoToday(server.business(), accounts, backOffice);
    seedDemoStock(catalogue, stock);
    seedDemoOnlineStore(catalogue, onlineStore);
    seedDemoStockLevels(catalogue, stockLevels);
    const std::string devicesGuide = seedDemoDevices(backOffice, devices);
    const std::string teamGuide = seedDemoTeam(server.business(), backOffice, catalogue, devices);
    seedDemoSettings(server.business(), catalogue, devices);
    accounts.onSignIn = [](const std::string& email, const std::string& business) {
        std::cout << "signed in: " << email << " (business " << business << ")" << std::endl;
    };
    server.onPushedRecord = [](const pos::Json& record) {
        std::cout << "received: " << record.value("type", "") << " " << record.value("id", "")
                  << std::endl;
    };
    std::cout << demoGuide(server.address()) << "\n"
              << devicesGuide << "\n"
              << teamGuide << "\n"
              << demoTodayGuide() << std::endl;
    return app.exec();
}
