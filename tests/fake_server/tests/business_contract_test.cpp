// Every answer of the demo business is read by the client's own calls and readers as it comes:
// the till's pulls and device calls by its device, staff sign-in and sync code, the account's by
// the sign-up and sign-in calls, the back office's lists, records and files by its typed readers.
// A field any of them would refuse fails the test here, not a person trying the demo.
#include "pos_core/json.h"
#include "tests/fake_server/tests/business_fixture.h"

#include "pos_app/account/account_api.h"
#include "pos_app/account/device_description.h"
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/device/device_service.h"
#include "pos_app/manager/accounting_client.h"
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/customers_client.h"
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/ledger_client.h"
#include "pos_app/manager/online_client.h"
#include "pos_app/manager/purchasing_client.h"
#include "pos_app/manager/sales_report_client.h"
#include "pos_app/manager/settings_client.h"
#include "pos_app/manager/stock_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_app/platform/secure_store.h"
#include "pos_app/pos/activation_context.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_app/screens/back_office/catalog/import_mapping.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/sync/sync_pusher.h"
#include "tests/support/database_fixture.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/product_csv.h"
#include "tests/support/seed_pull.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

// A priced line of a batch as the till sends it in a sale or a quotation.
Json batchLine(const Json& lot)
{
    // The amounts agree with each other: 2.000 at 450 makes a line_gross of 900, and with no
    // discount and no tax the line_total is 900 as well. The documents that carry this line repeat
    // the 900 as their totals, so a change to quantity or price has to be made there too.
    // Quantities and rates go as decimal text, money as whole numbers.
    return {{"variant_id", lot["variant_id"]},
            {"pack_size_id", nullptr},
            {"quantity", "2.000"},
            {"unit_price", 450},
            {"line_discount", nullptr},
            {"tax_id", nullptr},
            {"tax_rate", "0.000"},
            {"tax_inclusive", true},
            {"lot_id", lot["id"]},
            {"line_gross", 900},
            {"line_discount_amount", 0},
            {"cart_discount_amount", 0},
            {"tax_amount", 0},
            {"line_total", 900}};
}

// Each page of a paged read until a page says there are no more; the rows read.
template <class Read>
std::size_t everyPage(Read read)
{
    // Rows are added before the check, so the last page counts too. An empty page also ends the
    // loop, even if it still claims that more follow. Nothing is caught here: a page the client's
    // reader refuses throws out through the caller.
    std::size_t rows = 0;
    for (int page = 1;; ++page) {
        const auto listed = awaitTask(read(page));
        rows += listed.items.size();
        if (!listed.hasMore || listed.items.empty())
            return rows;
    }
}

// The id of the row named so, empty when no row is.
template <class Row>
std::string idNamed(const std::vector<Row>& rows, const std::string& name)
{
    // The match is on the whole name, and the first of several equal names wins. The writes below
    // use this to find what they just added, then assert that the id is not empty before they go
    // on with it.
    const auto found = std::ranges::find_if(rows, [&](const Row& row) { return row.name == name; });
    return found == rows.end() ? std::string() : found->id;
}

// An empty held sale, as the till sends one.
const Json heldSale = {{"held_sale_id", "held-1"},
                       {"shift_id", "shift-1"},
                       {"label", nullptr},
                       {"lines", Json::array()},
                       {"cart_discount", nullptr}};

// Each word serves twice, as the last part of the pull's path and as the stream given to
// writeCatalogRows. The order puts the small lists before the products, and the variants before
// their packs, barcodes and stock. Held sales, sales and quotations are absent because other
// functions store them.
constexpr std::array catalogueStreams{"taxes",      "units",    "categories",
                                      "brands",     "products", "variants",
                                      "pack_sizes", "barcodes", "stock_levels"};

