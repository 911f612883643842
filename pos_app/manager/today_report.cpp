// The business's sales figures for today and yesterday; money in integer minor units.
#include "pos_app/manager/today_report.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"
#include "pos_core/json.h"

namespace pos::app {
namespace {

using server_object::integer;
using server_object::objectsOf;

} // namespace

// Reads the sales report, using one reader for both days so that today and yesterday obey the same
// rules. A fault in any required figure fails the whole report, so no partly filled one is
// returned.
SalesTotals SalesTotals::fromJson(const Json& totals)
{
    // Checked but not kept: totals without an integer "total" are refused.
    integer(totals, "total");
    // Only the average may be missing, and it then stays none instead of 0.
    return SalesTotals{integer(totals, "sales"), integer(totals, "returns"),
                       integer(totals, "returns_count"), integer(totals, "net"),
                       server_object::optionalInteger(totals, "average_sale")};
}

TodayReport TodayReport::fromJson(const Json& report)
{
    // The date is required as text, though the report does not carry it.
    pulled::text(report, "date");
    return TodayReport{
        SalesTotals::fromJson(pulled::object(report, "today")),
        SalesTotals::fromJson(pulled::object(report, "yesterday")),
        objectsOf(report, "best_sellers",
                  [](const Json& row) {
                      return BestSeller{pulled::text(row, "name"),
                                        server_object::decimal(row, "quantity"),
                                        integer(row, "revenue")};
                  }),
        objectsOf(report, "locations",
                  [](const Json& row) {
                      // The server's "location" text becomes the `name` field.
                      return LocationSales{pulled::text(row, "location"), integer(row, "sales"),
                                           integer(row, "total")};
                  }),
    };
}

} // namespace pos::app
