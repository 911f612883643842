// The stock the back office sees and corrects, on the fake business server: the levels of the
// catalogue's variants, the movements, the counts and the adjustments, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_stock.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace pos::test {

// Installs "stock-levels", "stock-movements", "stock-counts" (list, start, read, lines,
// complete, cancel) and "stock-adjustments" beside the catalogue, whose variants' "stock" are
// the levels, and makes its writes count once like the other stock writes (install it after
// the stock). Every route wants a live manager token; the lists are paged with "meta".
class FakeStockLevels {
public:
    FakeStockLevels(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                    FakeCatalogue& catalogue, FakeStock& stock);

    // Newest first: {"id", "type", "variant_id", "variant", "location_id", "occurred_at",
    // "reason", "quantity"}.
    Json movements = Json::array();
    // Newest first: {"id", "number", "location_id", "status", "items": [{"variant_id", "name",
    // "expected", "counted", "difference"}]}.
    Json counts = Json::array();
    // The bodies of the adjustments recorded, in order.
    Json adjustments = Json::array();
    std::size_t pageSize = 25; // when the request names no "per_page"

    // A movement of `type` of the variant at the location, dated now, listed first.
    void addMovement(const std::string& type, const std::string& variantId,
                     const std::string& locationId, const std::string& quantity,
                     const Json& reason = nullptr);
    // A count at the location of every variant with stock there, as "counting"; gives its id.
    std::string startCount(const std::string& locationId);

private:
    using Handler = FakeAnswer (FakeStockLevels::*)(const RecordedRequest&);

    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer levels(const RecordedRequest& request);
    FakeAnswer movementList(const RecordedRequest& request);
    FakeAnswer countList(const RecordedRequest& request);
    FakeAnswer newCount(const RecordedRequest& request);
    FakeAnswer countRoute(const RecordedRequest& request);
    FakeAnswer saveLines(Json& count, const RecordedRequest& request);
    FakeAnswer completeCount(Json& count);
    FakeAnswer adjust(const RecordedRequest& request);
    // The count as "stock-counts/<id>" answers it: with its location's name.
    Json countView(const Json& count) const;
    Json variantRow(const std::string& variantId);
    std::string placeName(const std::string& locationId) const;

    const FakeBusiness& m_business;
    FakeCatalogue& m_catalogue;
    int m_made = 0;
};

} // namespace pos::test
