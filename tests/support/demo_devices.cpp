// Corner Pharmacy's tills and the manager's second factor.
#include "tests/support/demo_devices.h"

#include "pos_core/json.h"
#include "tests/support/fake_devices.h"

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

// Gives one manager a two-factor code and fills the fake device service with registers, devices
// and their history. The parts are tied by id: registers and devices point at locations, devices
// at registers, and the history is keyed by device. The managers must already be in the back
// office, since the code is set on an existing entry and none is added.
constexpr auto managerEmail = "manager@corner.test";
constexpr auto managerCode = "246810";

Json entry(const char* action, const char* at, const char* actor)
{
    return {{"action", action}, {"at", at}, {"actor", actor}};
}

} // namespace

std::string seedDemoDevices(FakeBackOffice& backOffice, FakeDevices& devices)
{
    // Matches on the e-mail address, so this must stay the address under which the manager was
    // seeded; with no match no code is set.
    for (FakeManager& manager : backOffice.managers)
        if (manager.email == managerEmail)
            manager.twoFactorCode = managerCode;
    const Json store = {{"id", "loc-1"}, {"name", "Main Street"}};
    const Json warehouse = {{"id", "loc-warehouse"}, {"name", "Central warehouse"}};
    // Replaces the whole list. The ids are what register_id in the devices below refers to, so
    // change both together.
    devices.registers = {
        {{"id", "reg-1"}, {"name", "Front counter"}, {"location_id", "loc-1"}, {"is_active", true}},
        {{"id", "reg-2"},
         {"name", "Pharmacy counter"},
         {"location_id", "loc-1"},
         {"is_active", true}},
        {{"id", "reg-3"}, {"name", "Old counter"}, {"location_id", "loc-1"}, {"is_active", false}},
        {{"id", "reg-4"},
         {"name", "Warehouse desk"},
         {"location_id", "loc-warehouse"},
         {"is_active", true}},
    };
    // The rows differ in shape on purpose of variety: the tablet has a null register and no model,
    // and the handheld leaves out its model, versions and last sighting altogether.
    devices.devices = {
        {{"id", "dev-front"},
         {"name", "Front till"},
         {"status", "active"},
         {"location", store},
         {"register_id", "reg-1"},
         {"platform", "linux"},
         {"model", "T2 counter terminal"},
         {"os_version", "Debian 12"},
         {"app_version", "1.4.0"},
         {"last_seen_at", "2026-12-19T08:42:17.512000Z"}},
        {{"id", "dev-tablet"},
         {"name", "Dispensary tablet"},
         {"status", "inactive"},
         {"location", store},
         {"register_id", nullptr},
         {"platform", "android"},
         {"os_version", "14"},
         {"app_version", "1.3.2"},
         {"last_seen_at", "2026-12-12T17:05:00Z"}},
        {{"id", "dev-old"},
         {"name", "Warehouse handheld"},
         {"status", "revoked"},
         {"location", warehouse},
         {"register_id", "reg-4"},
         {"platform", "android"}},
    };
    devices.history["dev-front"] = {
        entry("device.pairing_code_created", "2026-11-02T09:00:04.000000Z", "Amira Haddad"),
        entry("device.paired", "2026-11-02T09:03:40.000000Z", "Amira Haddad"),
        entry("device.clock_changed", "2026-12-01T07:59:12.000000Z", "")};
    // Each history runs oldest first and ends in the event that explains the device's status: this
    // one was deactivated shortly after it was last seen, and is listed as inactive.
    devices.history["dev-tablet"] = {
        entry("device.paired", "2026-11-20T11:30:00.000000Z", "Jonas Berg"),
        entry("device.deactivated", "2026-12-12T17:06:45.000000Z", "Jonas Berg")};
    devices.history["dev-old"] = {
        entry("device.paired", "2025-06-01T10:00:00.000000Z", "Amira Haddad"),
        entry("device.revoked", "2026-10-15T16:20:00.000000Z", "Amira Haddad")};
    // Starts from a std::string because two plain character pointers cannot be joined with +.
    return std::string("The manager ") + managerEmail +
        " signs in to the manager tools with the "
        "two-factor code " +
        managerCode + ".\n";
}

} // namespace pos::test
