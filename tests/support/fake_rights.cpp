// The routes of the fake business server by the module whose right they need.
#include "tests/support/fake_rights.h"

#include "pos_app/state/business_access.h"
#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <QStringList>

#include <utility>

namespace pos::test {
namespace {

// By the path's first segment; the more particular paths below come first.
const std::pair<const char*, const char*> modulesByPath[] = {
    {"reports/today", "today"},
    {"accounting/reports/customer-statement", "customers"},
    {"payables/ageing", "payables"},
    {"stock/low", "low-stock"},
    {"products-export", "import"},
    {"imports", "import"},
    {"products", "products"},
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
    {"transfers", "transfers"},
    {"suppliers", "suppliers"},
    {"purchase-orders", "purchase-orders"},
    {"goods-receipts", "receive"},
    {"supplier-returns", "supplier-returns"},
    {"supplier-payments", "payables"},
    {"customers", "customers"},
    {"customer-groups", "customers"},
    {"customer-invoices", "customers"},
    {"customer-receipts", "customers"},
    {"online-orders", "online-orders"},
    {"online-catalog", "online-catalog"},
    {"online-stores", "online-settings"},
    {"expenses", "expenses"},
    {"accounting", "accounting"},
    {"reports", "reports"},
    {"staff", "team"},
    {"devices", "devices"},
    {"registers", "registers"},
    {"pos-settings", "pos-settings"},
    {"receipt-templates", "receipts"},
    {"business", "business"},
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
    return std::nullopt;
}

void checkRightsByRole(FakeBusinessServer& server, const FakeBackOffice& backOffice)
{
    server.gate = [&backOffice](const QString& apiPath,
                                const RecordedRequest& request) -> std::optional<FakeAnswer> {
        const FakeManager* manager = backOffice.managerOf(request);
        const auto module = moduleOfRoute(request.method, apiPath);
        if (!manager || !module)
            return std::nullopt;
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