// The readings are public members and not test bodies, so that the table near the end can hold
// pointers to them and run them again on a fixture made by hand. They return void, which the
// ASSERT macros need, and an ASSERT that fails leaves only the function it stands in. Each reading
// does its own sign-in or device call and relies on nothing from another reading.
class BusinessContractTest : public BusinessTest {
protected:
    // The product of that id as the online catalogue's first page lists it.
    app::OnlineProduct onlineProduct(const std::string& id)
    {
        // The list is fetched again at each call, so a caller sees what the server holds now and
        // not what it held before a write. Only page one is searched, which is enough here because
        // the callers take their id from that same page. An id that is not found gives a default
        // product.
        const auto listed = awaitTask(app::online_api::catalog(api, "", 1)).items;
        const auto found = std::ranges::find(listed, id, &app::OnlineProduct::id);
        return found == listed.end() ? app::OnlineProduct{} : *found;
    }
    // Runs fn as one transaction on the till's database and waits for it to end, so a later read
    // sees its rows. Callers that expect no exception put the check inside fn: the macro catches
    // it there, the failure is reported with its stream, and the reading carries on with the next
    // one.
    template <class F>
    void write(F fn)
    {
        awaitTask(m_database->transaction(std::move(fn)));
    }
    // Waits for fn on the same database and hands back its result, for queries that need no
    // transaction of their own.
    template <class F>
    auto read(F fn)
    {
        return awaitTask(m_database->run(std::move(fn)));
    }

public:
    // Follows the order of a till that starts up: activation, bootstrap, catalogue, held sales,
    // documents and pharmacy. Each answer is fetched raw and handed to the store function as it
    // came, so what is tested is the server's fields against the till's writers.
    void tillStoresEveryPull()
    {
        device("POST", QStringLiteral("device/activation"));
        // Sent ahead of the pulls so that the held_sales pull further down has a sale to give, and
        // storeHeldSales has a row to read.
        push(Json::array({record("r-1", "held_sale.created", heldSale)}));
        const auto [bootstrapStatus, bootstrap] = device("GET", QStringLiteral("device/bootstrap"));
        // A refused bootstrap ends the reading here, before its data is looked up and stored.
        ASSERT_EQ(bootstrapStatus, 200);
        write([&](app::SqliteConnection& c) { storeBootstrap(c, bootstrap["data"]); });
        // Every page: what the back office changed is appended behind the first.
        for (const char* stream : catalogueStreams)
            for (QString path = QStringLiteral("device/pull/") + stream; !path.isEmpty();) {
                // The path doubles as the loop's state. It starts without a page, a next_page of
                // text such as "2" turns it into "device/pull/products?page=2", and a null
                // next_page leaves it empty, which ends the stream.
                const Json page = device("GET", path).second["data"];
                write([&](app::SqliteConnection& c) {
                    EXPECT_NO_THROW(writeCatalogRows(c, stream, page["rows"])) << stream;
                });
                // Both texts go in through one arg call, which fills the two places at once. With
                // two calls in a row, a percent sign followed by a digit in the first text could
                // be taken for a place to fill.
                path = page["next_page"].is_string()
                    ? QStringLiteral("device/pull/%1?page=%2")
                          .arg(QLatin1String(stream),
                               QString::fromStdString(page["next_page"].get<std::string>()))
                    : QString();
            }
        // The rows are fetched before the transaction opens, here and below, so no request is
        // waited for while the database is being written.
        const Json held = device("GET", QStringLiteral("device/pull/held_sales")).second;
        write([&](app::SqliteConnection& c) {
            EXPECT_NO_THROW(storeHeldSales(c, held["data"]["rows"]));
        });
        storeTheStoresDocuments();
        // storePharmacy takes the pharmacy data and the denylist together, so both answers must be
        // at hand before it runs.
        const Json pharmacy = device("GET", QStringLiteral("rv/device/pharmacy")).second;
        const Json denylist = device("GET", QStringLiteral("rv/device/denylist")).second;
        write([&](app::SqliteConnection& c) {
            EXPECT_NO_THROW(storePharmacy(c, pharmacy["data"], denylist["data"], std::nullopt));
        });
    }
    // The single reads are wrapped in EXPECT_NO_THROW, so one refused answer is reported and the
    // rest are still tried. The reads that feed a loop are not wrapped: without their list there
    // is nothing to go through, and the exception ends the reading.
    void backOfficeReadsEveryRecord()
    {
        signIn("owner@corner.test");
        EXPECT_NO_THROW(awaitTask(app::loadTodayReport(api)));
        EXPECT_NO_THROW(
            awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::categories)));
        EXPECT_NO_THROW(
            awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::taxes)));
        EXPECT_NO_THROW(awaitTask(app::purchasing_api::supplierChoices(api)));
        EXPECT_NO_THROW(awaitTask(app::settings_api::places(api)));
        EXPECT_NO_THROW(awaitTask(app::devices_api::list(api)));
        EXPECT_NO_THROW(awaitTask(app::ledger_api::accounts(api)));
        // The history is a separate answer for each member, so the id is added to the failure to
        // show whose record was refused.
        for (const app::TeamMember& member : awaitTask(app::team_api::members(api)).items)
            EXPECT_NO_THROW(awaitTask(app::team_api::accessHistory(api, member.id))) << member.id;
        // Asks for the list once under each of these status words. A status with no transfers
        // passes, since only the reading of the answer is tested here; the unfiltered list and
        // each transfer alone are read in rawReadsAndTheirSavesTakeEveryAnswer.
        for (const char* status : {"draft", "sent", "received", "cancelled"})
            EXPECT_NO_THROW(awaitTask(app::stock_api::transfers(api, status))) << status;
        // Every product, each page of the list and each one alone, with its barcodes' ids.
        for (int page = 1;; ++page) {
            // The list row and the single product are different answers with different fields, so
            // reading the list well says nothing about the single record. Both are read for each
            // product.
            const auto listed = awaitTask(app::catalogue_api::products(api, "", page));
            for (const app::ProductInfo& product : listed.items)
                EXPECT_NO_THROW(awaitTask(app::catalogue_api::product(api, product.id)))
                    << product.id;
            if (!listed.hasMore)
                break;
        }
        // This looks at the served data itself and not at an answer. The client keeps a barcode's
        // id as an optional value, so a missing id need not make its reader throw, while removing
        // a barcode needs one. A variant without a barcodes list counts as having none.
        for (const Json& product : business.catalogue.products)
            for (const Json& variant : product["variants"])
                for (const Json& code : variant.value("barcodes", Json::array()))
                    EXPECT_TRUE(code.contains("id") && code["id"].is_string())
                        << product.value("name", "") << " " << code.dump();
        EXPECT_NO_THROW(awaitTask(app::catalogue_api::pendingProducts(api)));
        // The path of the list is printed on failure, because the list's enum value alone would
        // not tell a reader which answer was refused.
        for (const app::CatalogueList list : app::allCatalogueLists)
            EXPECT_NO_THROW(awaitTask(app::catalogue_api::entries(api, list)))
                << app::catalogue_api::listPath(list).toStdString();
    }
    // Each customer of every page, alone, with its invoices and its statement, and the groups.
    void customerReadersTakeEveryCustomer()
    {
        // Three single answers are read for each customer, and each check prints the customer's
        // id, so one bad record among many can be found. The statement is asked for from the start
        // of 2023 up to 2023-11-14, the day that most of the dated calls here use.
        signIn("owner@corner.test");
        namespace customers = app::customers_api;
        std::size_t read = 0;
        for (int page = 1;; ++page) {
            const auto listed = awaitTask(customers::customers(api, {}, page));
            for (const app::CustomerRow& row : listed.items) {
                EXPECT_NO_THROW(awaitTask(customers::customer(api, row.id))) << row.id;
                EXPECT_NO_THROW(awaitTask(customers::invoices(api, row.id))) << row.id;
                EXPECT_NO_THROW(
                    awaitTask(customers::statement(api, row.id, "2023-01-01", "2023-11-14")))
                    << row.id;
            }
            // Added before the check for more pages, so that the last page is counted as well.
            read += listed.items.size();
            if (!listed.hasMore)
                break;
        }
        // Compares what came through the pages with the customers the fake holds. A page that
        // drops a customer makes the count too low and one that repeats a customer makes it too
        // high, neither of which would throw.
        EXPECT_EQ(read, business.customers.customers.size());
        EXPECT_FALSE(awaitTask(customers::groups(api)).items.empty());
    }
    // Every page of each list of the stock, purchasing and online clients, each record alone, and
    // the sales report after a till's sale, at every location and in all.
    void stockPurchasingOnlineAndSalesReadersTakeEveryRecord()
    {
        // The sale gives the day's reports something to count: one piece of the first product for
        // 250, no tax, no discount, paid with 250 in cash. Line total, sale total and payment must
        // stay equal if one of them is changed.
        push(Json::array(
            {record("r-1", "sale.completed",
                    {{"sale_id", "sale-1"},
                     {"number", "R-1"},
                     {"lines",
                      {{{"variant_id", business.catalogue.products[0]["variants"][0]["id"]},
                        {"pack_size_id", nullptr},
                        {"quantity", "1.000"},
                        {"line_total", 250},
                        {"tax_amount", 0}}}},
                     {"discount_total", 0},
                     {"tax_total", 0},
                     {"total", 250},
                     {"payments", {{{"method", "cash"}, {"amount", 250}}}}})}));
        signIn("owner@corner.test");
        namespace stock = app::stock_api;
        // Low stock may rightly be empty, so it only has to be readable. The lists checked with
        // EXPECT_GT must hold at least one row, because an empty list would pass without its row
        // reader ever running.
        EXPECT_NO_THROW(awaitTask(stock::lowStock(api)));
        EXPECT_GT(everyPage([&](int page) { return stock::levels(api, {}, page); }), 0u);
        EXPECT_GT(everyPage([&](int page) { return stock::movements(api, std::nullopt, page); }),
                  0u);
        // The list gives only the ids; the lines of a count come with the single record, so each
        // one is fetched alone.
        for (const app::StockCountRow& row : awaitTask(stock::counts(api)).items)
            EXPECT_NO_THROW(awaitTask(stock::count(api, row.id))) << row.id;

        namespace buying = app::purchasing_api;
        for (const app::Supplier& supplier : awaitTask(buying::suppliers(api)).items)
            EXPECT_NO_THROW(awaitTask(buying::statement(api, supplier.id))) << supplier.id;
        EXPECT_NO_THROW(awaitTask(buying::payables(api)));
        for (const app::PurchaseOrderRow& row : awaitTask(buying::purchaseOrders(api)).items)
            EXPECT_NO_THROW(awaitTask(buying::purchaseOrder(api, row.id))) << row.id;

        namespace online = app::online_api;
        for (const app::OnlineOrder& row : awaitTask(online::orders(api, std::nullopt)).items)
            EXPECT_NO_THROW(awaitTask(online::order(api, row.id))) << row.id;
        EXPECT_FALSE(awaitTask(online::stores(api)).items.empty());
        EXPECT_GT(everyPage([&](int page) { return online::catalog(api, "", page); }), 0u);

        // The empty first entry asks for all locations together, and each place follows by its id.
        // With two places, three reports are loaded.
        std::vector<std::optional<QString>> places{std::nullopt};
        for (const app::Place& place : awaitTask(app::settings_api::places(api)).items)
            places.push_back(QString::fromStdString(place.id));
        for (const auto& place : places) {
            // The same date is given as start and end, so the report covers that one day.
            const app::SalesReport report = awaitTask(app::loadSalesReport(
                api, {QStringLiteral("2023-11-14"), QStringLiteral("2023-11-14"), place}));
            // The profit is optional in the client's report, so an answer without it would be read
            // with no exception. It has to be asked for by name to be noticed.
            EXPECT_TRUE(report.profit.has_value()) << place.value_or("all").toStdString();
        }
    }
    // The books' status, every expense and journal entry page by page, the periods, and each
    // reconciliation alone, as the accounting and ledger screens read them.
    void accountingAndLedgerReadersTakeEveryRecord()
    {
        signIn("owner@corner.test");
        namespace accounting = app::accounting_api;
        namespace ledger = app::ledger_api;
        EXPECT_NO_THROW(awaitTask(accounting::status(api)));
        // At least one expense is required, and one journal entry below, so that the readers of
        // their rows really run. The periods may be empty and are only read.
        EXPECT_GT(everyPage([&](int page) { return accounting::expenses(api, page); }), 0u);
        EXPECT_FALSE(awaitTask(accounting::customerChoices(api)).items.empty());
        EXPECT_GT(everyPage([&](int page) { return ledger::journals(api, page); }), 0u);
        EXPECT_NO_THROW(awaitTask(ledger::periods(api)));
        // With no reconciliation in the list this loop does nothing. The single record is also
        // read in booksTakeEveryWrite, which starts one of its own.
        for (const app::ReconciliationSummary& row : awaitTask(ledger::reconciliations(api)))
            EXPECT_NO_THROW(awaitTask(ledger::reconciliation(api, row.id))) << row.id;
    }
    // The registers, the currency and the stores, and every device with its history.
    void settingsAndDeviceReadersTakeEveryRow()
    {
        signIn("owner@corner.test");
        EXPECT_FALSE(awaitTask(app::settings_api::registers(api)).items.empty());
        EXPECT_NO_THROW(awaitTask(app::settings_api::currency(api)));
        EXPECT_FALSE(awaitTask(app::settings_api::locations(api)).items.empty());
        const std::vector<app::TillDevice> devices = awaitTask(app::devices_api::list(api)).items;
        // Without a device neither the single read nor the history would be tried, and the loop
        // would pass having tested nothing.
        ASSERT_FALSE(devices.empty());
        for (const app::TillDevice& till : devices) {
            // An unknown device comes back as an empty value and not as an exception, so the value
            // is checked and not just the absence of a throw.
            EXPECT_TRUE(awaitTask(app::devices_api::device(api, till.id)).has_value()) << till.id;
            EXPECT_NO_THROW(awaitTask(app::devices_api::history(api, till.id))) << till.id;
        }
    }
    // The reads the client takes as they come (the till's rules, the templates, the financial
    // reports, the pending count, the export) and the saves that send them back unchanged.
    void rawReadsAndTheirSavesTakeEveryAnswer()
    {
        signIn("owner@corner.test");
        namespace settings = app::settings_api;
        const app::PosSettings rules = awaitTask(settings::posSettings(api));
        // The limits are copied into the save below. If none came, the save would send an empty
        // list and its entries would go untested.
        EXPECT_FALSE(rules.discountLimits.empty());
        app::PosSettingsSave sentBack{.refundApprovalThreshold = rules.refundApprovalThreshold,
                                      .quotationValidityDays = rules.quotationValidityDays};
        // The limits are read as decimals but sent as text, so each one is turned back with
        // toString and keeps its role. The other two settings are copied as they are.
        for (const auto& [role, percent] : rules.discountLimits)
            sentBack.discountLimits.emplace_back(role, percent.toString());
        EXPECT_NO_THROW(awaitTask(settings::savePosSettings(api, sentBack)));
        // The templates go back exactly as they were read, so a value the server gives out but
        // does not take back shows as a failed save.
        const auto templates = awaitTask(settings::receiptTemplates(api));
        EXPECT_FALSE(templates.empty());
        for (const app::ReceiptTemplate& saved : templates)
            EXPECT_NO_THROW(awaitTask(settings::saveReceiptTemplate(api, saved)))
                << saved.paperWidth;
        // One set of dates is sent with each of the four reports: from and to for a period, as_of
        // for a single day. The same three texts can then serve the whole loop.
        const app::ApiTexts dates{{QStringLiteral("from"), QStringLiteral("2023-11-01")},
                                  {QStringLiteral("to"), QStringLiteral("2023-11-14")},
                                  {QStringLiteral("as_of"), QStringLiteral("2023-11-14")}};
        // Here the rows must not be empty, since a report with no rows would be read without
        // complaint and prove nothing.
        for (const char* key : {"profit-and-loss", "balance-sheet", "cash-flow", "trial-balance"})
            EXPECT_FALSE(awaitTask(app::accounting_api::report(api, key, dates)).rows.empty())
                << key;
        EXPECT_GE(awaitTask(app::online_api::pendingCount(api)), 0);
        // No status is given, so transfers in any state are listed, and each is then read alone.
        for (const app::TransferInfo& listed :
             awaitTask(app::stock_api::transfers(api, std::nullopt)).items)
            EXPECT_NO_THROW(awaitTask(app::stock_api::transfer(api, listed.id))) << listed.id;
        // A reference into the fake's own products, so the code looked up is one the server is
        // known to hold. A code that is not found comes back as an empty value, which is why the
        // result is checked with has_value.
        const Json& code = business.catalogue.products[0]["variants"][0]["barcodes"][0];
        EXPECT_TRUE(awaitTask(app::catalogue_api::lookup(api, code.value("code", ""))).has_value())
            << code.dump();
        EXPECT_FALSE(awaitTask(app::catalogue_api::exportProducts(api)).bytes.isEmpty());
    }
    // Each of the four small lists: an entry added, found in the list, edited and deleted.
    void catalogueListsTakeEveryWrite()
    {
        signIn("owner@corner.test");
        namespace catalogue = app::catalogue_api;
        for (const app::CatalogueList list : app::allCatalogueLists) {
            const std::string where = catalogue::listPath(list).toStdString();
            // One set of fields is sent to each list in turn, so the lists share the same add,
            // find, edit and delete steps and differ only in the list value.
            const catalogue::EntryFields fields{"Zinc salts", "zn", "5.000"};
            EXPECT_NO_THROW(awaitTask(catalogue::addEntry(api, list, fields))) << where;
            // The id is taken from the list and not from the answer to the add, which also shows
            // that the new entry is really listed.
            const std::string id =
                idNamed(awaitTask(catalogue::entries(api, list)).items, fields.name);
            // The edit and the delete need this id, so a missing entry ends the whole reading,
            // including the lists not yet tried.
            ASSERT_FALSE(id.empty()) << where;
            EXPECT_NO_THROW(awaitTask(catalogue::editEntry(api, list, id, {"Zinc", "zn", "7.500"})))
                << where;
            // Names are compared whole, so the old name "Zinc salts" cannot stand in for "Zinc":
            // this passes only if the list holds the new name.
            EXPECT_FALSE(idNamed(awaitTask(catalogue::entries(api, list)).items, "Zinc").empty())
                << where;
            EXPECT_NO_THROW(awaitTask(catalogue::deleteEntry(api, list, id))) << where;
        }
    }
    // A member added, suspended, let back, given a password and removed; a customer and a group
    // added, the group deleted; a supplier added, edited and archived; an invoice sent, voided
    // and paid; the own password changed and the session ended.
    void peopleTakeEveryWrite()
    {
        // The order matters throughout: each record is made first, then changed, and taken away
        // last, because the later calls use the id from the first step. The calls that touch the
        // session itself come at the very end.
        signIn("owner@corner.test");
        namespace team = app::team_api;
        const std::string store = awaitTask(app::settings_api::locations(api)).items.at(0).id;
        // The new member needs a store to work at, so the id of the first location is fetched
        // beforehand. Unlike most adds here, this one returns the record, and its id drives the
        // four calls that follow.
        const app::TeamMember added = awaitTask(team::add(api,
                                                          {"Nadia",
                                                           "nadia@corner.test",
                                                           "long-enough-9",
                                                           core::StaffRole::cashier,
                                                           {store},
                                                           "4321"}));
        ASSERT_FALSE(added.id.empty());
        EXPECT_NO_THROW(awaitTask(team::suspend(api, added.id, "left early")));
        EXPECT_NO_THROW(awaitTask(team::reactivate(api, added.id, std::nullopt)));
        EXPECT_NO_THROW(awaitTask(team::setPassword(api, added.id, "longer-still-10")));
        EXPECT_NO_THROW(awaitTask(team::remove(api, added.id)));

        namespace customers = app::customers_api;
        EXPECT_NO_THROW(awaitTask(customers::addCustomer(api, {"Omar", "", "", 30})));
        EXPECT_NO_THROW(awaitTask(customers::addGroup(api, "Neighbours")));
        // Adding a group is followed by a search by name, as the id needed for the delete is read
        // from the list.
        const std::string group =
            idNamed(awaitTask(customers::groups(api)).items, std::string("Neighbours"));
        ASSERT_FALSE(group.empty());
        EXPECT_NO_THROW(awaitTask(customers::deleteGroup(api, group)));

        namespace buying = app::purchasing_api;
        // The same fields are used for the add and for the edit, with only the phone filled in
        // between, so the edit sends the supplier whole and not just what changed.
        buying::SupplierFields supplier{.name = "Alpine Remedies", .paymentTermsDays = 30};
        EXPECT_NO_THROW(awaitTask(buying::addSupplier(api, supplier)));
        const std::string id = idNamed(awaitTask(buying::suppliers(api)).items, supplier.name);
        ASSERT_FALSE(id.empty());
        supplier.phone = "+41 22 000 00 00";
        EXPECT_NO_THROW(awaitTask(buying::editSupplier(api, id, supplier)));
        EXPECT_NO_THROW(awaitTask(buying::archiveSupplier(api, id)));

        // Any customer will do, so the first one listed is billed and later pays. The invoice is
        // for a quantity of "1" at 1200.
        const std::string owing = awaitTask(customers::customers(api, {}, 1)).items.at(0).id;
        EXPECT_NO_THROW(
            awaitTask(customers::addInvoice(api, {owing, "2023-11-14", "Delivery", "1", 1200})));
        const auto invoiced = awaitTask(customers::invoices(api, owing, 1)).items;
        ASSERT_FALSE(invoiced.empty());
        // Uses the first invoice in the customer's list, which the assert before it guarantees to
        // exist.
        EXPECT_NO_THROW(awaitTask(customers::voidInvoice(api, invoiced[0].id, "sent twice")));
        // The payment must name a ledger account to go into. The first account is taken whatever
        // its type, and 500 is recorded to it as cash.
        const std::string till = awaitTask(app::ledger_api::accounts(api)).at(0).id;
        EXPECT_NO_THROW(awaitTask(customers::recordPayment(api, {owing, 500, till, "cash"})));

        // The password change and the sign-out stand last because the other calls need the session
        // that signIn opened.
        EXPECT_NO_THROW(
            awaitTask(app::team_api::changeOwnPassword(api, demoPassword, "a-newer-pass-2023")));
        EXPECT_NO_THROW(awaitTask(api.signOut()));
    }
    // A store and a register added and renamed, the register stopped, the currency set, and a
    // till renamed, given the register, stopped and removed, with a pairing code at the store.
    void settingsAndDevicesTakeEveryWrite()
    {
        signIn("owner@corner.test");
        namespace settings = app::settings_api;
        namespace devices = app::devices_api;
        EXPECT_NO_THROW(awaitTask(settings::addStore(api, {"Harbour", "HB", "Quay 1", ""})));
        // The store's id stays the same when it is renamed below, so this one lookup serves for
        // the rename, the new register and the pairing code.
        const std::string store =
            idNamed(awaitTask(settings::locations(api)).items, std::string("Harbour"));
        ASSERT_FALSE(store.empty());
        EXPECT_NO_THROW(
            awaitTask(settings::editLocation(api, store, {"Harbour side", "HB", "Quay 2", ""})));
        // The register is made at the store just added. That makes it foreign to a till that
        // belongs to another store, which the refused assignment further down relies on.
        EXPECT_NO_THROW(awaitTask(settings::addRegister(api, {"Quay till", "Q"}, store)));
        const std::string till =
            idNamed(awaitTask(settings::registers(api)).items, std::string("Quay till"));
        ASSERT_FALSE(till.empty());
        EXPECT_NO_THROW(awaitTask(settings::renameRegister(api, till, {"Quay", "Q"})));
        EXPECT_NO_THROW(awaitTask(settings::setRegisterActive(api, till, false)));
        EXPECT_NO_THROW(awaitTask(settings::setCurrency(api, "EUR")));
        EXPECT_FALSE(awaitTask(devices::pairingCode(api, store)).empty());
        // A till takes only a register of its own store.
        const app::TillDevice device = awaitTask(devices::list(api)).items.at(0);
        // A till names its location by name only, so the id is found through the list of
        // locations, and a register with that locationId is then looked for.
        const std::string home =
            idNamed(awaitTask(settings::locations(api)).items, device.locationName);
        const auto registers = awaitTask(settings::registers(api)).items;
        const auto homeTill = std::ranges::find(registers, home, &app::RegisterRow::locationId);
        // Stops before homeTill is dereferenced: find gives the end of the list when the till's
        // store has no register.
        ASSERT_NE(homeTill, registers.end()) << device.locationName;
        EXPECT_NO_THROW(awaitTask(devices::rename(api, device.id, "Front till")));
        EXPECT_NO_THROW(awaitTask(devices::assignRegister(api, device.id, homeTill->id)));
        EXPECT_ANY_THROW(awaitTask(devices::assignRegister(api, device.id, till)))
            << "a register of another store";
        EXPECT_NO_THROW(awaitTask(devices::setActive(api, device.id, false)));
        // Removal comes last, after the rename, the assignment and the stop, since those calls
        // need a till that is still there.
        EXPECT_NO_THROW(awaitTask(devices::revoke(api, device.id)));
    }

    // Stock set by an adjustment and a completed count, a count cancelled, a delivery and a
    // transfer sent, received and cancelled; an order saved, ordered, received short and one
    // cancelled, goods sent back and the supplier paid.
    void stockAndPurchasingTakeEveryWrite()
    {
        signIn("owner@corner.test");
        namespace stock = app::stock_api;
        namespace buying = app::purchasing_api;
        const auto stores = awaitTask(app::settings_api::places(api)).items;
        // A transfer needs a place to leave and another to arrive at, so fewer than two places
        // would leave nothing to test and stores[1] would be out of range.
        ASSERT_GE(stores.size(), 2u);
        const std::string store = stores[0].id, other = stores[1].id;
        const Json& variant = business.catalogue.products[0]["variants"][0];
        const std::string variantId = variant["id"].get<std::string>();
        // A scanned line holds the record that a lookup returns, not a bare id, so the barcode is
        // looked up first. The delivery and both transfers then reuse the same line with a
        // quantity of 2.
        const auto hit =
            awaitTask(app::catalogue_api::lookup(api, variant["barcodes"][0].value("code", "")));
        ASSERT_TRUE(hit.has_value());
        const std::vector<app::ScannedLine> scanned{{*hit, core::Decimal::fromInt(2)}};

        EXPECT_NO_THROW(awaitTask(stock::adjust(api, {store, "damaged", "", {{variantId, "-1"}}})));
        const std::string counted = awaitTask(stock::startCount(api, store));
        // The sheet is read after the count has started, because its lines say which variants may
        // be counted. Only the first line is given a quantity, 3, before the count is completed.
        const app::StockCount sheet = awaitTask(stock::count(api, counted));
        ASSERT_FALSE(sheet.lines.empty());
        EXPECT_NO_THROW(
            awaitTask(stock::saveCountLines(api, counted, {{sheet.lines[0].variantId, "3"}})));
        EXPECT_NO_THROW(awaitTask(stock::completeCount(api, counted)));
        // The second count is started only once the first is completed, at the same store, and its
        // id goes straight into the cancel.
        EXPECT_NO_THROW(
            awaitTask(stock::cancelCount(api, awaitTask(stock::startCount(api, store)))));

        const std::string supplier = awaitTask(buying::suppliers(api)).items.at(0).id;
        EXPECT_FALSE(
            awaitTask(app::stock_api::receive(api, {supplier, store, "DN-7", scanned})).empty());
        // Two transfers go the same way up to the sending. The first pass then receives its
        // transfer and the second cancels its own, as one transfer cannot do both.
        for (const bool arrives : {true, false}) {
            const app::TransferInfo sent =
                awaitTask(app::stock_api::createTransfer(api, {store, other, "", scanned}));
            EXPECT_NO_THROW(awaitTask(app::stock_api::sendTransfer(api, sent.id)));
            EXPECT_NO_THROW(awaitTask(arrives ? app::stock_api::receiveTransfer(api, sent.id)
                                              : app::stock_api::cancelTransfer(api, sent.id)));
        }

        const buying::NewPurchaseOrder order{supplier, store, "", {{variantId, "6", 120}}};
        const std::string ordered = awaitTask(buying::createPurchaseOrder(api, order));
        EXPECT_NO_THROW(awaitTask(buying::stepOrder(api, ordered, buying::OrderStep::order)));
        // The order is read back after it is placed because the delivery must name the order line
        // by the line's own id, which the client did not choose.
        const app::PurchaseOrder placed = awaitTask(buying::purchaseOrder(api, ordered));
        ASSERT_FALSE(placed.lines.empty());
        const app::PurchaseOrder::Line& line = placed.lines[0];
        // Four pieces are received of the six ordered, so two stay open and the answer is the one
        // for a delivery that came short.
        EXPECT_NO_THROW(awaitTask(buying::receiveOrder(
            api,
            {supplier, store, ordered, true, {{line.variantId, line.id, std::nullopt, "4"}}})));
        // A second order is made from the same fields, since the first has already been placed and
        // partly received, and is cancelled without being placed.
        EXPECT_NO_THROW(awaitTask(buying::stepOrder(
            api, awaitTask(buying::createPurchaseOrder(api, order)), buying::OrderStep::cancel)));
        // One piece goes back at 120, the price it was ordered at.
        EXPECT_NO_THROW(awaitTask(
            buying::returnGoods(api, {supplier, store, "broken", {{variantId, "1", 120}}})));
        EXPECT_NO_THROW(awaitTask(buying::paySupplier(api, {supplier, 500, "cash", ""})));
    }

    // An account added and stopped, an entry posted and reversed, an expense recorded and voided,
    // a period closed and opened again, and a reconciliation ticked and completed, one discarded.
    void booksTakeEveryWrite()
    {
        signIn("owner@corner.test");
        namespace accounting = app::accounting_api;
        namespace ledger = app::ledger_api;
        // The books are started before anything is posted to them.
        EXPECT_NO_THROW(awaitTask(accounting::start(api)));
        const auto accounts = awaitTask(app::ledger_api::accounts(api));
        // Finds the first account of a type and gives an empty id when there is none, so that one
        // assert can cover both lookups before the ids are used.
        const auto ofType = [&](const std::string& type) {
            const auto found = std::ranges::find(accounts, type, &app::LedgerAccount::type);
            return found == accounts.end() ? std::string() : found->id;
        };
        const std::string cash = ofType("asset"), spent = ofType("expense");
        ASSERT_FALSE(cash.empty() || spent.empty());

        EXPECT_NO_THROW(
            awaitTask(ledger::addAccount(api, {"6990", "Sundries", "expense", "operating"})));
        const std::string added =
            idNamed(awaitTask(app::ledger_api::accounts(api)), std::string("Sundries"));
        ASSERT_FALSE(added.empty());
        // The account added here is used for nothing else, so stopping it does not disturb the
        // entries below, which go to the accounts found before.
        EXPECT_NO_THROW(awaitTask(ledger::setAccountActive(api, added, false)));

        // The two lines mirror each other, 1000 in the first amount for one account and 1000 in
        // the second amount for the other, so both sides add up to 1000 and the entry balances.
        EXPECT_NO_THROW(awaitTask(
            ledger::postEntry(api, {"2023-11-14", "Float", {{cash, 1000, 0}, {spent, 0, 1000}}})));
        const auto entries = awaitTask(ledger::journals(api, 1)).items;
        ASSERT_FALSE(entries.empty());
        // Reversal takes the id of an entry in the list, so the journal is read first and must
        // hold at least one.
        EXPECT_NO_THROW(awaitTask(ledger::reverseEntry(api, entries[0].id, "typed twice")));

        // The expense names two accounts, the one it is booked to and the one it is paid from,
        // which is why both an asset and an expense account were looked up.
        EXPECT_NO_THROW(awaitTask(accounting::recordExpense(api,
                                                            {.date = "2023-11-14",
                                                             .accountId = spent,
                                                             .amount = 1500,
                                                             .paidFromAccountId = cash})));
        const auto expenses = awaitTask(accounting::expenses(api)).items;
        ASSERT_FALSE(expenses.empty());
        EXPECT_NO_THROW(awaitTask(accounting::voidExpense(api, expenses[0].id, "refunded")));

        // October is closed while the entry, the expense and the reconciliations are dated 14
        // November, so the closing does not touch them.
        EXPECT_NO_THROW(awaitTask(ledger::closePeriod(api, "2023-10-01", "2023-10-31")));
        const auto periods = awaitTask(ledger::periods(api));
        // The member pointer serves as the condition, so this finds the first period whose closed
        // flag is set. Its id is needed to open it again.
        const auto closed = std::ranges::find_if(periods, &app::AccountingPeriod::closed);
        ASSERT_NE(closed, periods.end());
        EXPECT_NO_THROW(awaitTask(ledger::reopenPeriod(api, closed->id, "late invoice")));

        const std::string kept =
            awaitTask(ledger::startReconciliation(api, {cash, "2023-11-14", 0}));
        const app::BankReconciliation sheet = awaitTask(ledger::reconciliation(api, kept));
        // The lines are all ticked before completion, and each is sent by its own call, so a
        // refused line is named by its id.
        for (const app::BankStatementLine& line : sheet.lines)
            EXPECT_NO_THROW(awaitTask(ledger::markLine(api, kept, line.id, true))) << line.id;
        EXPECT_NO_THROW(awaitTask(ledger::completeReconciliation(api, kept)));
        // Started for the same account and date as the first, once that one is completed, and
        // thrown away at once so that the discard call is tried too.
        EXPECT_NO_THROW(awaitTask(ledger::discardReconciliation(
            api, awaitTask(ledger::startReconciliation(api, {cash, "2023-11-14", 0})))));
    }

    // A product made, renamed, given a variant with a barcode, a pack and reorder rules, each
    // taken off again and the product deleted; the products waiting approved or refused.
    void productsTakeEveryWrite()
    {
        signIn("owner@corner.test");
        namespace catalogue = app::catalogue_api;
        EXPECT_FALSE(awaitTask(app::catalogue_api::generateBarcode(api)).empty());
        // Creating a product returns the record, so the id comes from the answer here and not from
        // a search by name.
        const std::string product =
            awaitTask(app::catalogue_api::createProduct(
                          api, {"Zinc lozenges", std::nullopt, true, std::nullopt, 350, "", ""}))
                .id;
        // Only the name is set; the other details keep the defaults of the client's own type, as
        // they would in a save that fills nothing else in.
        EXPECT_NO_THROW(
            awaitTask(catalogue::saveProductDetails(api, product, {.name = "Zinc lozenges 20"})));
        EXPECT_NO_THROW(awaitTask(catalogue::addVariant(api, product, {"Lemon", {}, 380, {}})));
        // Reads the product again at each call, because the variant's barcodes and packs change
        // between the two uses. It returns a copy, so the result outlives the answer it was found
        // in.
        const auto lemonOf = [&]() {
            for (app::EditedVariant& variant :
                 awaitTask(catalogue::productForEditing(api, product)).variants)
                if (variant.name == QStringLiteral("Lemon"))
                    return variant;
            // A lambda that returns a value cannot use the ASSERT macros, which return nothing.
            // The failure is recorded here instead and an empty variant is handed back.
            ADD_FAILURE() << "no variant Lemon";
            return app::EditedVariant{};
        };
        const std::string variant = lemonOf().id.toStdString();
        const std::string store = awaitTask(app::settings_api::places(api)).items.at(0).id;
        EXPECT_NO_THROW(awaitTask(catalogue::editVariant(api, variant, {"Lemon", {}, 400, {}})));
        EXPECT_NO_THROW(awaitTask(catalogue::setVariantActive(api, variant, false)));
        EXPECT_NO_THROW(awaitTask(catalogue::setReorderRules(api, variant, {{store, "5", "20"}})));
        EXPECT_NO_THROW(awaitTask(catalogue::addBarcode(api, variant, std::nullopt)));
        // The pack holds 10 and costs 3500, a price of its own: ten single pieces at the variant's
        // 400 would come to 4000.
        EXPECT_NO_THROW(awaitTask(catalogue::addPack(api, variant, {"Box of 10", "10", 3500})));
        // Read only after the barcode and the pack were added, since removing them needs the ids
        // that come with this answer.
        const app::EditedVariant lemon = lemonOf();
        EXPECT_FALSE(lemon.barcodes.empty() || lemon.packs.empty());
        for (const app::VariantBarcode& code : lemon.barcodes)
            EXPECT_NO_THROW(
                awaitTask(catalogue::removeBarcode(api, code.id.value_or("").toStdString())));
        for (const app::VariantPack& pack : lemon.packs)
            EXPECT_NO_THROW(awaitTask(catalogue::removePack(api, pack.id.toStdString())));
        // Things are taken off from the inside out: barcodes and packs, then the variant, then the
        // product that holds it.
        EXPECT_NO_THROW(awaitTask(catalogue::deleteVariant(api, variant)));
        EXPECT_NO_THROW(awaitTask(catalogue::deleteProduct(api, product)));

        const auto waiting = awaitTask(catalogue::pendingProducts(api)).items;
        // Two products are needed because one is approved and the other refused. The ids come from
        // the list read before either call, so a change to the list after the approval does not
        // matter.
        ASSERT_GE(waiting.size(), 2u);
        EXPECT_NO_THROW(awaitTask(catalogue::approveProduct(api, waiting[0].id)));
        EXPECT_NO_THROW(awaitTask(catalogue::rejectProduct(api, waiting[1].id, "a duplicate")));
    }

    // The till's own device calls: paired, its register taken, every pull, its number blocks
    // asked for, a member signed in by PIN and an approval ended at once, the signed-in account's
    // session, and a record sent to recovery, as a revoked till sends what it still holds.
    void tillsDeviceCallsTakeEveryAnswer()
    {
        // The till is built from its real parts, the token store, the clock and the device
        // service, over a secret store kept in memory and the test's own database.
        MemorySecureStore secrets;
        app::DeviceTokenStore tokens(secrets, app::deviceTokenSecret);
        app::TrustedClock clock(*m_database);
        // Every row the till leaves out, and every list it cuts short, is told here.
        std::vector<std::string> leftOut;
        app::DeviceService till(*m_database, tokens, http, clock,
                                [&](std::string_view line) { leftOut.emplace_back(line); });
        const FakeBusiness& served = business.server.business();
        // The till is given the device, address and token that the fake already holds, so the
        // calls below are made as that device.
        awaitTask(till.adopt(served.device, business.server.address(), served.deviceToken));
        EXPECT_NO_THROW(awaitTask(till.activate()));
        // Of this run of calls, this is the one that must succeed for the reading to go on; the
        // others are reported and passed over.
        ASSERT_NO_THROW(awaitTask(till.bootstrap()));
        EXPECT_NO_THROW(awaitTask(till.ensureNumberBlocks()));
        EXPECT_NO_THROW(awaitTask(till.pullCatalog()));
        EXPECT_NO_THROW(awaitTask(till.pullPharmacy()));
        EXPECT_NO_THROW(awaitTask(till.pullHeldSales()));
        EXPECT_NO_THROW(awaitTask(till.pullDocuments()));
        // Compared with an empty vector and not tested with empty(), so that a failure prints the
        // lines the till reported.
        EXPECT_EQ(leftOut, std::vector<std::string>());
        // The count in the till's table must match the stream the server holds, which shows that
        // no page and no row was lost on the way. ssize gives a signed number, as the query does.
        EXPECT_EQ(read([](app::SqliteConnection& c) {
                      return c.firstInt64("SELECT count(*) FROM variants");
                  }),
                  std::ssize(served.streams.at("variants")));
        // Counts the series and not the rows, so a series that holds more than one block is still
        // counted once.
        EXPECT_EQ(read([](app::SqliteConnection& c) {
                      return c.firstInt64("SELECT count(DISTINCT series) FROM number_blocks");
                  }),
                  std::ssize(served.numberBlocks));

        // A client of its own that sends the device's token, handed to the sign-in, the approval
        // and the pusher below.
        const app::ApiClient client(business.server.address(), http, [&] {
            return std::optional(QString::fromStdString(served.deviceToken));
        });
        const auto staff = read([this](app::SqliteConnection& c) {
            return app::select(c, m_database->staffMembers()).get();
        });
        // The member must satisfy two things: the test knows the PIN, and there is at least one
        // permission to approve with. The second matters because the first permission of the set
        // is read further down.
        const auto approver = std::ranges::find_if(staff, [&](const app::StaffMember& member) {
            return business.pins.contains(member.id()) &&
                !app::permission::permissionSet(member.permissions()).empty();
        });
        ASSERT_NE(approver, staff.end()) << "a seller with a PIN who may approve";
        const std::string pin = business.pins.at(approver->id());
        app::StaffAuth auth(*m_database, clock, app::systemWallClock(), 1'000);
        // The session's token is optional, so a sign-in that got none from the server would not
        // throw. The check is on the token itself.
        EXPECT_TRUE(awaitTask(auth.signIn(*approver, pin, &client)).token.has_value());
        const std::string permission =
            *app::permission::permissionSet(approver->permissions()).begin();
        // The approver's session ends on the server at once: nothing of the answer is read.
        const app::StaffSession approval =
            awaitTask(auth.approve(*approver, pin, &client, permission));
        ASSERT_TRUE(approval.token.has_value());
        const auto& requests = business.server.requests();
        // Takes the first DELETE recorded and compares its session header with the approval's
        // token. This shows not just that a session was ended but that it was the approver's and
        // not the seller's.
        const auto ended =
            std::ranges::find(requests, QByteArray("DELETE"), &RecordedRequest::method);
        ASSERT_NE(ended, requests.end());
        EXPECT_EQ(ended->header("X-Staff-Session"), QByteArray::fromStdString(*approval.token));
        signIn("owner@corner.test");
        EXPECT_TRUE(awaitTask(auth.openAccountSession(token, client)).has_value());

        // A held sale sent by the till's pusher, to the sync and then to recovery.
        const auto activation = awaitTask(app::ActivationContext::of(*m_database));
        app::SyncPusher pusher(*m_database);
        // Each pass puts in one record and sends it at once, so the first is already synced when
        // the second goes out. The path is part of the record id, which keeps the two ids
        // different: "r-device/sync/push" and "r-device/sync/recovery".
        for (const char* path : {"device/sync/push", "device/sync/recovery"}) {
            write([&](app::SqliteConnection& c) {
                // The row is written straight into the outbox as pending, with the id and epoch of
                // the present activation, so the pusher finds it as it would find the till's own.
                // Read as Unix seconds, 1700000000 falls on 2023-11-14 in UTC.
                c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, "
                          "occurred_at, device_time, payload, state) VALUES (?, "
                          "'held_sale.created', ?, ?, 1700000000, 1700000000, ?, 'pending')")
                    .bind(1, std::string("r-") + path)
                    .bind(2, activation.id)
                    .bind(3, activation.epoch)
                    .bind(4, heldSale.dump())
                    .step();
            });
            const app::PushOutcome sent = awaitTask(pusher.push(client, QString::fromLatin1(path)));
            EXPECT_FALSE(sent.error.has_value()) << path;
        }
        // Both records must be marked as synced, so an answer that the pusher takes without
        // settling the record is noticed as well.
        EXPECT_EQ(read([](app::SqliteConnection& c) {
                      return c.firstInt64("SELECT count(*) FROM outbox WHERE state = 'synced'");
                  }),
                  2);
        // One batch and not two: the ordinary push must not land among the recovery batches.
        EXPECT_EQ(served.recoveryBatches.size(), 1u);
    }

    // A business signed up, its owner enrolled in two-factor sign-in, her security questions set,
    // signed in again, her password recovered; and the support settings a till asks for.
    void accountCallsTakeEveryAnswer()
    {
        // The client asks for this through a reference, so changing the variable changes what the
        // next request carries. It goes from nothing to the setup token, then to the session's
        // token, and back to nothing.
        std::optional<QString> bearer;
        const app::ApiClient client(business.server.address(), http, [&] { return bearer; });
        const app::AccountApi account(client);
        const Json device = app::deviceDescription(
            {QStringLiteral("Front till"), QStringLiteral("Linux"), std::nullopt});
        const app::AccountRegistration owner{"Lina Haddad",     "Cedar Chemist", "Main street",
                                             "lina@cedar.test", "long-enough-9", "+961 1 000"};
        const app::AccountSignedIn created = awaitTask(account.registerAccount(owner, device));
        // Signing up does not finish the sign-in: it gives a setup token, which the two calls for
        // two-factor sign-in need as their bearer.
        ASSERT_TRUE(created.twoFactorSetupToken.has_value());
        bearer = QString::fromStdString(*created.twoFactorSetupToken);
        EXPECT_FALSE(awaitTask(account.startTwoFactor()).recoveryCodes.empty());
        const std::string& code = business.accounts.authenticatorCode;
        // Confirming the code is the step that gives the real session token, which then takes the
        // place of the setup token.
        const app::AccountSignedIn enrolled =
            awaitTask(account.confirmTwoFactor(code, device, std::nullopt));
        ASSERT_TRUE(enrolled.token.has_value());
        bearer = QString::fromStdString(*enrolled.token);
        const app::SecurityQuestions asked = awaitTask(account.securityQuestions());
        // Two different questions are chosen from those offered, so at least two must come.
        ASSERT_GE(asked.questions.size(), 2u);
        EXPECT_NO_THROW(awaitTask(account.saveSecurityQuestions(
            owner.password, asked.questions[0].first, "Rex", asked.questions[1].first, "Elm")));

        // The sign-in and the recovery start from someone who has no session, so no token may be
        // sent with them.
        bearer.reset();
        EXPECT_TRUE(
            awaitTask(account.signIn(
                          {owner.email, owner.password, code, std::nullopt, std::nullopt}, device))
                .token.has_value());
        const app::RecoveryStarted recovery = awaitTask(
            account.startRecovery(owner.email, business.accounts.recoveryCodes.at(0), {}));
        // The two questions asked are those saved above. The answers are given in the order in
        // which they were saved, "Rex" and then "Elm".
        EXPECT_EQ(recovery.questions.size(), 2u);
        EXPECT_NO_THROW(awaitTask(
            account.finishRecovery(recovery.recoveryToken, {"Rex", "Elm"}, "a-newer-pass-2023")));
        EXPECT_NO_THROW(
            app::supportSettingsOf(awaitTask(client.get(QStringLiteral("app/support")))));
    }

    // The product file exported, imported again and followed until it ends; each sales report
    // exported for a week, every row as wide as its header; a product's photo sent.
    void filesTakeEveryAnswer()
    {
        signIn("owner@corner.test");
        namespace catalogue = app::catalogue_api;
        // The exported file feeds its own import, and the column mapping is worked out from its
        // bytes. The export and the import must therefore agree on the columns.
        const QByteArray file = awaitTask(app::catalogue_api::exportProducts(api)).bytes;
        app::ImportJob job = awaitTask(catalogue::uploadImport(
            api, file, QStringLiteral("products.csv"), app::importMapping(file)));
        // At most ten polls are made, so a job that never ends fails the status check below and
        // does not hang the test.
        for (int poll = 0; poll < 10 && job.running(); ++poll)
            job = awaitTask(catalogue::importJob(api, job.id));
        EXPECT_EQ(job.status, "completed");
        // The first row is the header and is no product: a file of 13 rows must report "12"
        // imported. The job gives its counts as text, so the expected number is made into text
        // too.
        EXPECT_EQ(job.imported, std::to_string(csvRows(file).size() - 1));
        EXPECT_EQ(job.refused, "0");

        // Both ends count, so the 8th to the 14th makes seven days.
        const app::SalesFilters week{QStringLiteral("2023-11-08"), QStringLiteral("2023-11-14"),
                                     std::nullopt};
        for (const app::SalesExport kind : app::salesExports) {
            const QByteArray sheet = awaitTask(app::exportSalesReport(api, kind, week)).bytes;
            const auto rows = csvRows(sheet);
            const std::string word = app::exportWord(kind).toStdString();
            // More than one row means the header and at least one line of data. With the header
            // alone, the comparison of widths below would prove nothing.
            ASSERT_GT(rows.size(), 1u) << word;
            for (const auto& row : rows)
                EXPECT_EQ(row.size(), rows[0].size()) << word;
        }

        const std::string product = awaitTask(app::online_api::catalog(api, "", 1)).items.at(0).id;
        // The bytes are the eight of the PNG signature and no picture follows. The length is given
        // outright, so it does not rest on how the text would be measured.
        EXPECT_NO_THROW(awaitTask(app::online_api::sendPhoto(
            api, product, QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("shelf.png"))));
        // Asks the server again whether the product has an image, as the sending itself returns
        // nothing that is looked at here.
        EXPECT_TRUE(onlineProduct(product).hasImage);
    }

    // Every order taken one step it allows and read again, one paid on delivery; a store's page
    // saved as the form sends it; a product published and taken off again.
    void onlineTakesEveryWrite()
    {
        signIn("owner@corner.test");
        namespace online = app::online_api;
        for (const app::OnlineOrder& listed : awaitTask(online::orders(api, std::nullopt)).items) {
            // The single order is read before acting, since it says whether it can be collected
            // and which steps it allows.
            const app::OnlineOrder order = awaitTask(online::order(api, listed.id));
            // Collecting goes first: an order that can be collected is paid in full and takes no
            // other step here. The payment id is built from the order's id, so no two orders share
            // one.
            if (order.canCollect) {
                EXPECT_NO_THROW(awaitTask(
                    online::collect(api, order.id, {"pay-" + order.id, "card", order.total, {}})));
            } else if (!order.actions.empty()) {
                // Only a refusal says why, as the order's screen asks.
                const std::string& step = order.actions[0].word;
                // The reason is sent only when the action asks for one and is left out otherwise,
                // so both shapes of the request follow the client's own rule.
                const bool saysWhy = order.actions[0].asksReason();
                EXPECT_NO_THROW(awaitTask(online::stepOrder(
                    api, order.id, step,
                    saysWhy ? std::optional<std::string>("out of stock") : std::nullopt)))
                    << order.id << " " << step;
            }
            // Read once more after the step, because the changed order may carry fields or a state
            // that the first answer did not. An order with no step open is simply read twice.
            EXPECT_NO_THROW(awaitTask(online::order(api, order.id))) << order.id;
        }
        const auto stores = awaitTask(online::stores(api)).items;
        ASSERT_FALSE(stores.empty());
        const app::OnlineStoreRow& shop = stores[0];
        // A location may have no page yet, in which case the defaults stand in, so that the about
        // text can be carried over into the save.
        const app::OnlineStore page = shop.store.value_or(app::OnlineStore{});
        EXPECT_NO_THROW(awaitTask(online::saveStore(api, shop.locationId,
                                                    {.slug = "corner",
                                                     .name = shop.locationName,
                                                     .country = "KE",
                                                     .about = page.about,
                                                     .published = true,
                                                     .discountPercent = "0"})));
        EXPECT_TRUE(awaitTask(online::stores(api)).items.at(0).store.value_or(page).published);
        const std::string product = awaitTask(online::catalog(api, "", 1)).items.at(0).id;
        // Puts the product online first and takes it off second, and reads the list after each
        // call. Both values of the flag are then seen coming back, whichever one the product
        // started with.
        for (const bool published : {true, false}) {
            EXPECT_NO_THROW(awaitTask(online::publish(api, product, published))) << published;
            EXPECT_EQ(onlineProduct(product).published, published);
        }
    }

