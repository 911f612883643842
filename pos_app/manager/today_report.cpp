// The business's sales figures for today and yesterday; money in integer minor units.
#include "pos_app/manager/today_report.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

using Json = nlohmann::ordered_json;
using server_object::integer;

// Each entry of the list under `key`, which must be an object.
template <typename Read>
auto objectsOf(const Json& parent, std::string_view key, Read read)
{
    std::vector<decltype(read(parent))> records;
    for (const Json& entry : pulled::list(parent, key)) {
        if (!entry.is_object())
            throw BadRow("an entry of \"" + std::string(key) + "\" is not an object");
        records.push_back(read(entry));
    }
    return records;
}

} // namespace

SalesTotals SalesTotals::fromJson(const Json& totals)
{
    integer(totals, "total");
    return SalesTotals{integer(totals, "sales"), integer(totals, "returns"),
                       integer(totals, "returns_count"), integer(totals, "net"),
                       server_object::optionalInteger(totals, "average_sale")};
}

TodayReport TodayReport::fromJson(const Json& report)
{
    pulled::text(report, "date");
    return TodayReport{
        SalesTotals::fromJson(pulled::object(report, "today")),
        SalesTotals::fromJson(pulled::object(report, "yesterday")),
        objectsOf(report, "best_sellers",
                  [](const Json& row) {
                      return BestSeller{
                          pulled::text(row, "name"),
                          core::Decimal::parse(textForm(pulled::member(row, "quantity"))),
                          integer(row, "revenue")};
                  }),
        objectsOf(report, "locations",
                  [](const Json& row) {
                      return LocationSales{pulled::text(row, "location"), integer(row, "sales"),
                                           integer(row, "total")};
                  }),
    };
}

} // namespace pos::app
