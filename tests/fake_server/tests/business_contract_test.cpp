// Every answer of the demo business is read by the client's own readers as it comes: the till's
// pulls by the writers of its database, the back office's lists and records by its typed
// readers. A field either would refuse fails the test here, not a person trying the demo.
#include "tests/fake_server/tests/business_fixture.h"

#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/customers_client.h"
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/settings_client.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"

#include <array>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

class BusinessContractTest : public BusinessTest {
protected:
    template <class F>
    void write(F fn)
    {
        awaitTask(m_database->transaction(std::move(fn)));
    }

private:
    DatabaseFolder m_folder;
    std::unique_ptr<app::AppDatabase> m_database = m_folder.open();
};

constexpr std::array catalogueStreams{"taxes",      "units",    "categories",
                                      "brands",     "products", "variants",
                                      "pack_sizes", "barcodes", "stock_levels"};

TEST_F(BusinessContractTest, TheTillStoresEveryPullAsItComes)
{
    device("POST", QStringLiteral("device/activation"));
    push(Json::array({record("r-1", "held_sale.created",
                             {{"held_sale_id", "held-1"},
                              {"shift_id", "shift-1"},
                              {"label", nullptr},
                              {"lines", Json::array()},
                              {"cart_discount", nullptr}})}));
    const auto [bootstrapStatus, bootstrap] = device("GET", QStringLiteral("device/bootstrap"));
    ASSERT_EQ(bootstrapStatus, 200);
    write([&](app::SqliteConnection& c) { storeBootstrap(c, bootstrap["data"]); });
    for (const char* stream : catalogueStreams) {
        const Json page = device("GET", QStringLiteral("device/pull/") + stream).second;
        write([&](app::SqliteConnection& c) {
            EXPECT_NO_THROW(writeCatalogRows(c, stream, page["data"]["rows"])) << stream;
        });
    }
    const Json held = device("GET", QStringLiteral("device/pull/held_sales")).second;
    write([&](app::SqliteConnection& c) {
        EXPECT_NO_THROW(storeHeldSales(c, held["data"]["rows"]));
    });
    const Json pharmacy = device("GET", QStringLiteral("rv/device/pharmacy")).second;
    const Json denylist = device("GET", QStringLiteral("rv/device/denylist")).second;
    write([&](app::SqliteConnection& c) {
        EXPECT_NO_THROW(storePharmacy(c, pharmacy["data"], denylist["data"], std::nullopt));
    });
}

TEST_F(BusinessContractTest, TheBackOfficeReadsEveryRecordItHasAReaderFor)
{
    signIn("owner@corner.test");
    EXPECT_NO_THROW(awaitTask(api.today()));
    EXPECT_NO_THROW(awaitTask(api.categories()));
    EXPECT_NO_THROW(awaitTask(api.taxes()));
    EXPECT_NO_THROW(awaitTask(api.suppliers()));
    EXPECT_NO_THROW(awaitTask(api.places()));
    EXPECT_NO_THROW(awaitTask(api.devices()));
    EXPECT_NO_THROW(awaitTask(app::loadAccounts(api)));
    for (const app::TeamMember& member : awaitTask(api.team()))
        EXPECT_NO_THROW(awaitTask(api.accessHistory(member.id))) << member.id;
    for (const char* status : {"draft", "sent", "received", "cancelled"})
        EXPECT_NO_THROW(awaitTask(api.transfers(status))) << status;
    // Every product, each page of the list and each one alone, with its barcodes' ids.
    for (int page = 1;; ++page) {
        const auto listed = awaitTask(api.products("", page));
        for (const app::ProductInfo& product : listed.items)
            EXPECT_NO_THROW(awaitTask(api.product(product.id))) << product.id;
        if (!listed.hasMore)
            break;
    }
    for (const Json& product : business.catalogue.products)
        for (const Json& variant : product["variants"])
            for (const Json& code : variant.value("barcodes", Json::array()))
                EXPECT_TRUE(code.contains("id") && code["id"].is_string())
                    << product.value("name", "") << " " << code.dump();
    EXPECT_NO_THROW(awaitTask(app::catalogue_api::pendingProducts(api)));
}

// Each customer of every page, alone, with its invoices and its statement, and the groups.
TEST_F(BusinessContractTest, TheCustomerReadersTakeEveryCustomerAndWhatItOwes)
{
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
        read += listed.items.size();
        if (!listed.hasMore)
            break;
    }
    EXPECT_EQ(read, business.customers.customers.size());
    EXPECT_FALSE(awaitTask(customers::groups(api)).items.empty());
}

// The registers, the currency and the stores, and every device with its history.
TEST_F(BusinessContractTest, TheSettingsAndDeviceReadersTakeEveryRow)
{
    signIn("owner@corner.test");
    EXPECT_FALSE(awaitTask(app::settings_api::registers(api)).items.empty());
    EXPECT_NO_THROW(awaitTask(app::settings_api::currency(api)));
    EXPECT_FALSE(awaitTask(app::settings_api::locations(api)).items.empty());
    const std::vector<app::TillDevice> devices = awaitTask(api.devices());
    ASSERT_FALSE(devices.empty());
    for (const app::TillDevice& till : devices) {
        EXPECT_TRUE(awaitTask(app::devices_api::device(api, till.id)).has_value()) << till.id;
        EXPECT_NO_THROW(awaitTask(app::devices_api::history(api, till.id))) << till.id;
    }
}

} // namespace
} // namespace pos::test