protected:
    // A sale and a quotation sent, then the store's documents pulled, stored and read back
    // whole by the till's own readers.
    void storeTheStoresDocuments()
    {
        const Json& lot = business.server.business().pharmacyData["lots"].at(0);
        // The totals repeat the one batch line: a subtotal of 900, nothing taken off, no tax, 900
        // in all. The sale and the quotation both start from this copy and add their own fields.
        const Json priced = {
            {"lines", {batchLine(lot)}}, {"cart_discount", nullptr}, {"subtotal", 900},
            {"discount_total", 0},       {"tax_total", 0},           {"total", 900}};
        Json sale = priced, quotation = priced;
        // The cash handed over is 1000 against a total of 900, so change_given is 100, while the
        // payment stays at the 900 owed. The outer braces around the payment make it a list
        // holding one object.
        sale.update(Json{{"sale_id", "sale-1"},
                         {"shift_id", "shift-1"},
                         {"number", "R-1"},
                         {"payments", {{{"method", "cash"}, {"amount", 900}}}},
                         {"tendered", 1000},
                         {"change_given", 100},
                         {"quotation_id", nullptr}});
        quotation.update(Json{{"quotation_id", "q-1"},
                              {"number", "Q-1"},
                              {"valid_until", "2023-12-14"},
                              {"customer_name", "Ana"},
                              {"customer_phone", nullptr}});
        // The ids follow on from r-1, which tillStoresEveryPull has already used for its held
        // sale.
        push(Json::array({record("r-2", "sale.completed", sale),
                          record("r-3", "quotation.created", quotation)}));
        const Json sales = device("GET", QStringLiteral("device/pull/sales")).second;
        const Json open = device("GET", QStringLiteral("device/pull/quotations")).second;
        write([&](app::SqliteConnection& c) {
            // Sales and quotations are stored by one call, so both pulls are made before the
            // transaction opens.
            EXPECT_NO_THROW(storeDocuments(c, sales["data"]["rows"], open["data"]["rows"]));
        });
        const app::StoreDocuments documents(*m_database);
        const auto view = awaitTask(documents.sale("sale-1"));
        ASSERT_TRUE(view.has_value());
        ASSERT_EQ(view->lines.size(), 1u);
        // The lot is optional in the view, so a line that lost it would still be read. The
        // pharmacy data is stored only after this function, so the lot does not come from there.
        EXPECT_TRUE(view->lines[0].lot.has_value()) << "the batch sold";
        EXPECT_EQ(view->payments.size(), 1u);
        const auto offered = awaitTask(documents.quotation("q-1"));
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(offered->total(), 900);
        EXPECT_EQ(offered->lines().size(), 1u);
    }

