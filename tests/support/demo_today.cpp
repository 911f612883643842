// The demo business's stock clerk and its sales of today and yesterday.
#include "tests/support/demo_today.h"

#include "pos_core/json.h"
#include "tests/support/demo_business.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_sales_book.h"
#include "tests/support/fake_whole_business.h"

#include <nlohmann/json.hpp>

#include <span>
#include <sstream>

namespace pos::test {
namespace {

constexpr auto clerkEmail = "stock@corner.test";
constexpr auto clerkName = "Noor Saleh";
constexpr auto clerkPin = "5555";
constexpr std::int64_t msPerDay = 24 * 60 * 60 * 1000;

struct Seller {
    const char* name;
    const char* quantity;
    std::int64_t revenue;
    const char* location;
};

// Sun cream and the plasters took the same: the order they first sold in decides between them.
const Seller todaysSellers[] = {
    {"Paracetamol 500 mg", "14.000", 4'620, "loc-1"},
    {"Sun cream SPF 50 200 ml", "3.000", 4'170, "loc-1"},
    {"Adhesive plasters, assorted 20", "9.000", 4'170, "loc-harbour"},
    {"Ibuprofen 200 mg tablets 24", "7.000", 3'430, "loc-1"},
    {"Vitamin C 1000 mg effervescent", "5.000", 2'750, "loc-1"},
    {"Hand sanitiser 100 ml", "6.000", 1'980, "loc-harbour"},
    {"Cough syrup 150 ml", "2.000", 1'580, "loc-1"},
    {"Throat lozenges 24", "4.000", 1'360, "loc-1"},
    {"Saline nasal spray", "2.000", 1'120, "loc-harbour"},
    {"Cotton pads 80", "3.000", 870, "loc-1"},
    {"Loose herbal tea, by weight", "0.250", 640, "loc-1"},
    {"Lip balm", "1.000", 390, "loc-harbour"},
};

const Seller yesterdaysSellers[] = {
    {"Paracetamol 500 mg", "10.000", 3'300, "loc-1"},
    {"Sun cream SPF 50 200 ml", "4.000", 5'160, "loc-1"},
    {"Vitamin D3 1000 IU tablets 90", "3.000", 2'670, "loc-harbour"},
    {"Adhesive plasters, assorted 20", "6.000", 1'500, "loc-1"},
};

// The seller's line as the till would push it: its product's first variant, so a sale made at
// the till adds to the same best seller. A name the catalogue lacks keeps itself as the id.
BookedLine lineOf(const FakeCatalogue& catalogue, const Seller& seller)
{
    for (const Json& product : catalogue.products)
        if (product.value("name", "") == seller.name && !product["variants"].empty()) {
            const Json& variant = product["variants"][0];
            return {variant["id"].get<std::string>(), variantLabel(product, variant),
                    seller.quantity, seller.revenue};
        }
    return {seller.name, seller.name, seller.quantity, seller.revenue};
}

// One sale of each seller, spread over the part of the day gone by at `nowMs`, `daysAgo` back;
// tax at 5% of the price, taken inside it.
void bookDay(FakeWholeBusiness& business, std::span<const Seller> sellers, int daysAgo,
             std::int64_t nowMs)
{
    FakeSalesBook& book = business.sales;
    const std::int64_t sinceMidnight = nowMs % msPerDay;
    const std::int64_t midnight = nowMs - sinceMidnight - daysAgo * msPerDay;
    const auto count = static_cast<std::int64_t>(sellers.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const Seller& seller = sellers[static_cast<std::size_t>(i)];
        const std::string id = "demo-" + std::to_string(daysAgo) + "-" + std::to_string(i + 1);
        book.sales.push_back({.id = id,
                              .number = "R-D" + std::to_string(daysAgo) + std::to_string(i + 1),
                              .locationId = seller.location,
                              .atMs = midnight + sinceMidnight * (i + 1) / (count + 1),
                              .total = seller.revenue,
                              .tax = seller.revenue * 5 / 105,
                              .lines = {lineOf(business.catalogue, seller)}});
    }
}

} // namespace

void seedDemoToday(FakeWholeBusiness& business)
{
    FakeBusiness& till = business.server.business();
    const auto businessName = till.receipt["business"]["name"].get<std::string>();
    FakeAccount& account =
        business.accounts.addAccount("corner", businessName, clerkEmail, demoPassword, "stock");
    FakeManager& clerk = business.accounts.managerOf(account);
    clerk.user["name"] = clerkName;
    clerk.user["roles"] = Json::array({"stock_clerk"});
    const auto id = clerk.user["id"].get<std::string>();
    till.staff.push_back({{"id", id},
                          {"name", clerkName},
                          {"role", "stock_clerk"},
                          {"permissions", Json::array()},
                          {"discount_limit_percent", "0"},
                          {"pin_version", 1}});
    till.staffPins[id] = clerkPin;

    const std::int64_t now = business.nowMs();
    bookDay(business, yesterdaysSellers, 1, now);
    bookDay(business, todaysSellers, 0, now);
    // A packet of cotton pads brought back.
    BookedSale given = business.sales.sales.back();
    given.id = "demo-return-1";
    given.number = "RT-D01";
    given.isReturn = true;
    given.total = 290;
    given.tax = 0;
    given.lines = {lineOf(business.catalogue, {"Cotton pads 80", "1.000", 290, "loc-1"})};
    business.sales.sales.push_back(given);
}

std::string demoTodayGuide()
{
    std::ostringstream guide;
    guide << "The stock clerk signs in to the back office only:\n"
          << "  " << clerkEmail << "  " << clerkName << "  " << teamRoleName("stock_clerk")
          << "  PIN " << clerkPin << "\n"
          << "      may: products (not approving those waiting), stock, transfers and purchasing "
             "(not counts, adjustments or payables); not on the till's \"Who is selling?\" list";
    return guide.str();
}

} // namespace pos::test
