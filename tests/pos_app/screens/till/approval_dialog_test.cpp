// A second staff member's approval: live candidates, the check online and offline, the lock-out,
// a withdrawn permission, and Enter while the check runs.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "tests/support/till_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace pos::test {
namespace {

using app::ApprovalDialog;
using app::StaffSession;

// A test calls open() and holds the returned task, drives the dialog through the helpers, closes
// it by approval or reject(), and only then awaits the task. Awaiting earlier would wait for an
// answer that nobody has given yet.
class ApprovalDialogTest : public TillTest {
protected:
    QCoro::Task<std::optional<StaffSession>> open(const char* permission)
    {
        return (new ApprovalDialog(window.get(), providers, permission))->run();
    }
    void chooseManager() { chooseApprover(till::managerId); }
    // Writes the row straight into the database and returns once the provider shows it. The ASSERT
    // ends only this helper when the wait fails; the calling test goes on.
    void addApprover(const char* id, const char* name)
    {
        awaitTask(db().transaction([&](app::SqliteConnection& c) {
            c.exec(std::string("INSERT INTO staff_members (id, name, role, permissions, "
                               "discount_limit_percent, pin_version) VALUES ('") +
                   id + "', '" + name + "', 'manager', '[\"discounts.override\"]', '50', 1)");
        }));
        // The live list has them: a dialog opened before would still see one candidate alone.
        ASSERT_TRUE(waitFor([&] {
            const auto& staff = providers.read(app::staffMembersProvider);
            return staff.hasData() && std::ranges::any_of(staff.value(), [&](const auto& member) {
                       return member.id() == id;
                   });
        }));
    }
    QWidget* focused() { return topDialog()->focusWidget(); }
    // Types the PIN, presses Enter and waits for the check to end.
    void tryPin(const QString& pin)
    {
        typeInto(QStringLiteral("approval-pin"), pin);
        pressEnter();
        // An approval closes the dialog, so topDialog() may be null by now; that is tested before
        // the cast result is used. A refusal leaves the dialog open, and then the end of busy()
        // ends the wait.
        waitFor(
            [this] { return !topDialog() || !qobject_cast<ApprovalDialog*>(topDialog())->busy(); });
    }
    // Dereferences an optional text, so call it only when a refusal is being shown.
    QString error() { return *find<app::ErrorText>(QStringLiteral("approval-error"))->text(); }
    QString pin() { return find<QLineEdit>(QStringLiteral("approval-pin"))->text(); }
    // Builds the expected text through the same errorMessage() mapping, so the tests pin down
    // which failure was reported and not its wording.
    QString signInRefusal(app::StaffSignInFailure failure)
    {
        return app::errorMessage(app::AppLocalizations::of(window.get()),
                                 std::make_exception_ptr(app::StaffSignInException(failure)));
    }
    // Reads the stored counter, which shows how many wrong checks really ran, whatever the dialog
    // displays.
    std::int64_t managerFailedPins()
    {
        return awaitTask(db().run([](app::SqliteConnection& c) {
            return c.firstInt64("SELECT failed_pins FROM staff_members WHERE id = 'u-manager'");
        }));
    }
    void offline() { server.fault(FakeAnswer::drop()); }
};

TEST_F(ApprovalDialogTest, CandidatesFollowTheStaffTable)
{
    auto nobody = open("no.one.holds.this");
    // With no candidate there is nobody to enter a PIN for, so the dialog offers a notice and no
    // approve button. Rejecting it gives an empty result.
    EXPECT_NE(findOrNull(QStringLiteral("approval-no-managers")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("approval-approve")), nullptr);
    topDialog()->reject();
    EXPECT_EQ(awaitTask(std::move(nobody)), std::nullopt);

    // Mended: the dialog opened with the focus on Cancel, so Enter cancelled the approval. The
    // one who may approve is chosen at once (loading counted as empty, then the manager), and
    // the dialog is in their PIN field.
    auto road = open("discounts.override");
    // The candidates arrive after the dialog has opened, so the PIN field has to be waited for. A
    // sole candidate is never offered as a button, which is why the manager's is absent.
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approval-pin")); }));
    EXPECT_EQ(findOrNull(QStringLiteral("approver-u-manager")), nullptr);
    EXPECT_EQ(focused(), find(QStringLiteral("approval-pin")));
    topDialog()->reject();
    awaitTask(std::move(road));

    // Several are listed, in the order of their names, the first with the focus; the list
    // follows the staff table, and Enter chooses the focused one.
    addApprover("u-deputy", "\u00c9lodie Deputy");
    road = open("discounts.override");
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approver-u-deputy")); }));
    EXPECT_EQ(findOrNull(QStringLiteral("approver-u-cashier")), nullptr);
    // "Amina Odhiambo" sorts before "Élodie Deputy", so the manager comes first and has the focus.
    EXPECT_EQ(focused(), find(QStringLiteral("approver-u-manager")));
    addApprover("u-zed", "Zed");
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approver-u-zed")); }));
    EXPECT_EQ(findOrNull(QStringLiteral("approval-no-managers")), nullptr);
    // The list has just been rebuilt with a third name while the dialog was open. Enter must still
    // choose the manager, which the name in the PIN prompt proves below.
    pressEnter();
    ASSERT_TRUE(findOrNull(QStringLiteral("approval-pin")));
    EXPECT_EQ(focused(), find(QStringLiteral("approval-pin")));
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("approval-pin-for"))->text(),
              app::AppLocalizations::of(window.get()).pinFor(QStringLiteral("Amina Odhiambo")));
    topDialog()->reject();
    awaitTask(std::move(road));
}