private:
    // The folder is declared before the database because members are built in this order and
    // destroyed in reverse: the database is opened in a folder that exists and is closed before
    // the folder goes.
    DatabaseFolder m_folder;
    std::unique_ptr<app::AppDatabase> m_database = m_folder.open();
};

// GoogleTest builds a new fixture for each of these tests, so each starts with a fresh business
// and database, and what one writes is not seen by the next. The work is in the member function,
// which the route check below runs as well.
TEST_F(BusinessContractTest, TheTillStoresEveryPullAsItComes)
{
    tillStoresEveryPull();
}

TEST_F(BusinessContractTest, TheBackOfficeReadsEveryRecordItHasAReaderFor)
{
    backOfficeReadsEveryRecord();
}

TEST_F(BusinessContractTest, TheCustomerReadersTakeEveryCustomerAndWhatItOwes)
{
    customerReadersTakeEveryCustomer();
}

TEST_F(BusinessContractTest, TheStockPurchasingOnlineAndSalesReadersTakeEveryRecord)
{
    stockPurchasingOnlineAndSalesReadersTakeEveryRecord();
}

TEST_F(BusinessContractTest, TheAccountingAndLedgerReadersTakeEveryRecord)
{
    accountingAndLedgerReadersTakeEveryRecord();
}

