// The routes of the fake business server by the module whose right they need.
#include "tests/support/fake_rights.h"

#include "pos_app/state/business_access.h"
#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <QStringList>

#include <string>

#include <optional>
#include <utility>

namespace pos::test {
namespace {

// The routes whose module is not named by their first segment; the more particular paths
// come first. Every other route's first segment is its module's id.
const std::pair<const char*, const char*> modulesByPath[] = {
    {"reports/today", "today"},
    {"accounting/reports/customer-statement", "customers"},
    {"payables/ageing", "payables"},
    {"stock/low", "low-stock"},
    {"products-export", "import"},
    {"imports", "import"},
    {"variants", "products"},
    {"barcodes", "products"},
    {"pack-sizes", "products"},
    {"categories", "catalog-lists"},
    {"brands", "catalog-lists"},
    {"units", "catalog-lists"},
    {"taxes", "catalog-lists"},
    {"stock-levels", "stock"},
    {"stock-movements", "movements"},
    {"stock-adjustments", "adjust"},
    {"stock-counts", "counts"},
    {"goods-receipts", "receive"},
    {"supplier-payments", "payables"},
    {"customer-groups", "customers"},
    {"customer-invoices", "customers"},
    {"customer-receipts", "customers"},
    {"online-stores", "online-settings"},
    {"staff", "team"},
    {"receipt-templates", "receipts"},
};

bool under(const QString& apiPath, const char* prefix)
{
    const QString start = QString::fromLatin1(prefix);
    return apiPath == start || apiPath.startsWith(start + QLatin1Char('/'));
}

} // namespace

std::optional<std::string> moduleOfRoute(const QByteArray& method, const QString& apiPath)
{
    const QStringList segments = apiPath.split(QLatin1Char('/'));
    // Approving and rejecting a product is the waiting list's; a supplier's statement the
    // payables'.
    if (segments.value(0) == QLatin1String("products") && segments.size() == 3 &&
        (segments[2] == QLatin1String("approve") || segments[2] == QLatin1String("reject")))
        return "pending";
    if (segments.value(0) == QLatin1String("suppliers") &&
        segments.value(2) == QLatin1String("statement"))
        return "payables";
    // Every screen that picks a place reads the locations; changing one is the stores'.
    if (segments.value(0) == QLatin1String("locations"))
        return method == "GET" ? std::nullopt : std::optional<std::string>("stores");
    for (const auto& [prefix, module] : modulesByPath)
        if (under(apiPath, prefix))
            return module;
    if (guardedModule(segments[0].toStdString()))
        return segments[0].toStdString();
    return std::nullopt;
}

bool guardedModule(const std::string& id)
{
    // The catalogue offers a module it does not know, or one for everyone, even to a user
    // without a role.
    return !app::BusinessAccess("").mayOpen(id);
}

bool openToEverySignedInUser(const QByteArray& method, const QString& apiPath)
{
    for (const char* area : {"device", "rv", "app", "auth"})
        if (under(apiPath, area))
            return true;
    return method == "GET" && apiPath == QLatin1String("locations");
}

void checkRightsByRole(FakeBusinessServer& server, const FakeBackOffice& backOffice)
{
    server.gate = [&backOffice, signedIn = std::move(server.gate)](
                      const QString& apiPath,
                      const RecordedRequest& request) -> std::optional<FakeAnswer> {
        if (signedIn)
            if (auto refused = signedIn(apiPath, request))
                return refused;
        const FakeManager* manager = backOffice.managerOf(request);
        const auto module = moduleOfRoute(request.method, apiPath);
        if (!manager || !module)
            return std::nullopt;
        if (!guardedModule(*module))
            return FakeAnswer::error(403, "forbidden");
        const auto roles = manager->user.value("roles", Json::array());
        const std::string role = roles.is_array() && !roles.empty() && roles[0].is_string()
            ? roles[0].get<std::string>()
            : "";
        if (app::BusinessAccess(role).mayOpen(*module))
            return std::nullopt;
        return FakeAnswer::error(403, "forbidden");
    };
}

} // namespace pos::test
