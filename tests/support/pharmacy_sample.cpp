/*
 * Builds one fixed pharmacy data set as JSON and stores it through a database connection. The
 * catalog and the denylist are joined only by batch ids made with uid(), so a batch renamed in one
 * must be renamed in the other. storeSample() stores both under one fetch time.
 */
#include "tests/support/pharmacy_sample.h"

#include "tests/support/seed_pull.h"

namespace pos::test::pharmacy_sample {

namespace {

// The flags default to true: MORPH's single false takes it off the counter, while INSUL spells out
// true to reach the offline flag.
Json medicine(const std::string& variant, const std::string& productClass, bool lotTracked,
              bool counter = true, bool offline = true)
{
    return Json{{"variant_id", uid(variant)},
                {"product_class", productClass},
                {"lot_tracked", lotTracked},
                {"counter_sellable", counter},
                {"offline_sellable", offline}};
}

} // namespace

std::string uid(const std::string& tail)
{
    // "LOTA" becomes 22 zeros and LOTA. The tail must not exceed 26 characters, or the unsigned
    // count wraps.
    return std::string(26 - tail.size(), '0') + tail;
}

Json lot(const std::string& id, const std::string& variant, const std::string& number,
         const std::string& expires, const std::string& available)
{
    return Json{{"id", uid(id)},
                {"variant_id", uid(variant)},
                {"lot_number", number},
                {"expires_on", expires},
                {"available", available}};
}

Json catalogData()
{
    // By expiry and then number, the sellable AMOX batches run LOTG, LOTB, LOTA, the reverse of
    // their order here.
    return Json{{"location_id", "loc-1"},
                {"medicines",
                 Json::array({medicine("PARA", "otc", false), medicine("AMOX", "pom", true),
                              medicine("MORPH", "cd", false, false),
                              medicine("INSUL", "pom", false, true, false),
                              medicine("RARE", "special", false), medicine("CLAV", "pom", true)})},
                {"lots",
                 Json::array({
                     lot("LOTA", "AMOX", "B2", "2026-06-01", "4"),
                     lot("LOTB", "AMOX", "A9", "2026-06-01", "10.5"),
                     lot("LOTC", "AMOX", "C1", "2026-03-10", "5"), // expires today
                     lot("LOTD", "AMOX", "D1", "2026-04-01", "5"), // recalled
                     lot("LOTE", "AMOX", "E1", "2026-05-01", "5"), // on the expired list
                     lot("LOTF", "AMOX", "F1", "2026-03-11", "0"),
                     lot("LOTG", "AMOX", "Z9", "2026-03-11", "1"),
                     lot("LOTH", "CLAV", "H1", "2026-03-10", "9"),
                 })}};
}

Json denylistData()
{
    // The recalled id is in lower case while the catalog has LOTD, so it matches only where ids
    // are compared without regard to case.
    return Json{{"generated_at", "2026-03-10T11:55:00Z"},
                {"valid_until", "2026-03-10T12:25:00Z"},
                {"max_age_minutes", 30},
                {"offline_classes", {"otc", "pom", "cd"}},
                {"recalled_lot_ids", {uid("lotd")}},
                {"expired_lot_ids", {uid("LOTE")}}};
}

void storeSample(app::SqliteConnection& connection)
{
    storeDeviceJson(connection, "location", Json{{"id", "loc-1"}, {"name", "Main street"}});
    storeDeviceJson(connection, "rv.pharmacy", Json{{"enabled", true}});
    // The same instant as serverNow, so change both together.
    storePharmacy(connection, catalogData(), denylistData(), "2026-03-10T12:00:00Z");
}

} // namespace pos::test::pharmacy_sample
