// A business server on this computer to try the till by hand: the demo pharmacy, on a clock
// that runs, served until stopped. It says on its standard output whom it signs in and which
// records the till sends. Test support, never installed.
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_customers.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_sales_reports.h"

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
    FakeCustomers customers(server, backOffice);
    FakeSalesReports salesReports(server, backOffice);
    server.business().clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    seedDemoBusiness(server, accounts);
    seedDemoBackOffice(server.business(), catalogue);
    seedDemoCustomers(catalogue, customers, salesReports);
    accounts.onSignIn = [](const std::string& email, const std::string& business) {
        std::cout << "signed in: " << email << " (business " << business << ")" << std::endl;
    };
    server.onPushedRecord = [](const pos::Json& record) {
        std::cout << "received: " << record.value("type", "") << " " << record.value("id", "")
                  << std::endl;
    };
    std::cout << demoGuide(server.address()) << std::endl;
    return app.exec();
}
