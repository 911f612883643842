// The team screen against the fake back office on loopback: who is offered what on whose row,
// how members are grouped and shown, and the suspend, reactivate, password and remove flows
// with what each sends, shows and reloads.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/team/access_dialog.h"
#include "pos_app/screens/back_office/team/team_screen.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/tone_pill.h"
#include "pos_app/ui/va_tone.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/team/team_fixture.h"

#include <QPushButton>
#include <QRegularExpression>

namespace pos::test {
namespace {

// Drives the team screen and its dialogs through their object names and checks three things after
// a step: what is drawn, what was sent and how often the staff list was read. A test seeds
// backOffice.team and signs in first, then calls openTeam(), because the screen reads the list
// when it opens. Menu entries are chosen through the fixture's choose(), which waits until the
// row's menu is enabled again after an earlier write. Where the state during a write matters, the
// answer is held at the server and released after the check.
class TeamScreenTest : public TeamTest {
protected:
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. The wait asks
    // for at least one read of the list since the test began, so on a second call in the same test
    // it rests on the shown loader having reached its content.
    app::TeamScreen* openTeam()
    {
        auto* screen = open(new app::TeamScreen(providers));
        EXPECT_TRUE(loaded(QStringLiteral("staff")));
        return screen;
    }
    // A missing pill gives "(none)", so a comparison fails with a readable text instead of reading
    // through a null pointer.
    QString pillOf(const QString& name)
    {
        auto* pill = shownOne<app::TonePill>(name);
        return pill ? pill->label() : QStringLiteral("(none)");
    }
    // The member ids of a group's rows, in order.
    QStringList rowsOf(const char* group)
    {
        QStringList ids;
        auto* shown = shownOne(QString::fromLatin1(group));
        if (!shown)
            return ids;
        // The pattern takes "member-c1" but not "member-c1-line" or "member-menu-c1", which have a
        // further hyphen. An id with a hyphen, such as "user-1", would be left out too, so the
        // groups are tested with plain ids. Cutting the 7 characters of "member-" leaves "c1".
        for (auto* row : shown->findChildren<QWidget*>(QRegularExpression("^member-[^-]+$")))
            ids << row->objectName().mid(7);
        return ids;
    }
};

TEST_F(TeamScreenTest, EachSignedInRoleIsOfferedWhatItMayDoOnEachRow)
{
    // Members with a permission get the permissions entry. Carl and Sam are seeded without any,
    // and their menus lack it.
    const Json permitted = {{"permissions", Json::array({"refunds"})}};
    backOffice.team = {member("user-1", "Ann Lee", "manager"),
                       member("o1", "Omar", "owner", permitted),
                       member("m2", "Mia", "manager", permitted),
                       member("c1", "Cleo", "cashier", permitted),
                       member("c2", "Carl", "cashier"),
                       member("s1", "Sam", "cashier", {{"status", "suspended"}})};
    using Keys = std::optional<QStringList>;
    // No value means a row without a menu, which is different from a menu with an empty list of
    // entries.
    const Keys none;
    struct Case {
        std::vector<std::string> roles;
        std::map<std::string, Keys> menus;
    };
    // The signed-in person's own row and the other owner's row have no menu for anyone here.
    // Suspending and the history are offered to the owner but not to a manager, and a suspended
    // member gets reactivate in the place of suspend. The entries are compared in order, so moving
    // one in the menu changes the expected lists as well.
    const Case cases[] = {
        {{"owner"},
         {{"user-1", none},
          {"o1", none},
          {"m2",
           QStringList{"suspend-m2", "history-m2", "permissions-m2", "set-password-m2",
                       "remove-m2"}},
          {"c1",
           QStringList{"suspend-c1", "history-c1", "permissions-c1", "set-password-c1",
                       "remove-c1"}},
          {"c2", QStringList{"suspend-c2", "history-c2", "set-password-c2", "remove-c2"}},
          {"s1", QStringList{"reactivate-s1", "history-s1", "set-password-s1", "remove-s1"}}}},
        {{"manager"},
         {{"user-1", none},
          {"o1", none},
          {"m2", QStringList{"permissions-m2", "set-password-m2", "remove-m2"}},
          {"c1", QStringList{"permissions-c1", "set-password-c1", "remove-c1"}},
          {"c2", QStringList{"set-password-c2", "remove-c2"}},
          {"s1", QStringList{"set-password-s1", "remove-s1"}}}},
        // Only the first role counts, as in the module catalogue: this one acts as a manager.
        {{"manager", "owner"},
         {{"user-1", none},
          {"o1", none},
          {"m2", QStringList{"permissions-m2", "set-password-m2", "remove-m2"}},
          {"c2", QStringList{"set-password-c2", "remove-c2"}},
          {"s1", QStringList{"set-password-s1", "remove-s1"}}}},
    };
    for (const Case& c : cases) {
        // The number of roles tells the two manager cases apart: "manager of 1" and "manager of
        // 2".
        SCOPED_TRACE(c.roles.front() + " of " + std::to_string(c.roles.size()));
        // The session changes before a new screen is opened, so the menus are built for the roles
        // of this case.
        signInAs(c.roles);
        openTeam();
        for (const auto& [id, keys] : c.menus)
            EXPECT_EQ(menuOf(id), keys) << id;
        EXPECT_EQ(pillOf(QStringLiteral("you-user-1")), l.teamYou());
        EXPECT_FALSE(shown(QStringLiteral("you-m2")));
    }
}

TEST_F(TeamScreenTest, MembersAreGroupedByRoleWithTheirStatusLinesAndSuspensions)
{
    signInAs({"owner"});
    // The rows are mixed across the groups, and two have a role without a group of its own:
    // "auditor" and an empty one.
    backOffice.team = {
        member("k1", "stock keeper", "stock_clerk", {{"last_active_at", "2026-03-01T10:00:00Z"}}),
        member("n1", "", ""),
        member("m1", "Mia", "manager"),
        member("a1", "ébène", "auditor"),
        member("c1", "Cleo", "cashier",
               {{"status", "suspended"}, {"suspension_reason", "Till short twice"}}),
        member("c2", "Carl", "cashier", {{"status", "suspended"}}),
        member("o1", "Omar", "owner")};
    openTeam();

    // Within a group the rows keep the server's order and are not sorted by name: Cleo, c1, stays
    // before Carl, c2.
    EXPECT_EQ(rowsOf("team-managers"), (QStringList{"m1", "o1"}));
    EXPECT_EQ(rowsOf("team-sales"), (QStringList{"c1", "c2"}));
    EXPECT_EQ(rowsOf("team-other"), (QStringList{"k1", "n1", "a1"}));
    EXPECT_EQ(textOf(QStringLiteral("team-other-count")), QStringLiteral("3"));
    // An empty role is shown with the cashier's label although the row stands in the other group,
    // and the same goes for "auditor" below. The group and the label are thus two separate
    // decisions.
    EXPECT_EQ(textOf(QStringLiteral("member-n1-line")),
              l.teamMemberLine({.role = l.roleCashier(),
                                .email = app::ltrIsolated(QStringLiteral("n1@corner.test"))}));
    EXPECT_EQ(textOf(QStringLiteral("member-a1-line")),
              l.teamMemberLine({.role = l.roleCashier(),
                                .email = app::ltrIsolated(QStringLiteral("a1@corner.test"))}));
    EXPECT_EQ(textOf(QStringLiteral("member-k1-line")),
              l.teamMemberLine({.role = l.roleStockClerk(),
                                .email = app::ltrIsolated(QStringLiteral("k1@corner.test"))}));
    EXPECT_EQ(textOf(QStringLiteral("member-n1-active")), l.teamNeverActive());
    // The text made with an empty time leaves the words in front of it, so the check does not
    // depend on how the time is written.
    EXPECT_TRUE(
        textOf(QStringLiteral("member-k1-active")).startsWith(l.teamLastActive({}).trimmed()));

    // Counts both suspended rows, c1 with a reason and c2 without one.
    EXPECT_EQ(pillOf(QStringLiteral("team-suspended-count")), QStringLiteral("2 suspended"));
    EXPECT_EQ(pillOf(QStringLiteral("status-c1")), l.teamStatusSuspended());
    EXPECT_EQ(pillOf(QStringLiteral("status-m1")), l.teamStatusActive());
    auto* reason = shownOne<app::ThemedText>(QStringLiteral("member-c1-reason"));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text(),
              l.teamSuspendedBecause(app::nameIsolated(QStringLiteral("Till short twice"))));
    // A fixed colour is expected here, while the next test works it out from the theme.
    EXPECT_EQ(reason->textColor(), QColor(0xFFB3261E));
    EXPECT_FALSE(shown(QStringLiteral("member-c2-reason"))) << "no reason, no line";

