// Tasks a person started that nobody awaits, and dialogs that go away while they wait.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/shell/failure_teller.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/provider_element.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/rule_violation.h"
#include "tests/support/till_fixture.h"

#include <QCoreApplication>
#include <QFile>

#include <coroutine>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

// Starts tasks that nobody awaits through startTask() and checks where their failures end up: in
// the app log, with the failure teller and in the window's snack bar. Small coroutines supply the
// outcomes, from a normal end to errors thrown at once or after a wait, and Gate lets a test pick
// the moment a task goes on. The last test deletes an approval dialog while its PIN check is
// running. The log keeps growing within a test, so checks look at what a step added or at a
// running total.
QCoro::Task<> refusedAfterAWait(app::Providers& providers)
{
    co_await settledValue(providers, app::posServicesProvider);
    throw core::RuleViolation("till_blocked");
}

QCoro::Task<> failingWithoutAMessage()
{
    throw std::runtime_error("disk on fire");
    // Never reached, but a co_ keyword in the body is what makes this a coroutine. Without it the
    // throw would leave the call itself instead of being kept in the task.
    co_return;
}

QCoro::Task<> endingWell()
{
    co_return;
}

QCoro::Task<> leftWithItsContainer()
{
    // The one error startTask() is expected to swallow: the table below wants neither a log line
    // nor a word from the teller for it.
    throw app::ProviderDisposed();
    co_return;
}

// Holds a task until the test opens it.
struct Gate {
    std::coroutine_handle<> waiting;
    // Never ready, so the task suspends even if the test means to open the gate at once.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> task) { waiting = task; }
    void await_resume() const noexcept {}
};

QCoro::Task<> refusedWhenOpened(Gate& gate)
{
    // The gate is held by reference and must outlive the wait.
    co_await gate;
    throw core::RuleViolation("till_blocked");
}

QByteArray logOf(app::Providers& providers)
{
    QFile log(QString::fromStdString(providers.read(app::appLogProvider)->file().string()));
    // A log that cannot be opened reads as empty, so a size taken before the first line is 0 and
    // the later difference still holds.
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

TEST_F(TillTest, AStartedTaskThatFailsIsLoggedAndToldOnceAndOneThatEndsSaysNothing)
{
    std::vector<std::pair<QObject*, std::string>> told;
    providers.overrideWith(
        app::failureTellerProvider, app::Provider<app::FailureTeller>([&told](app::Ref) {
            // Takes the place of the snack bar teller and keeps the owner as well as the text, so
            // that a report to the wrong widget shows.
            return app::FailureTeller([&told](QObject& owner, const std::exception_ptr& error) {
                told.emplace_back(&owner, app::describeFailure(error));
            });
        }));
    struct Case {
        const char* what;
        std::function<QCoro::Task<>()> task;
        std::vector<std::string> told;
        const char* logged; // the log line, or none
    };
    for (const Case& c : {
             Case{"ends well", endingWell, {}, nullptr},
             Case{"its page's container ended", leftWithItsContainer, {}, nullptr},
             Case{"refused after a wait",
                  [this] { return refusedAfterAWait(providers); },
                  {"RuleViolation(till_blocked)"},
                  "action failed: RuleViolation(till_blocked)"},
             Case{"fails at once",
                  failingWithoutAMessage,
                  {"disk on fire"},
                  "action failed: disk on fire"},
         }) {
        SCOPED_TRACE(c.what);
        told.clear();
        // The cases share one log. Its length before the task lets mid() below pick out the lines
        // of this case.
        const QByteArray before = logOf(providers);
        app::startTask(window.get(), providers, c.task());
        // The refusal waits for the services: the other cases end before it has.
        ASSERT_TRUE(waitFor([&] { return told.size() == c.told.size(); }));
        // Where nothing should be told the wait above ends at once, 0 being equal to 0. This turn
        // of the event loop gives a stray or second report its chance to arrive before the
        // comparison.
        QCoreApplication::processEvents();
        std::vector<std::string> what;
        for (const auto& [owner, text] : told) {
            EXPECT_EQ(owner, window.get());
            what.push_back(text);
        }
        EXPECT_EQ(what, c.told);
        const QByteArray added = logOf(providers).mid(before.size());
        if (c.logged)
            EXPECT_EQ(added.count(c.logged), 1) << added.toStdString();
        else
            EXPECT_FALSE(added.contains("action failed")) << added.toStdString();
    }
}

TEST_F(TillTest, AStartedTaskFailureIsShownInTheSnackBarInTheWindowsLanguage)
{
    app::installFailureTeller(providers);
    const app::AppLocalizations l = app::AppLocalizations::of(window.get());
    app::startTask(window.get(), providers, refusedAfterAWait(providers));
    ASSERT_TRUE(waitFor([&] { return !app::SnackBar::of(window.get())->message().isEmpty(); }));
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.blockedTitle());

    // This failure comes while the refusal's message still shows, so its own has to queue. Nothing
    // turns the event loop before the check, so the telling and the change of message must happen
    // within these two calls.
    app::startTask(window.get(), providers, failingWithoutAMessage());
    app::SnackBar::of(window.get())->dismiss(); // the first message's time is up
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.unexpectedError());

    // The owner gone before the error: logged only.
    auto owner = std::make_unique<QWidget>(window.get());
    Gate gate;
    app::startTask(owner.get(), providers, refusedWhenOpened(gate));
    owner.reset();
    // The handle is cleared before the resume, so no handle to a finished task stays behind.
    // resume() runs the throw on this stack, which is why the log can be read on the next line.
    std::exchange(gate.waiting, {}).resume();
    // One line from the first refusal and one from this task, whose owner is gone.
    EXPECT_EQ(logOf(providers).count("till_blocked"), 2);
    // Takes away the unexpected-error message. Had the ownerless failure been told too, its
    // message would come up now.
    app::SnackBar::of(window.get())->dismiss();
    EXPECT_TRUE(app::SnackBar::of(window.get())->message().isEmpty());
}

TEST_F(TillTest, ADialogDestroyedWhileItChecksGivesNothingAndIsNotTouched)
{
    server.fault(FakeAnswer::drop());
    auto* dialog = new app::ApprovalDialog(window.get(), providers, "discounts.override");
    auto road = dialog->run();
    chooseApprover(till::managerId);
    typeInto(QStringLiteral("approval-pin"), QStringLiteral("0000"));
    pressEnter();
    // Proves that the check is under way; otherwise the delete would only try an idle dialog.
    ASSERT_TRUE(dialog->busy());
    // Deleted on the spot and not with deleteLater(), so the check's answer finds the dialog
    // already gone. The task must then still end, with no value, and not leave its awaiter
    // hanging.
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