TEST_F(BusinessContractTest, TheSettingsAndDeviceReadersTakeEveryRow)
{
    settingsAndDeviceReadersTakeEveryRow();
}

TEST_F(BusinessContractTest, TheRawReadsAndTheirSavesTakeEveryAnswer)
{
    rawReadsAndTheirSavesTakeEveryAnswer();
}

TEST_F(BusinessContractTest, TheCatalogueListsTakeEveryWrite)
{
    catalogueListsTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheTeamCustomersAndSuppliersTakeEveryWrite)
{
    peopleTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheStockAndPurchasingTakeEveryWrite)
{
    stockAndPurchasingTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheBooksTakeEveryWrite)
{
    booksTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheProductsTakeEveryWrite)
{
    productsTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheStoresRegistersAndDevicesTakeEveryWrite)
{
    settingsAndDevicesTakeEveryWrite();
}

TEST_F(BusinessContractTest, TheTillsDeviceCallsTakeEveryAnswer)
{
    tillsDeviceCallsTakeEveryAnswer();
}

TEST_F(BusinessContractTest, TheSignUpSignInAndRecoveryTakeEveryAnswer)
{
    accountCallsTakeEveryAnswer();
}

TEST_F(BusinessContractTest, TheFilesGoOutAndComeBackAsTheClientSendsThem)
{
    filesTakeEveryAnswer();
}