    // The row must be shown, since its avatar is looked up through the pointer without a check.
    // The initial is the upper-case first letter, so "ébène" gives "É", and an empty name gives
    // "?".
    const auto initial = [&](const char* row) {
        auto* avatar = shownOne(QString::fromLatin1(row))->findChild<app::StaffAvatar*>();
        return avatar ? avatar->initial() : QStringLiteral("(none)");
    };
    EXPECT_EQ(initial("member-n1"), QStringLiteral("?"));
    EXPECT_EQ(initial("member-a1"), QStringLiteral("É"));
    EXPECT_EQ(initial("member-k1"), QStringLiteral("S"));
}

TEST_F(TeamScreenTest, ASuspendedMemberIsDrawnInTheDangerToneOfEachTheme)
{
    signInAs({"owner"});
    backOffice.team = Json::array({member(
        "c1", "Cleo", "cashier", {{"status", "suspended"}, {"suspension_reason", "Till short"}})});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is applied before the screen is opened, so the rows are built under it.
        app::applyTheme(dark ? app::AppTheme::dark(app::brandingProvider())
                             : app::AppTheme::light(app::brandingProvider()),
                        window.window());
        openTeam();
        auto* avatar = shownOne(QStringLiteral("member-c1"))->findChild<app::StaffAvatar*>();
        ASSERT_TRUE(avatar);
        // The expected colours are resolved through the avatar itself, so they come from the theme
        // in force at that widget and need no table of values here.
        const auto [background, foreground] = app::resolveToneColors(avatar, app::VaTone::danger);
        EXPECT_EQ(background.lightnessF() < 0.5, dark) << "a dark container only in the dark";
        // Above the initial, inside the circle.
        const QImage picture = avatar->grab().toImage();
        // The point is taken as a share of the picture's own size, so it stays in the same place
        // when the avatar's size or the pixel ratio changes. In a picture 60 pixels high it is row
        // 10.
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 6), background);
        auto* reason = shownOne<app::ThemedText>(QStringLiteral("member-c1-reason"));
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->textColor(), foreground);
    }
}

