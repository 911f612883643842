// Each back-office route of the demo business answers only the roles whose module rights allow
// it, by the same table the client's module catalogue offers modules by.
#include "tests/fake_server/tests/business_fixture.h"
#include "tests/support/fake_rights.h"

namespace pos::test {
namespace {

TEST_F(BusinessTest, EveryBackOfficeRouteNamesTheModuleWhoseRightItNeeds)
{
    const auto open = [](const QByteArray& method, const QString& path) {
        return path.startsWith(QLatin1String("device/")) ||
            path.startsWith(QLatin1String("rv/device/")) ||
            path.startsWith(QLatin1String("app/")) || path.startsWith(QLatin1String("auth/")) ||
            (method == "GET" && path == QLatin1String("locations"));
    };
    for (const auto& [method, path] : business.server.routeKeys())
        if (!open(method, path))
            EXPECT_TRUE(moduleOfRoute(
                method,
                path.endsWith(QLatin1Char('*')) ? path.chopped(1) + QStringLiteral("x") : path))
                << method.toStdString() << " " << path.toStdString();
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