TEST_F(BusinessContractTest, TheOnlineStoreTakesEveryWrite)
{
    onlineTakesEveryWrite();
}

using Reading = void (BusinessContractTest::*)();
// A new reading has to be entered here as well as in a test of its own. Left out, it would still
// run as a test, but the routes it asks for would be reported as sent by no reading.
constexpr Reading readings[] = {
    &BusinessContractTest::tillStoresEveryPull,
    &BusinessContractTest::backOfficeReadsEveryRecord,
    &BusinessContractTest::customerReadersTakeEveryCustomer,
    &BusinessContractTest::stockPurchasingOnlineAndSalesReadersTakeEveryRecord,
    &BusinessContractTest::accountingAndLedgerReadersTakeEveryRecord,
    &BusinessContractTest::settingsAndDeviceReadersTakeEveryRow,
    &BusinessContractTest::rawReadsAndTheirSavesTakeEveryAnswer,
    &BusinessContractTest::catalogueListsTakeEveryWrite,
    &BusinessContractTest::peopleTakeEveryWrite,
    &BusinessContractTest::settingsAndDevicesTakeEveryWrite,
    &BusinessContractTest::stockAndPurchasingTakeEveryWrite,
    &BusinessContractTest::booksTakeEveryWrite,
    &BusinessContractTest::productsTakeEveryWrite,
    &BusinessContractTest::tillsDeviceCallsTakeEveryAnswer,
    &BusinessContractTest::accountCallsTakeEveryAnswer,
    &BusinessContractTest::filesTakeEveryAnswer,
    &BusinessContractTest::onlineTakesEveryWrite,
};