TEST_F(TeamScreenTest, TheSuspendedPillAndTheGroupsFollowWhatIsListed)
{
    signInAs({"manager"});
    struct Case {
        const char* name;
        Json team;
        bool pill;
        bool empty;
    };
    // The pill needs at least one suspended member, and the empty notice needs a list with nobody
    // in it. Both filled lists hold a cashier, which is why the sales group is expected whenever
    // the list is not empty.
    const Case cases[] = {
        {"nobody", Json::array(), false, true},
        {"nobody suspended", Json::array({member("c1", "Cleo", "cashier")}), false, false},
        {"one suspended", Json::array({member("c1", "Cleo", "cashier", {{"status", "suspended"}})}),
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backOffice.team = c.team;
        openTeam();
        EXPECT_EQ(shown(QStringLiteral("team-suspended-count")), c.pill);
        EXPECT_EQ(shown(QStringLiteral("team-empty")), c.empty);
        EXPECT_EQ(shown(QStringLiteral("team-sales")), !c.empty);
        // Adding is offered on an empty list too, where it is the way to the first member.
        EXPECT_TRUE(shown(QStringLiteral("team-add")));
    }
}

TEST_F(TeamScreenTest, AListThatDoesNotReadShowsTheProblemPanel)
{
    signInAs({"owner"});
    backOffice.team = Json::array({{{"id", "c1"}}}); // no name
    // Opened without openTeam(), which waits for content and would fail here.
    open(new app::TeamScreen(providers));
    EXPECT_TRUE(problemShown());
}

TEST_F(TeamScreenTest, TheAccessDialogAsksForAReasonToSuspendAndAnswersItTrimmed)
{
    struct Case {
        const char* typed;
        bool suspended;
        bool enabled;
    };
    // A suspension needs three characters after trimming: "ab" is too short, " a " counts as one
    // and "abc" is enough. For a member already suspended the dialog reactivates, and there an
    // empty reason is accepted.
    const Case cases[] = {
        {"ab", false, false}, {" a ", false, false}, {"   ", false, false},
        {"abc", false, true}, {"", true, true},      {" back ", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app::TeamMember member{.id = "c1", .name = "Cleo", .suspended = c.suspended};
        // The dialog is run on its own, without a team screen or a request, so the answer it gives
        // can be read directly.
        auto answer = started((new app::AccessDialog(&window.window(), member))->run());
        ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
        EXPECT_EQ(QApplication::focusWidget(), inDialog(QStringLiteral("access-reason")));
        typeInto(QStringLiteral("access-reason"), QString::fromLatin1(c.typed));
        auto* confirm = inDialog<QPushButton>(QStringLiteral("access-confirm"));
        EXPECT_EQ(confirm->isEnabled(), c.enabled);
        if (c.enabled) {
            press(QStringLiteral("access-confirm"));
            ASSERT_TRUE(waitFor([&] { return answer->done; }));
            // Two layers are read here: the outer value is there once the dialog has finished, the
            // inner one holds the reason. An empty reason is still an answer and gives "", while
            // cancelling leaves the inner value unset.
            EXPECT_EQ(answer->value->value_or(QStringLiteral("(none)")),
                      QString::fromLatin1(c.typed).trimmed());
        } else {
            press(QStringLiteral("access-cancel"));
            ASSERT_TRUE(waitFor([&] { return answer->done; }));
            EXPECT_FALSE(answer->value->has_value());
        }
    }
}

TEST_F(TeamScreenTest, AnOwnerSuspendsWithTheTrimmedReasonAndReactivatesWithoutOne)
{
    signInAs({"owner"});
    backOffice.team = Json::array({member("c1", "Cleo", "cashier")});
    openTeam();

    choose("c1", QStringLiteral("suspend-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    press(QStringLiteral("access-cancel"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("POST", QStringLiteral("staff/c1/suspend")).empty());
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 1) << "cancelling reloads nothing";

    // The fake still handles the request when it arrives, and just the answer is kept back, so the
    // screen stays in the middle of its write until releaseHeld().
    holdFrom("POST", QStringLiteral("staff/c1/suspend"));
    choose("c1", QStringLiteral("suspend-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    typeInto(QStringLiteral("access-reason"), QStringLiteral("  late again  "));
    press(QStringLiteral("access-confirm"));
    // Once the request has arrived and its answer is held, the write is surely running, which the
    // check of the disabled menu needs.
    ASSERT_TRUE(
        waitFor([&] { return server.requestsTo(QStringLiteral("staff/c1/suspend")).size() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("member-menu-c1"))) << "no second write while one runs";
    server.releaseHeld();
    // The pill changes after the list has been read again, so the row's texts below are those of
    // the new list.
    ASSERT_TRUE(
        waitFor([&] { return pillOf(QStringLiteral("status-c1")) == l.teamStatusSuspended(); }));
    // The spaces around the reason are gone from the body: "  late again  " is sent as "late
    // again".
    EXPECT_EQ(sent("POST", QStringLiteral("staff/c1/suspend")),
              (std::vector<Json>{{{"reason", "late again"}}}));
    EXPECT_EQ(snack(), l.teamSuspended(QStringLiteral("Cleo")));
    EXPECT_EQ(pillOf(QStringLiteral("status-c1")), l.teamStatusSuspended());
    EXPECT_EQ(textOf(QStringLiteral("member-c1-reason")),
              l.teamSuspendedBecause(app::nameIsolated(QStringLiteral("late again"))));

    choose("c1", QStringLiteral("reactivate-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    press(QStringLiteral("access-confirm"));
    ASSERT_TRUE(
        waitFor([&] { return pillOf(QStringLiteral("status-c1")) == l.teamStatusActive(); }));
    // Without a reason the body is an empty object, not one with an empty "reason".
    EXPECT_EQ(sent("POST", QStringLiteral("staff/c1/reactivate")),
              (std::vector<Json>{Json::object()}));
    EXPECT_EQ(snack(), l.teamReactivated(QStringLiteral("Cleo")));
    // Three reads: the opening, the one after the suspension and the one after the reactivation.
    // The cancelled dialog added none.
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 3);
}

TEST_F(TeamScreenTest, ARefusedChangeShowsTheServersReasonAndLeavesTheListAsItWas)
{
    signInAs({"owner"});
    backOffice.team = Json::array({member("c1", "Cleo", "cashier")});
    openTeam();
    // The fault holds for one request. The reason typed below, "meh", has the three characters the
    // dialog asks for, so the refusal comes from the server and not from the dialog.
    server.fault(pos::test::fieldError("reason", "That reason is too vague."),
                 QStringLiteral("staff/c1/suspend"), 1);
    choose("c1", QStringLiteral("suspend-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-dialog")));
    typeInto(QStringLiteral("access-reason"), QStringLiteral("meh"));
    press(QStringLiteral("access-confirm"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("That reason is too vague."); }))
        << snack().toStdString();
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 1);
    // The menu was disabled for the write and has to come back after a failure, or the member
    // could not be changed again.
    EXPECT_TRUE(enabled(QStringLiteral("member-menu-c1")));
}

TEST_F(TeamScreenTest, ANewPasswordIsSentAsTypedOnlyWhenItCanBeOne)
{
    signInAs({"manager"});
    backOffice.team = Json::array({member("c1", "Cleo", "cashier")});
    openTeam();
    choose("c1", QStringLiteral("set-password-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("set-password-dialog")));
    EXPECT_EQ(QApplication::focusWidget(), inDialog(QStringLiteral("new-password")));
    // A refused password keeps the dialog and what was typed, with the reason under the field.
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("123456789"), l.passwordTooShort()},
        {QString(12, u' '), l.fieldRequired()},
    };
    // The first password has nine characters and is too short. The second is twelve spaces, long
    // enough but counted as nothing typed, so it gets the message of an empty field.
    for (const auto& [typed, why] : refused) {
        SCOPED_TRACE(typed.toStdString());
        typeInto(QStringLiteral("new-password"), typed);
        press(QStringLiteral("new-password-save"));
        // Lets a closing dialog or a request take effect first, so the checks below would notice
        // either one.
        QCoreApplication::processEvents();
        ASSERT_TRUE(dialogOpen(QStringLiteral("set-password-dialog")));
        EXPECT_EQ(fieldError(QStringLiteral("new-password")), why);
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("new-password"))->text(), typed);
        EXPECT_TRUE(sent("PUT", QStringLiteral("staff/c1/password")).empty());
    }
    // Eleven characters with the outer spaces and nine without them. It is accepted and sent with
    // the spaces, so the length is counted as typed and a password is not trimmed the way a reason
    // is.
    typeInto(QStringLiteral("new-password"), QStringLiteral(" ten chars "));
    press(QStringLiteral("new-password-save"));
    const QString done = l.newPasswordSet(app::nameIsolated(QStringLiteral("Cleo")));
    ASSERT_TRUE(waitFor([&] { return snack() == done; })) << snack().toStdString();
    const std::vector<Json> bodies{Json{{"password", " ten chars "}}};
    EXPECT_EQ(sent("PUT", QStringLiteral("staff/c1/password")), bodies);
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 1) << "a password reloads nothing";
}

TEST_F(TeamScreenTest, RemovingAccessAsksFirstAndReloadsOrTellsWhyNot)
{
    signInAs({"manager"});
    backOffice.team = {member("c1", "Cleo", "cashier"), member("c2", "Carl", "cashier")};
    openTeam();

    choose("c1", QStringLiteral("remove-c1"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-cancel")) != nullptr; }));
    press(QStringLiteral("confirm-cancel"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("DELETE", QStringLiteral("staff/c1")).empty());

    // The refusal applies to one request for c2. The removal of c1 further down uses another path
    // and is not touched by it.
    server.fault(FakeAnswer::error(403, "forbidden"), QStringLiteral("staff/c2"), 1);
    choose("c2", QStringLiteral("remove-c2"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.managerForbidden(); })) << snack().toStdString();
    // The refused member is still listed.
    EXPECT_TRUE(shown(QStringLiteral("member-c2")));

    holdFrom("DELETE", QStringLiteral("staff/c1"));
    choose("c1", QStringLiteral("remove-c1"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    // A size of 1 also confirms that the dialog cancelled at the start sent nothing for c1.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(QStringLiteral("staff/c1")).size() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("member-menu-c1")));
    server.releaseHeld();
    // The row goes once the answer has been released and the list shown again.
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("member-c1")); }));
}

TEST_F(TeamScreenTest, TheHistoryAndPermissionsSheetsShowTheMember)
{
    signInAs({"owner"});
    backOffice.team = Json::array({member(
        "c1", "Cleo", "cashier", {{"permissions", Json::array({"refunds", "cash_drawer"})}})});
    // The first event has a time, a person and a reason, the others just an action. This covers
    // both a full subtitle and an empty one.
    backOffice.accessHistory["c1"] = {{{"action", "suspended"},
                                       {"created_at", "2026-03-01T10:00:00Z"},
                                       {"actor", "Omar"},
                                       {"reason", "late"}},
                                      {{"action", "reactivated"}},
                                      {{"action", "password_reset"}},
                                      {{"action", "role_changed"}}};
    openTeam();

    choose("c1", QStringLiteral("history-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("access-history-sheet")));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("access-event-4")) != nullptr; }));
    const auto titleOf = [](int n) {
        return inDialog<app::ThemedText>(QStringLiteral("access-event-%1-title").arg(n))->text();
    };
    const auto subtitleOf = [](int n) {
        return inDialog<app::ThemedText>(QStringLiteral("access-event-%1-subtitle").arg(n))->text();
    };
    EXPECT_EQ(titleOf(1), l.teamStatusSuspended());
    // The parts are joined by " · " and compared from the person on, since the time in front
    // depends on how it is formatted. The name is isolated inside the phrase and the phrase once
    // more inside the line, so a name in the other writing direction does not reorder its
    // neighbours.
    EXPECT_TRUE(subtitleOf(1).endsWith(
        QStringLiteral(" · ") +
        app::nameIsolated(l.teamBy(app::nameIsolated(QStringLiteral("Omar")))) +
        QStringLiteral(" · ") + app::nameIsolated(QStringLiteral("late"))))
        << subtitleOf(1).toStdString();
    EXPECT_EQ(titleOf(2), l.teamReactivatedEvent());
    // With no time, person or reason the line is empty, without stray separators.
    EXPECT_EQ(subtitleOf(2), QString());
    EXPECT_EQ(titleOf(3), l.teamPasswordResetEvent());
    EXPECT_EQ(titleOf(4), QStringLiteral("role_changed"))
        << "a change the screen does not know shows as sent, never as another one";
    // The sheet is closed first, because dialogOpen() looks at the topmost dialog.
    press(QStringLiteral("access-history-close"));

    choose("c1", QStringLiteral("permissions-c1"));
    ASSERT_TRUE(dialogOpen(QStringLiteral("permissions-sheet")));
    EXPECT_TRUE(inDialog(QStringLiteral("permission-refunds")));
    EXPECT_TRUE(inDialog(QStringLiteral("permission-cash_drawer")));
    press(QStringLiteral("permissions-close"));
    // Looking at the history or the permissions changes nothing, so the single read is that of the
    // opening.
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 1);
}

} // namespace
} // namespace pos::test
