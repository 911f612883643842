// Every write route of the demo business answers a body that lacks its fields, or holds them in
// the wrong kind, with 422 before it changes anything; none reads past what it was sent. The
// routes come from the server's own table, so a new one is held to it as soon as it is added.
#include "tests/fake_server/tests/business_fixture.h"

#include <map>
#include <set>

namespace pos::test {
namespace {

using RouteKey = std::pair<QByteArray, QString>;

// Writes that take no fields: an action named by their path alone.
const std::set<RouteKey> fieldless{
    {"DELETE", QStringLiteral("auth/token")},
    {"DELETE", QStringLiteral("device/staff-session")},
    {"POST", QStringLiteral("device/activation")},
    {"POST", QStringLiteral("barcodes/generate")},
    {"POST", QStringLiteral("app/two-factor")},
};

// Writes that check a token of their own first: without one they answer 401 and read nothing.
const std::set<RouteKey> ownToken{
    {"POST", QStringLiteral("app/two-factor/confirm")},
};

std::string idIn(const Json& rows, const char* key = nullptr, const char* value = nullptr)
{
    for (const Json& row : rows)
        if (!key || row.value(key, Json()) == Json(value))
            return row.value("id", "");
    return {};
}

// Paths that reach the handlers behind the routes ending in "*", on rows the demo holds, for
// each action that takes fields: a route's actions that take none, and its DELETE, are left
// out. A route missing here is called on a row that is not there.
std::map<RouteKey, std::vector<QString>> reachingPaths(FakeWholeBusiness& business)
{
    const auto at = [](const std::string& prefix, const std::string& id, const char* action) {
        return QString::fromStdString(prefix + id + action);
    };
    std::string paidExpense;
    for (const Json& expense : business.accounting.expenses)
        if (paidExpense.empty() && expense["voided_at"].is_null() &&
            !expense["paid_from"].is_null())
            paidExpense = expense.value("id", "");
    const std::string product = idIn(business.catalogue.products);
    const std::string variant = business.catalogue.products[0]["variants"][0].value("id", "");
    const std::string count = business.stockLevels.counts.empty()
        ? ""
        : idIn(business.stockLevels.counts, "status", "counting");
    return {
        {{"POST", QStringLiteral("staff/*")}, {at("staff/", "staff-tom", "/suspend")}},
        {{"PUT", QStringLiteral("staff/*")}, {at("staff/", "staff-tom", "/password")}},
        {{"POST", QStringLiteral("accounting/journals/*")},
         {at("accounting/journals/", idIn(business.ledger.journals), "/reverse")}},
        {{"POST", QStringLiteral("accounting/periods/*")},
         {at("accounting/periods/", idIn(business.ledger.periods, "status", "closed"), "/reopen")}},
        {{"POST", QStringLiteral("accounting/reconciliations/*")},
         {at("accounting/reconciliations/",
             idIn(business.ledger.reconciliations, "status", "draft"), "/mark")}},
        {{"POST", QStringLiteral("customer-invoices/*")},
         {at("customer-invoices/", idIn(business.customers.invoices), "/void")}},
        {{"POST", QStringLiteral("expenses/*")}, {at("expenses/", paidExpense, "/void")}},
        {{"POST", QStringLiteral("online-orders/*")},
         {at("online-orders/", idIn(business.onlineStore.orders, "status", "pending"), "/reject"),
          at("online-orders/", idIn(business.onlineStore.orders, "status", "ready"), "/collect")}},
        {{"POST", QStringLiteral("products/*")},
         {at("products/", product, "/reject"), at("products/", product, "/variants")}},
        {{"POST", QStringLiteral("variants/*")},
         {at("variants/", variant, "/barcodes"), at("variants/", variant, "/pack-sizes")}},
        {{"PUT", QStringLiteral("variants/*")}, {at("variants/", variant, "/reorder-rules")}},
        {{"PUT", QStringLiteral("stock-counts/*")}, {at("stock-counts/", count, "/lines")}},
        {{"PUT", QStringLiteral("online-stores/*")},
         {at("online-stores/", business.onlineStore.stores[0]["location"].value("id", ""), "")}},
    };
}

// A change of some fields: an empty one changes nothing, a body that is no object is refused.
std::map<RouteKey, QString> patchedPaths(FakeWholeBusiness& business)
{
    const auto at = [](const char* prefix, const std::string& id) {
        return QString::fromLatin1(prefix) + QString::fromStdString(id);
    };
    return {
        {{"PATCH", QStringLiteral("accounting/accounts/*")},
         at("accounting/accounts/", idIn(business.catalogue.accounts))},
        {{"PATCH", QStringLiteral("brands/*")}, at("brands/", idIn(business.catalogLists.brands))},
        {{"PATCH", QStringLiteral("units/*")}, at("units/", idIn(business.catalogLists.units))},
        {{"PATCH", QStringLiteral("categories/*")},
         at("categories/", idIn(business.catalogue.categories))},
        {{"PATCH", QStringLiteral("taxes/*")}, at("taxes/", idIn(business.catalogue.taxes))},
        {{"PATCH", QStringLiteral("devices/*")}, at("devices/", idIn(business.devices.devices))},
        {{"PATCH", QStringLiteral("registers/*")},
         at("registers/", idIn(business.devices.registers))},
        {{"PATCH", QStringLiteral("locations/*")},
         at("locations/", idIn(business.catalogue.locations))},
        {{"PATCH", QStringLiteral("products/*")},
         at("products/", idIn(business.catalogue.products))},
        {{"PATCH", QStringLiteral("suppliers/*")},
         at("suppliers/", idIn(business.catalogue.suppliers))},
        {{"PATCH", QStringLiteral("variants/*")},
         at("variants/", business.catalogue.products[0]["variants"][0].value("id", ""))},
    };
}

bool isWrite(const QByteArray& method)
{
    return method != "GET" && method != "HEAD";
}

TEST_F(BusinessTest, EveryWriteRouteRefusesABodyWithoutItsFields)
{
    signIn("owner@corner.test");
    const auto reaching = reachingPaths(business);
    const auto patched = patchedPaths(business);
    const Json bodies[] = {Json(), Json::object(), Json::array({1}), Json("text")};
    const auto call = [&](const QByteArray& method, const QString& path, const Json& body) {
        return path.startsWith(QLatin1String("device/")) ? device(method, path, body)
                                                         : backOffice(method, path, body);
    };
    for (const auto& [method, path] : business.server.routeKeys()) {
        const RouteKey key{method, path};
        if (!isWrite(method) || method == "DELETE" || fieldless.contains(key))
            continue;
        const std::string route = method.toStdString() + " " + path.toStdString();
        if (const auto changed = patched.find(key); changed != patched.end()) {
            for (const Json& body : bodies) {
                const int status = call(method, changed->second, body).first;
                if (body.is_object() || body.is_null())
                    EXPECT_LT(status, 500) << route << " " << body.dump();
                else
                    EXPECT_EQ(status, 422) << route << " " << body.dump();
            }
            continue;
        }
        std::vector<QString> called{path};
        if (const auto reached = reaching.find(key); reached != reaching.end())
            called = reached->second;
        else if (path.endsWith(QLatin1Char('*')))
            called = {path.chopped(1) + QStringLiteral("x")};
        const bool onNoRow = path.endsWith(QLatin1Char('*')) && !reaching.contains(key);
        const int refused = ownToken.contains(key) ? 401 : 422;
        for (const QString& target : called)
            for (const Json& body : bodies) {
                const auto [status, answer] = call(method, target, body);
                if (onNoRow)
                    EXPECT_TRUE(status == 404 || status == 422)
                        << route << " " << target.toStdString() << " " << status;
                else
                    EXPECT_EQ(status, refused) << route << " " << target.toStdString() << " "
                                               << body.dump() << " " << answer.dump();
            }
    }
}

// A field of the wrong kind is refused by name, as a missing one is.
TEST_F(BusinessTest, AWronglyTypedFieldIsRefusedByName)
{
    signIn("owner@corner.test");
    struct Case {
        const char* path;
        Json body;
        const char* field;
    };
    const Case cases[] = {
        {"transfers",
         {{"from_location_id", 7}, {"to_location_id", "loc-1"}, {"items", {}}},
         "from_location_id"},
        {"locations", {{"name", Json::array()}}, "name"},
        {"supplier-payments",
         {{"supplier_id", "sup-1"}, {"amount", "12"}, {"method", "bank"}},
         "amount"},
        {"goods-receipts",
         {{"location_id", "loc-1"}, {"items", {{{"barcode", 5}}}}},
         "items.0.barcode"},
    };
    for (const Case& c : cases) {
        const auto [status, answer] = backOffice("POST", QString::fromLatin1(c.path), c.body);
        EXPECT_EQ(status, 422) << c.path;
        EXPECT_TRUE(answer["errors"].contains(c.field)) << c.path << " " << answer.dump();
    }
}

} // namespace
} // namespace pos::test
