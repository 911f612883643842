// Roads nobody waits for, and dialogs that go away while they wait.
#include "pos_app/platform/app_log.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/rule_violation.h"
#include "tests/support/till_fixture.h"

#include <QFile>

namespace pos::test {
namespace {

// Checks that an error leaving a task given to startRoad() is logged and shown in the snack bar,
// or just logged once the owner widget is gone, and that an approval dialog deleted during its
// check ends its own task without a value. The steps of the first test build on each other:
// messages queue in one snack bar and lines add up in one log.
QCoro::Task<> refusedAfterAWait(app::Providers& providers)
{
    co_await settledValue(providers, app::posServicesProvider);
    throw core::RuleViolation("till_blocked");
}

QCoro::Task<> failingWithoutAMessage()
{
    throw std::runtime_error("disk on fire");
    // Unreachable, yet needed: it makes the function a coroutine, so the error is stored in the
    // task and not thrown at the caller.
    co_return;
}

TEST_F(TillTest, AnErrorEscapingARoadIsLoggedAndShownNeverThrownIntoQt)
{
    const app::AppLocalizations l = app::AppLocalizations::of(window.get());
    app::startRoad(window.get(), providers, refusedAfterAWait(providers));
    ASSERT_TRUE(waitFor([&] { return !app::SnackBar::of(window.get())->message().isEmpty(); }));
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.blockedTitle());

    app::startRoad(window.get(), providers, failingWithoutAMessage());
    // The second message waits behind the first and comes up when that one is dismissed.
    app::SnackBar::of(window.get())->dismiss(); // the first message's time is up
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.unexpectedError());

    QFile log(QString::fromStdString(providers.read(app::appLogProvider)->file().string()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("till: action failed: RuleViolation(till_blocked)"));
    EXPECT_TRUE(lines.contains("till: action failed: disk on fire"));

    // The owner gone before the error: logged only.
    auto owner = std::make_unique<QWidget>(window.get());
    app::startRoad(owner.get(), providers, refusedAfterAWait(providers));
    owner.reset();
    EXPECT_TRUE(waitFor([&] {
        // readAll() leaves the position at the end. Without going back, each retry would see just
        // the newest lines and miss the first refusal, which makes up half of the expected 2.
        log.seek(0);
        return log.readAll().count("till_blocked") == 2;
    }));
}

TEST_F(TillTest, ADialogDestroyedWhileItChecksGivesNothingAndIsNotTouched)
{
    server.fault(FakeAnswer::drop());
    auto* dialog = new app::ApprovalDialog(window.get(), providers, "discounts.override");
    auto road = dialog->run();
    // The approver's row comes up some time after run(), so it is waited for before the press.
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approver-u-manager")); }));
    press(QStringLiteral("approver-u-manager"));
    typeInto(QStringLiteral("approval-pin"), QStringLiteral("0000"));
    pressEnter();
    // The delete has to fall in the middle of the check, not before it.
    ASSERT_TRUE(dialog->busy());
    delete dialog;
    EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);
    // The check itself still ends, and counts its wrong PIN.
    EXPECT_TRUE(waitFor([this] {
        return awaitTask(db().run([](app::SqliteConnection& c) {
                   return c.firstInt64(
                       "SELECT failed_pins FROM staff_members WHERE id = 'u-manager'");
               })) == 1;
    }));
}

} // namespace
} // namespace pos::test
