// The demo pharmacy's back office as `make fake-server` serves it to a manager who signs in.
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/ledger_client.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/purchasing_client.h"
#include "pos_app/manager/settings_client.h"
#include "pos_app/manager/stock_client.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalogue.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <algorithm>
#include <set>

namespace pos::test {
namespace {

using core::Decimal;

// Seeds the demo business and signs in as its manager over the real client, so the tests read
// through the same calls the app makes. The fakes are built from the server and are therefore
// declared after it.
class DemoBackOfficeTest : public ::testing::Test {
protected:
    DemoBackOfficeTest()
    {
        // The business is seeded before the back office, which is handed server.business().
        seedDemoBusiness(server, accounts);
        seedDemoBackOffice(server.business(), catalogue);
        // The result is dereferenced unchecked, so the demo people must include a manager.
        // demoPeople() is called twice and must return the same list both times for the two
        // iterators to belong together.
        const auto& manager = *std::find_if(demoPeople().begin(), demoPeople().end(),
                                            [](const auto& p) { return p.role == "manager"; });
        // Signing in is the first call and is made while the token is still empty. Storing the
        // result here is what lets the later calls carry it.
        token = awaitTask(api.signIn({"corner", std::nullopt, "Till", manager.email, demoPassword}))
                    .token;
    }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    FakeCatalogue catalogue{server, backOffice};
    QNetworkAccessManager http;
    std::string token;
    // The token is looked up through this whenever the function is called, not copied when the
    // client is built. The fixture must therefore outlive the client's use of it.
    app::ManagerApi api{app::ApiClient(server.address(), http, [this]() -> std::optional<QString> {
        return QString::fromStdString(token);
    })};
};

TEST_F(DemoBackOfficeTest, AManagerFindsTheTillsCatalogueWithItsStoresListsAndBooks)
{
    std::vector<app::ProductInfo> products;
    // Reads page after page until one says that no more follow, because the counts below need the
    // whole catalogue and not its first page.
    for (int page = 1;; ++page) {
        auto read = awaitTask(app::catalogue_api::products(api, "", page));
        products.insert(products.end(), read.items.begin(), read.items.end());
        if (!read.hasMore)
            break;
    }
    EXPECT_GE(products.size(), 30u);
    // Exactly one product is switched off and exactly one awaits approval, so a change to the demo
    // data that adds another of either fails here.
    EXPECT_EQ(
        std::count_if(products.begin(), products.end(), [](const auto& p) { return !p.isActive; }),
        1);
    EXPECT_EQ(std::count_if(products.begin(), products.end(),
                            [](const auto& p) { return p.approvalStatus == "pending"; }),
              1);
    EXPECT_TRUE(std::any_of(products.begin(), products.end(),
                            [](const auto& p) { return p.variants.size() == 2; }));

    // The codes the till sells by are the back office's too, and a pack of 12 has its own.
    for (const DemoBarcode& barcode : demoBarcodes()) {
        SCOPED_TRACE(barcode.code);
        EXPECT_TRUE(awaitTask(app::catalogue_api::lookup(api, barcode.code)));
    }
    std::optional<app::BarcodeHit> dozen;
    // Searches the fake's own records for a pack of 12 and looks its barcode up over the API. Once
    // a lookup has succeeded, the check on dozen stops further ones.
    for (const auto& product : catalogue.products)
        for (const auto& variant : product["variants"])
            for (const auto& pack : variant["pack_sizes"])
                if (pack["quantity"] == "12" && !dozen)
                    dozen = awaitTask(
                        app::catalogue_api::lookup(api, pack["barcode"].get<std::string>()));
    ASSERT_TRUE(dozen);
    EXPECT_EQ(dozen->packQuantity, Decimal::parse("12"));
    // Each code has its id, which the product editor needs to load a product and to remove it.
    for (const auto& product : catalogue.products)
        for (const auto& variant : product["variants"])
            for (const auto& code : variant["barcodes"]) {
                SCOPED_TRACE(code.dump());
                // contains() has to come first: indexing a const Json with a key it lacks is
                // undefined behaviour, not a null.
                EXPECT_TRUE(code.contains("id") && code["id"].is_string());
            }

    const auto places = awaitTask(app::settings_api::places(api)).items;
    // Stops the test on a wrong number of places, since the counts below mean little without it:
    // of the three, one is not a store and one is inactive.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(std::count_if(places.begin(), places.end(),
                            [](const auto& p) { return p.type != "store"; }),
              1);
    EXPECT_EQ(
        std::count_if(places.begin(), places.end(), [](const auto& p) { return !p.isActive; }), 1);
    EXPECT_FALSE(awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::categories))
                     .items.empty());
    // at(0) throws on an empty list, so this also fails when the demo has no taxes. The first one
    // must carry a rate.
    EXPECT_TRUE(awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::taxes))
                    .items.at(0)
                    .rate);
    EXPECT_FALSE(awaitTask(app::purchasing_api::supplierChoices(api)).items.empty());

    // A set drops repeats, so the comparison asks that each of the four statuses occurs at least
    // once and that no other does, however many transfers there are.
    std::set<std::string> statuses;
    for (const auto& transfer : awaitTask(app::stock_api::transfers(api, std::nullopt)).items)
        statuses.insert(transfer.status);
    EXPECT_EQ(statuses, (std::set<std::string>{"draft", "sent", "received", "cancelled"}));

    const auto accounts = awaitTask(app::ledger_api::accounts(api));
    EXPECT_TRUE(
        std::any_of(accounts.begin(), accounts.end(), [](const auto& a) { return a.isMoney(); }));
    EXPECT_TRUE(std::any_of(accounts.begin(), accounts.end(),
                            [](const auto& a) { return a.systemKey == "payables"; }));
}

} // namespace
} // namespace pos::test
