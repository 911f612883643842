// The team and the devices as an owner reaches them from the back-office home, made from the
// shell's screen table: add an employee, suspend them with a reason, reactivate them and read
// the history; then remove a device and see it listed as removed.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/team/team_fixture.h"

#include <QCheckBox>

namespace pos::test {
namespace {

// Takes one owner from the dashboard through the team page and then the devices page in a single
// test, where each step builds on what the step before left in the fakes. The constructor puts a
// store, the owner's own row and an active till in place before it signs in. The test then works
// the tiles, menus and dialogs by object name and waits for a row, a dialog or the fake's data to
// change before it goes on. home() leads back to the dashboard between the two halves.
class TeamEndToEndTest : public TeamTest {
protected:
    TeamEndToEndTest()
    {
        app::installScreenParts(providers);
        // The dashboard asks an owner's server for the pending online orders, so the route needs
        // an answer even though no step here looks at the count.
        server.on("GET", QStringLiteral("online-orders/pending"), [](const RecordedRequest&) {
            return FakeAnswer::json(200, {{"data", {{"pending", 0}}}});
        });
        catalogue.locations = Json::array(
            {{{"id", "A"}, {"name", "Main Street"}, {"type", "store"}, {"is_active", true}}});
        // The id "user-1" is the one signInAs() uses, which makes this row the signed-in owner's
        // own. The employee added later is therefore the second entry.
        backOffice.team = Json::array({member("user-1", "Ann Lee", "owner")});
        devices.devices = Json::array({{{"id", "d1"},
                                        {"name", "Front till"},
                                        {"status", "active"},
                                        {"location", {{"id", "A"}, {"name", "Main Street"}}}}});
        signInAs({"owner"});
    }
    // The first call finds no stack and opens the dashboard. A later call drops the pages above
    // it, so the same dashboard is used again.
    void home()
    {
        if (stack)
            stack->popAbove();
        else
            open(new app::DashboardScreen(providers));
        QCoreApplication::processEvents();
    }
};

TEST_F(TeamEndToEndTest, AnOwnerLooksAfterAnEmployeesAccessAndRemovesATill)
{
    home();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dashboard-team")); }));
    click(QStringLiteral("dashboard-team"));
    ASSERT_TRUE(loaded(QStringLiteral("staff")));
    EXPECT_TRUE(shown(QStringLiteral("you-user-1")));

    click(QStringLiteral("team-add"));
    // The box of the seeded store A is clicked below, so filling in starts once it is there.
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("member-store-A")) != nullptr; }));
    fill(QStringLiteral("member-name"), QStringLiteral("Lena Ortiz"));
    fill(QStringLiteral("member-email"), QStringLiteral("lena@corner.test"));
    fill(QStringLiteral("member-password"), QStringLiteral("first-password"));
    fill(QStringLiteral("member-pin"), QStringLiteral("246810"));
    inDialog<QCheckBox>(QStringLiteral("member-store-A"))->click();
    press(QStringLiteral("member-save"));
    // The size of 2 shows that the fake has stored the new member. Its id is not known beforehand
    // and is read from the fake, because the names of the row and its menu entries are built from
    // it.
    ASSERT_TRUE(waitFor([&] { return backOffice.team.size() == 2; }));
    const std::string id = backOffice.team.back().value("id", "");
    const QString key = QString::fromStdString(id);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("member-") + key); }));
    EXPECT_EQ(snack(), l.teamMemberAdded(QStringLiteral("Lena Ortiz")));

    choose(id, QStringLiteral("suspend-") + key);
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    typeInto(QStringLiteral("access-reason"), QStringLiteral("Keys lost"));
    press(QStringLiteral("access-confirm"));
    // The reason is read from the row, not from the dialog, so this passes once the list shows the
    // suspension.
    ASSERT_TRUE(waitFor([&] {
        return textOf(QStringLiteral("member-") + key + QStringLiteral("-reason")) ==
            l.teamSuspendedBecause(app::nameIsolated(QStringLiteral("Keys lost")));
    }));

    choose(id, QStringLiteral("reactivate-") + key);
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    typeInto(QStringLiteral("access-reason"), QStringLiteral("Found them"));
    press(QStringLiteral("access-confirm"));
    // An active member has no reason line, so its going marks the reactivation as shown.
    ASSERT_TRUE(waitFor(
        [&] { return !shown(QStringLiteral("member-") + key + QStringLiteral("-reason")); }));
    EXPECT_EQ(snack(), l.teamReactivated(QStringLiteral("Lena Ortiz")));

    choose(id, QStringLiteral("history-") + key);
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-history-sheet")));
    // Event 1 is the suspension and event 2 the reactivation, so waiting for the second means both
    // are listed.
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("access-event-2")) != nullptr; }));
    EXPECT_EQ(inDialog<app::ThemedText>(QStringLiteral("access-event-1-title"))->text(),
              l.teamStatusSuspended());
    // Just the end is compared, because the text before the reason is not fixed by this test.
    EXPECT_TRUE(inDialog<app::ThemedText>(QStringLiteral("access-event-2-subtitle"))
                    ->text()
                    .endsWith(app::nameIsolated(QStringLiteral("Found them"))));
    press(QStringLiteral("access-history-close"));

    home();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dashboard-devices")); }));
    click(QStringLiteral("dashboard-devices"));
    ASSERT_TRUE(loaded(QStringLiteral("devices")));
    click(QStringLiteral("revoke-d1"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] {
        return textOf(QStringLiteral("device-d1-subtitle"))
            .endsWith(app::nameIsolated(l.deviceRevokedLabel()));
    }));
    // The row could change on its own, so the fake's record is checked too.
    EXPECT_EQ(devices.devices[0]["status"], "revoked");
}

} // namespace
} // namespace pos::test
