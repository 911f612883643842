// What the team changes in the back office reaches the till's "Who is selling?" list and its PIN
// sign-in at the next sync: a new member with a PIN signs in where she works, a removed one no
// longer can.
#include "pos_app/manager/team_client.h"
#include "tests/pos_app/state/till_and_back_office.h"

#include <string>

namespace pos::test {
namespace {

class TeamReachesTillTest : public TillAndBackOffice {
protected:
    app::StaffSessionNotifier& session() { return providers.notifier(app::staffSessionProvider); }
    // Whether the till takes `pin` for the member on its list now, signed out again after.
    bool signsIn(const std::string& id, const std::string& pin)
    {
        try {
            awaitTask(session().signIn(tillMember(id), pin));
        } catch (...) {
            return false;
        }
        const bool signedIn = providers.read(app::staffSessionProvider).has_value();
        session().signOut();
        return signedIn;
    }
    std::string otherStore()
    {
        for (const Json& place : whole.catalogue.locations)
            if (place.value("id", "") != business().location.value("id", ""))
                return place.value("id", "");
        throw std::logic_error("the demo has one store only");
    }
};

TEST_F(TeamReachesTillTest, AMemberAddedWithAPinSignsInAtTheTillsOfHerStoreOnly)
{
    const app::ManagerApi& owner = backOfficeAs("owner@corner.test");
    const std::string here = business().location.value("id", "");
    const app::TeamMember rui = awaitTask(app::team_api::add(
        owner,
        {"Rui Costa", "rui@corner.test", "rui-pass-1", core::StaffRole::cashier, {here}, "7777"}));
    const app::TeamMember ana = awaitTask(app::team_api::add(owner,
                                                             {"Ana Lima",
                                                              "ana@corner.test",
                                                              "ana-pass-1",
                                                              core::StaffRole::cashier,
                                                              {otherStore()},
                                                              "8888"}));
    ASSERT_FALSE(onTill(rui.id));

    syncNow();

    ASSERT_TRUE(onTill(rui.id));
    EXPECT_TRUE(signsIn(rui.id, "7777"));
    EXPECT_FALSE(signsIn(rui.id, "8888")) << "another's PIN";
    EXPECT_FALSE(onTill(ana.id)) << "she works at the other store";
}

TEST_F(TeamReachesTillTest, AMemberRemovedFromTheTeamIsDroppedAtTheNextPullAndHerPinRefused)
{
    const std::string lena = memberId("lena@corner.test");
    const app::StaffMember onList = tillMember(lena);
    ASSERT_TRUE(signsIn(lena, "3333"));

    awaitTask(app::team_api::remove(backOfficeAs("owner@corner.test"), lena));
    syncNow();

    EXPECT_FALSE(onTill(lena));
    EXPECT_ANY_THROW(awaitTask(session().signIn(onList, "3333")));
    EXPECT_FALSE(providers.read(app::staffSessionProvider));
}

} // namespace
} // namespace pos::test
