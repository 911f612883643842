// The demo business's stock clerk and today report.
#include "tests/support/demo_today.h"

#include "tests/support/demo_business.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr auto clerkEmail = "stock@corner.test";
constexpr auto clerkName = "Noor Saleh";
constexpr auto clerkPin = "5555";

Json bestSellers()
{
    struct Seller {
        const char* name;
        const char* quantity;
        int revenue;
    };
    // Sun cream and the plasters took the same: the server's order decides between them.
    const Seller sellers[] = {
        {"Paracetamol 500 mg", "14.000", 4'620},
        {"Sun cream SPF 50 200 ml", "3.000", 4'170},
        {"Adhesive plasters, assorted 20", "9.000", 4'170},
        {"Ibuprofen 200 mg tablets 24", "7.000", 3'430},
        {"Vitamin C 1000 mg effervescent", "5.000", 2'750},
        {"Hand sanitiser 100 ml", "6.000", 1'980},
        {"Cough syrup 150 ml", "2.000", 1'580},
        {"Throat lozenges 24", "4.000", 1'360},
        {"Saline nasal spray", "2.000", 1'120},
        {"Cotton pads 80", "3.000", 870},
        {"Loose herbal tea, by weight", "0.250", 640},
        {"Lip balm", "1.000", 390},
    };
    Json rows = Json::array();
    for (const Seller& seller : sellers)
        rows.push_back(
            {{"name", seller.name}, {"quantity", seller.quantity}, {"revenue", seller.revenue}});
    return rows;
}

} // namespace

void seedDemoToday(FakeBusiness& business, FakeAccounts& accounts, FakeBackOffice& backOffice)
{
    const auto businessName = business.receipt["business"]["name"].get<std::string>();
    FakeAccount& account =
        accounts.addAccount("corner", businessName, clerkEmail, demoPassword, "stock");
    FakeManager& clerk = accounts.managerOf(account);
    clerk.user["name"] = clerkName;
    clerk.user["roles"] = Json::array({"stock_clerk"});
    const auto id = clerk.user["id"].get<std::string>();
    business.staff.push_back({{"id", id},
                              {"name", clerkName},
                              {"role", "stock_clerk"},
                              {"permissions", Json::array()},
                              {"discount_limit_percent", "0"},
                              {"pin_version", 1}});
    business.staffPins[id] = clerkPin;

    backOffice.today = {
        {"date", "2026-12-17"},
        {"today", todayTotals(23, 28'080, 1'150, 1)},
        {"yesterday", todayTotals(19, 24'400)},
        {"best_sellers", bestSellers()},
        {"locations",
         Json::array({{{"location", "Main Street"}, {"sales", 17}, {"total", 20'460}},
                      {{"location", "Harbour Road"}, {"sales", 6}, {"total", 7'620}}})},
    };
}

Json todayTotals(std::int64_t sales, std::int64_t net, std::int64_t returns,
                 std::int64_t returnsCount)
{
    return {{"sales", sales},
            {"returns", returns},
            {"returns_count", returnsCount},
            {"net", net},
            {"average_sale", sales > 0 ? Json(net / sales) : Json()},
            {"total", net + returns}};
}

std::string demoTodayGuide()
{
    std::ostringstream guide;
    guide << "The stock clerk signs in to the back office only:\n"
          << "  " << clerkEmail << "  " << clerkName << "  stock_clerk  PIN " << clerkPin;
    return guide.str();
}

} // namespace pos::test