TEST_F(ApprovalDialogTest, TheManagerApprovesThroughTheServerWhoseSessionIsEnded)
{
    auto road = open("discounts.override");
    chooseManager();
    typeInto(QStringLiteral("approval-pin"), QString::fromLatin1(till::managerPin));
    press(QStringLiteral("approval-approve"));
    const auto approver = awaitTask(std::move(road));
    ASSERT_TRUE(approver.has_value());
    EXPECT_EQ(approver->userId, till::managerId);
    // The token shows that the PIN was checked by the server; the approval needs no lasting
    // session, so exactly one DELETE must have followed.
    EXPECT_TRUE(approver->token.has_value());
    const auto ended = server.requestsTo(QStringLiteral("device/staff-session"));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].method, "DELETE");
}

TEST_F(ApprovalDialogTest, OfflineWrongPinsEmptyTheFieldAndTheFifthLocksTheManager)
{
    offline();
    auto road = open("discounts.override");
    chooseManager();
    // Attempts 1 to 4 report a wrong PIN and attempt 5 reports the lock. The field is emptied each
    // time, so the next attempt starts from nothing.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE(attempt);
        tryPin(QStringLiteral("0000"));
        EXPECT_EQ(pin(), QString());
        EXPECT_EQ(error(),
                  signInRefusal(attempt < 5 ? app::StaffSignInFailure::wrongPin
                                            : app::StaffSignInFailure::locked));
    }
    // Once locked, even the right PIN is refused, with the lock as the reason, and the dialog
    // stays open.
    tryPin(QString::fromLatin1(till::managerPin));
    EXPECT_EQ(error(), signInRefusal(app::StaffSignInFailure::locked));
    ASSERT_NE(topDialog(), nullptr);
    topDialog()->reject();
    EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);
}

TEST_F(ApprovalDialogTest, AWithdrawnPermissionIsRefused)
{
    auto road = open("sales.void");
    chooseManager();
    // The permission is withdrawn after the manager was chosen, so the dialog is already past the
    // list of candidates and the check itself has to notice.
    awaitTask(db().transaction([](app::SqliteConnection& c) {
        c.exec("UPDATE staff_members SET permissions = '[]' WHERE id = 'u-manager'");
    }));
    // Without this wait the PIN could be checked while the provider still holds the old
    // permissions.
    ASSERT_TRUE(waitFor([this] { // the live list follows
        const auto& staff = providers.read(app::staffMembersProvider);
        return staff.hasData() && std::ranges::any_of(staff.value(), [](const auto& member) {
                   return member.id() == till::managerId && member.permissions() == "[]";
               });
    }));
    tryPin(QString::fromLatin1(till::managerPin));
    EXPECT_EQ(error(), app::AppLocalizations::of(window.get()).apiErrorRoleNotAllowed());
    // In the approval test this path receives only the DELETE that ends a session. No request here
    // means that no session was ended.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("device/staff-session")).isEmpty());
    topDialog()->reject();
    awaitTask(std::move(road));
}

TEST_F(ApprovalDialogTest, EnterWhileTheCheckRunsIsIgnored)
{
    offline();
    auto road = open("discounts.override");
    chooseManager();
    typeInto(QStringLiteral("approval-pin"), QStringLiteral("0000"));
    pressEnter();
    auto* dialog = qobject_cast<ApprovalDialog*>(topDialog());
    // The check must still be running when Enter returns, or the key presses below would not test
    // anything.
    ASSERT_TRUE(dialog && dialog->busy());
    pressEnter();
    QTest::keyClick(dialog, Qt::Key_Escape); // no close while busy either
    EXPECT_EQ(topDialog(), dialog);
    // The pointer stays usable because a wrong PIN leaves the dialog open.
    waitFor([dialog] { return !dialog->busy(); });
    // A second check started by the second Enter would have counted the same wrong PIN twice.
    EXPECT_EQ(managerFailedPins(), 1);
    dialog->reject();
    awaitTask(std::move(road));
}

} // namespace
} // namespace pos::test
