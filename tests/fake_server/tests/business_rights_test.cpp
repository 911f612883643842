// Each back-office route of the demo business answers only the roles whose module rights allow
// it, by the same table the client's module catalogue offers modules by.
#include "tests/fake_server/tests/business_fixture.h"
#include "tests/support/fake_rights.h"

namespace pos::test {
namespace {

// A route that needs a module the catalogue does not guard would be refused to everyone, and one
// that needs none while not declared open would be served to every role.
TEST_F(BusinessTest, EveryBackOfficeRouteNeedsAModuleTheCatalogueGuardsOrIsDeclaredOpen)
{
    for (const auto& [method, path] : business.server.routeKeys()) {
        const QString called =
            path.endsWith(QLatin1Char('*')) ? path.chopped(1) + QStringLiteral("x") : path;
        const auto module = moduleOfRoute(method, called);
        if (openToEverySignedInUser(method, called))
            EXPECT_FALSE(module) << method.toStdString() << " " << path.toStdString();
        else
            EXPECT_TRUE(module && guardedModule(*module))
                << method.toStdString() << " " << path.toStdString() << " "
                << module.value_or("none");
    }
}

// Every back-office route, read or write, refuses a request without a live manager token before
// it does anything; only signing in and the account's own routes go without one.
TEST_F(BusinessTest, EveryBackOfficeRouteRefusesARequestWithoutALiveToken)
{
    token = "manager-token-expired";
    const std::size_t journals = business.ledger.journals.size();
    for (const auto& [method, path] : business.server.routeKeys()) {
        if (path.startsWith(QLatin1String("device/")) || path.startsWith(QLatin1String("rv/")) ||
            (path.startsWith(QLatin1String("app/")) && path != QLatin1String("app/password")) ||
            (method == "POST" && path == QLatin1String("auth/token")))
            continue;
        const QString called =
            path.endsWith(QLatin1Char('*')) ? path.chopped(1) + QStringLiteral("x") : path;
        const auto [status, answer] = backOffice(method, called, Json::object());
        EXPECT_EQ(status, 401) << method.toStdString() << " " << path.toStdString();
    }
    EXPECT_EQ(business.ledger.journals.size(), journals);
}

TEST_F(BusinessTest, ARoleIsRefusedWhatItsModulesDoNotOfferAndServedTheRest)
{
    struct Case {
        const char* email;
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"stock@corner.test", "reports/today", 403},
        {"stock@corner.test", "accounting/journals", 403},
        {"stock@corner.test", "accounting/accounts", 403},
        {"stock@corner.test", "staff", 403},
        {"stock@corner.test", "products", 200},
        {"stock@corner.test", "stock-levels", 200},
        {"stock@corner.test", "transfers", 200},
        {"stock@corner.test", "locations", 200},
        {"manager@corner.test", "reports/today", 200},
        {"manager@corner.test", "accounting/journals", 200},
        {"manager@corner.test", "pos-settings", 403},
        {"manager@corner.test", "payables/ageing", 403},
        {"owner@corner.test", "pos-settings", 200},
        {"owner@corner.test", "payables/ageing", 200},
        {"lena@corner.test", "products", 403},
        {"lena@corner.test", "reports/today", 403},
    };
    for (const Case& c : cases) {
        signIn(c.email);
        const auto [status, answer] = backOffice("GET", QString::fromLatin1(c.path));
        EXPECT_EQ(status, c.status) << c.email << " " << c.path;
        if (status == 403)
            EXPECT_EQ(answer.value("code", ""), "forbidden");
    }
}

} // namespace
} // namespace pos::test
