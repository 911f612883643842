// Corner Pharmacy's settings.
#include "tests/support/demo_settings.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_devices.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace pos::test {
namespace {

// Completes rows that earlier seeds left in the catalogue and devices, and then sets the
// business's own settings. Locations are matched by id: known ones gain their facts in place, and
// two more are added or, if already there, updated. Registers get their prefixes the same way, and
// the point of sale settings and receipt templates are written last. The earlier seeds must have
// run, because rows added after this stay incomplete.
Json location(const char* id, const char* name, const char* type, bool active, Json code,
              Json address, Json phone)
{
    return {{"id", id},     {"name", name},       {"type", type},  {"is_active", active},
            {"code", code}, {"address", address}, {"phone", phone}};
}

// The team's seed may have added the store already, without its facts.
void addOrComplete(FakeCatalogue& catalogue, const Json& place)
{
    for (Json& known : catalogue.locations)
        if (known.value("id", "") == place.value("id", "")) {
            // The merge overwrites the keys place carries and keeps the others, so the row holds
            // its position and its extra fields.
            known.update(place);
            return;
        }
    catalogue.locations.push_back(place);
}

void completeLocations(FakeCatalogue& catalogue)
{
    // Ids listed here but absent from the catalogue are ignored, and locations not listed here are
    // left as they are.
    const std::map<std::string, Json> facts = {
        {"loc-1",
         {{"code", "MS"}, {"address", "12 Main Street, Springfield"}, {"phone", "555 0100"}}},
        {"loc-warehouse", {{"code", "CW"}, {"address", "4 Dock Lane"}, {"phone", nullptr}}},
        {"loc-old-town", {{"code", "OT"}, {"address", nullptr}, {"phone", nullptr}}},
    };
    for (Json& place : catalogue.locations)
        if (const auto found = facts.find(place.value("id", "")); found != facts.end())
            place.update(found->second);
    // seedDemoTeam appends a location with this id without looking for one, so it has to run
    // before this; the other way round would leave two rows.
    addOrComplete(catalogue,
                  location("loc-harbour", "Harbour Road", "store", true, "HR",
                           "88 Harbour Road, Springfield", "555 0142"));
    addOrComplete(catalogue,
                  location("loc-riverside", "Riverside depot", "warehouse", false, nullptr,
                           "Unit 3, Riverside Park", nullptr));
}

void completeRegisters(FakeDevices& devices)
{
    const std::map<std::string, std::string> prefixes = {
        {"reg-1", "FC"}, {"reg-2", "PC"}, {"reg-3", "OC"}, {"reg-4", "WD"}};
    for (Json& reg : devices.registers) {
        const auto found = prefixes.find(reg.value("id", ""));
        // A register without an entry gets an explicit null, which also replaces a prefix it had
        // before.
        reg["receipt_prefix"] = found == prefixes.end() ? Json() : Json(found->second);
    }
    // Added after the loop on purpose: its id is not in the map, so the loop would reset its
    // prefix to null.
    devices.registers.push_back({{"id", "reg-market"},
                                 {"name", "Market stall"},
                                 {"location_id", "loc-market"},
                                 {"receipt_prefix", "MK"},
                                 {"is_active", true}});
}

} // namespace

void seedDemoSettings(FakeBusiness& business, FakeCatalogue& catalogue, FakeDevices& devices)
{
    completeLocations(catalogue);
    completeRegisters(devices);
    // Replaces the settings as a whole. The manager's limit is text with decimals while the others
    // are integers, so readers meet both forms.
    business.posSettings = {
        {"discount_limits",
         {{"owner", 100}, {"manager", "25.50"}, {"stock_clerk", 0}, {"cashier", 10}}},
        {"refund_approval_threshold", 5000},
        {"quotation_validity_days", 30}};
    // The 80 template has one field changed and keeps the rest of what was seeded, while the 58
    // template is replaced completely.
    Json& templates = business.receipt["templates"];
    templates["80"]["show_logo"] = true;
    templates["58"] = {{"header", "Corner Pharmacy\nMain Street"},
                       {"footer", "Get well soon"},
                       {"tax_number", "VAT 4402 1187"},
                       {"show_logo", false}};
}

} // namespace pos::test
