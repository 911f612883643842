// A business server on this computer for pairing a till by hand: one seeded business with an
// owner, a cashier and a staff PIN, served until stopped. Test support, never installed.
#include "tests/support/fake_accounts.h"

#include <QCoreApplication>

#include <iostream>

namespace {

using pos::test::FakeAccounts;
using pos::test::FakeBackOffice;
using pos::test::FakeBusinessServer;
using Json = nlohmann::ordered_json;

void seed(FakeBusinessServer& server, FakeAccounts& accounts)
{
    auto& business = server.business();
    business.staff = Json::array({{{"id", "staff-1"},
                                   {"name", "Cy Cashier"},
                                   {"role", "cashier"},
                                   {"permissions", Json::array()},
                                   {"discount_limit_percent", 10},
                                   {"pin_version", 1}}});
    business.staffPins["staff-1"] = "1234";
    accounts.addAccount("corner", "Corner Pharmacy", "owner@corner.test", "owner-pass", "owner");
    accounts.addAccount("corner", "Corner Pharmacy", "cashier@corner.test", "cashier-pass", "pos");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeBusinessServer server;
    FakeBackOffice backOffice(server);
    FakeAccounts accounts(server, backOffice);
    seed(server, accounts);
    accounts.onSignIn = [](const std::string& email, const std::string& business) {
        std::cout << "signed in: " << email << " (business " << business << ")" << std::endl;
    };

    const std::string address = server.address().toString().toStdString();
    std::cout << "fake business server at " << address << "\n"
              << "start the till with ROVALEN_DEFAULT_SERVER=" << address << "\n"
              << "account sign-ins (business corner):\n"
              << "  owner@corner.test / owner-pass (owner)\n"
              << "  cashier@corner.test / cashier-pass (till)\n"
              << "staff PIN: Cy Cashier / 1234\n"
              << "stop with Ctrl+C" << std::endl;
    return app.exec();
}
