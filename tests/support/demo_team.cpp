// The demo business's team, stores and a device without a store.
#include "tests/support/demo_team.h"

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_devices.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <sstream>

namespace pos::test {
namespace {

// The permissions the till knows the member by, when it knows them.
Json permissionsOf(const FakeBusiness& business, const std::string& id)
{
    // The first person with the id decides. Someone the till doesn't know, or who has no
    // permissions field, gets an empty list, so the team row carries an array either way.
    for (const Json& person : business.staff)
        if (person.value("id", "") == id)
            return person.value("permissions", Json::array());
    return Json::array();
}

// Joins two sources by user id: the name, email and role come from the back office's manager, and
// the permissions from the till's staff.
Json signingIn(const FakeBusiness& business, const FakeManager& manager, int daysAgo)
{
    const Json& user = manager.user;
    const Json roles = user.value("roles", Json::array());
    const std::string id = user.value("id", "");
    // The first role stands for the member, and someone without roles gets empty text. The time is
    // taken in UTC, so its text ends in Z.
    return {{"id", id},
            {"name", user.value("name", "")},
            {"email", user.value("email", "")},
            {"role", roles.empty() ? Json("") : roles[0]},
            {"status", "active"},
            {"last_active_at",
             QDateTime::currentDateTimeUtc().addDays(-daysAgo).toString(Qt::ISODate).toStdString()},
            {"permissions", permissionsOf(business, id)}};
}

} // namespace

std::string seedDemoTeam(const FakeBusiness& business, FakeBackOffice& backOffice,
                         FakeCatalogue& catalogue, FakeDevices& devices)
{
    // The team is replaced, not added to, so rows from an earlier seed are dropped. The location
    // and the device further down are appended instead.
    backOffice.team = Json::array();
    int daysAgo = 0;
    // The days cycle through 0 to 9 in the managers' order: the first was active today, the second
    // yesterday and an eleventh would be today again.
    for (const FakeManager& manager : backOffice.managers)
        backOffice.team.push_back(signingIn(business, manager, daysAgo++ % 10));
    // This row and the two after it go straight into the team with fixed ids. They get no manager
    // entry, so they are listed without a sign-in of their own here.
    backOffice.team.push_back({{"id", "staff-karim"},
                               {"name", "Karim Aziz"},
                               {"email", "karim@corner.test"},
                               {"role", "manager"},
                               {"status", "active"},
                               {"last_active_at", "2026-12-02T16:10:00Z"},
                               {"permissions", Json::array({"refunds", "cash_drawer"})}});
    // The role, last activity and permissions are left out altogether rather than set to null, so
    // whatever reads the team must cope with missing keys.
    backOffice.team.push_back({{"id", "staff-helper"},
                               {"name", "Weekend helper"},
                               {"email", "helper@corner.test"},
                               {"status", "active"}});
    backOffice.team.push_back({{"id", "staff-tom"},
                               {"name", "Tom Reed"},
                               {"email", "tom@corner.test"},
                               {"role", "cashier"},
                               {"status", "suspended"},
                               {"suspension_reason", "Till short three times in one week"},
                               {"last_active_at", "2026-11-28T18:00:00Z"},
                               {"permissions", Json::array({"discounts"})}});
    // The history is keyed by the member's id, which must match the row above. The reason is
    // repeated word for word so that the row and its history agree.
    backOffice.accessHistory["staff-tom"] = {{{"action", "suspended"},
                                              {"created_at", "2026-11-29T08:05:00Z"},
                                              {"actor", "Amira Haddad"},
                                              {"reason", "Till short three times in one week"}}};

    // Carries no code, address or phone; seedDemoSettings finds the row by its id and fills them
    // in.
    catalogue.locations.push_back(
        {{"id", "loc-harbour"}, {"name", "Harbour Road"}, {"type", "store"}, {"is_active", true}});
    // Has no location_id key, which is what makes it a device without a location.
    devices.devices.push_back({{"id", "dev-laptop"},
                               {"name", "Office laptop"},
                               {"status", "active"},
                               {"platform", "linux"}});

    std::ostringstream guide;
    // The size is read after the last row is added, so the number follows the team: five managers
    // and the three fixed rows would give 8. The names after it are fixed text and must be kept in
    // step with the rows by hand.
    guide << "The team lists " << backOffice.team.size()
          << " people: Tom Reed is suspended, the weekend helper has no role.";
    return guide.str();
}

} // namespace pos::test
