// A business server on this computer to try the till by hand: the demo pharmacy, on a clock
// that runs, served until stopped. It says on its standard output whom it signs in and which
// records the till sends. Test support, never installed.
#include "tests/support/demo_corner_pharmacy.h"
#include "tests/support/fake_whole_business.h"

#include <QCoreApplication>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace pos::test;
    QCoreApplication app(argc, argv);
    FakeWholeBusiness business;
    business.server.business().clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    const std::string guide = seedCornerPharmacy(business);
    business.accounts.onSignIn = [](const std::string& email, const std::string& businessCode) {
        std::cout << "signed in: " << email << " (business " << businessCode << ")" << std::endl;
    };
    business.onPushedRecord = [](const pos::Json& record) {
        std::cout << "received: " << record.value("type", "") << " " << record.value("id", "")
                  << std::endl;
    };
    // Under `make demo` the server lives as long as the till beside it.
    const bool withTill = qEnvironmentVariableIsSet("ROVALEN_DEMO_TILL");
    std::cout << guide << "\n\n"
              << (withTill ? "Closing the till stops this server." : "Stop with Ctrl+C")
              << std::endl;
    return app.exec();
}