// One reading over a business of its own, outside the test that runs it.
class OneReading : public BusinessContractTest {
public:
    // GoogleTest's Test class leaves this function pure, so it must exist before an object can be
    // made by hand. Such an object is not run by the framework: SetUp and TearDown are not called,
    // and the fixture must be ready once it is constructed.
    void TestBody() override {}
    const FakeBusinessServer& server() const { return business.server; }
};

// A route's method and path, a segment that names one record ("web-12") as "{id}": the fake
// holds one route per record for some paths, and they are one route to the client.
std::string routeName(const QByteArray& method, const QString& path)
{
    // A segment with any digit in it is replaced whole, so "orders/web-12/collect" becomes
    // "orders/{id}/collect". Asked and served routes go through the same change, so they still
    // compare equal; a fixed word that holds a digit would be folded too.
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString& segment : segments)
        if (std::ranges::any_of(segment, [](QChar c) { return c.isDigit(); }))
            segment = QStringLiteral("{id}");
    return method.toStdString() + " " + segments.join(QLatin1Char('/')).toStdString();
}

// A route no reading runs through the client could answer what the client refuses, and nothing
// would tell.
TEST(BusinessContract, EveryRouteIsAnsweredToTheClientsOwnReaders)
{
    // Both are sets, so a route asked for many times, or held by many of the servers, counts once.
    std::set<std::string> answered, routes;
    for (const Reading reading : readings) {
        // Made anew in each pass, so the recorded requests belong to this reading alone. A failed
        // ASSERT inside a reading ends only that reading; the loop goes on to the next.
        OneReading fresh;
        (fresh.*reading)();
        // A request that matches no route gives no key and is passed over, so a call to an unknown
        // path does not count as an answer.
        for (const RecordedRequest& request : fresh.server().requests())
            if (const auto route = fresh.server().routeKeyOf(request))
                answered.insert(routeName(route->first, route->second));
        // Collected after the reading has run, so routes that came up for records made during it
        // are included.
        for (const auto& [method, path] : fresh.server().routeKeys())
            routes.insert(routeName(method, path));
    }
    // With no routes at all the loop below would have nothing to check and the test would pass.
    ASSERT_FALSE(routes.empty());
    // Each route is checked on its own, so one run names all the routes that no reading asks for
    // and not just the first.
    for (const std::string& route : routes)
        EXPECT_TRUE(answered.contains(route)) << route << ": no reading sends it";
}

} // namespace
} // namespace pos::test
