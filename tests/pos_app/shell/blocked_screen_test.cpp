// The blocked-till screen on the real services: the reason and the actions of each block code,
// the set-up-again buttons following the unsent count, and both actions against the server.
#include "pos_app/shell/till_status_screens.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::DeviceKeys;
using app::DeviceStage;

// Puts a paired till into the blocked stage and checks what the blocked screen says and what its
// buttons do. A code is stored through the stage notifier, read back through blockedCodeProvider
// and turned into a reason and a set of buttons, while the unsent count comes from status(). That
// reading is asynchronous, so the tests wait on the event loop before they look at widgets. The
// set-up-again tests follow the flow to its end: stage unpaired, token gone, local data moved into
// a folder beside the old one. The fake server's faults are set before the step they are meant to
// disturb.
class BlockedScreenTest : public StateTest {
protected:
    BlockedScreenTest() { pair(); }
    // Blocks the till with `code` (none: a screen that never read one) and shows the screen
    // once it has read the code.
    void showBlocked(const std::optional<std::string>& code)
    {
        // The code is stored before the screen exists, so the screen's first read already finds
        // it.
        if (code)
            awaitTask(providers.notifier(app::deviceStageProvider).stop(*code));
        window.hold(new app::BlockedScreen(providers));
        // The code and the pending count arrive separately, so both must be in before a test looks
        // at the screen. The count is read anew on each turn, because it may still be changing.
        processEventsUntil([&] {
            return !providers.read(app::blockedCodeProvider).isLoading() &&
                window.text("blocked-pending") == l.blockedPending(status().pending);
        });
        QCoreApplication::processEvents();
    }
    // Waits for the status value only, not for the label or buttons drawn from it. Callers process
    // events once more, or wait on the widget itself, before they check the screen.
    void waitForPending(std::int64_t count)
    {
        processEventsUntil([&] { return status().pending == count; });
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    ScreenWindow window;
};

TEST_F(BlockedScreenTest, EachCodeShowsItsReasonAndItsActions)
{
    struct Case {
        std::optional<std::string> code;
        QString reason;
        bool setUpAgain; // "Sync now" and "Set up this till again" instead of "Check again"
    };
    // An epoch mismatch and a missing code end in the same text, the lost register. Only the
    // revoked and the unauthenticated till are offered a new set-up; the others can just ask the
    // server again.
    const Case cases[] = {
        {"device_revoked", l.blockedRevoked(), true},
        {"device_inactive", l.blockedInactive(), false},
        {"device_not_associated", l.blockedNotAssigned(), false},
        {"register_inactive", l.blockedRegisterInactive(), false},
        {"register_in_use", l.blockedRegisterInUse(), false},
        {"unauthenticated", l.blockedRemoved(), true},
        {"activation_epoch_mismatch", l.blockedLostRegister(), false},
        {std::nullopt, l.blockedLostRegister(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("none"));
        // A window per case keeps the previous case's widgets out of the lookups by name.
        ScreenWindow fresh;
        // The cases share one database, so the code of the case before is still stored. The case
        // without a code has to delete the key to get a screen that finds none.
        if (c.code)
            awaitTask(providers.notifier(app::deviceStageProvider).stop(*c.code));
        else
            awaitTask(app::DeviceValueAccess::removeValue(db(), std::string(DeviceKeys::blocked)));
        fresh.hold(new app::BlockedScreen(providers));
        // The reason is checked by this wait: a wrong text means the condition is never met.
        processEventsUntil([&] {
            return !providers.read(app::blockedCodeProvider).isLoading() &&
                fresh.text("blocked-reason") == c.reason;
        });
        // Nothing was queued in this test, so the count is zero and the set-up-again button below
        // may be enabled at once.
        EXPECT_EQ(fresh.text("blocked-pending"),
                  "Everything this till made has reached the server.");
        EXPECT_EQ(fresh.shown("check-again"), !c.setUpAgain);
        EXPECT_EQ(fresh.shown("sync-now"), c.setUpAgain);
        EXPECT_EQ(fresh.shown("set-up-again"), c.setUpAgain);
        EXPECT_TRUE(fresh.enabled(c.setUpAgain ? "set-up-again" : "check-again"));
        EXPECT_FALSE(fresh.shown("set-up-again-confirm"));
        EXPECT_FALSE(fresh.shown("set-up-again-waiting"));
        EXPECT_EQ(fresh.text("blocked-error"), std::nullopt);
    }
}

TEST_F(BlockedScreenTest, RevokedTillSetsUpAgainOnceTheRecoveryPushDeliveredEverything)
{
    enqueue(3);
    showBlocked("device_revoked");
    waitForPending(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.text("blocked-pending"), "3 records are still waiting to reach the server.");
    // With 3 records unsent the button is there but disabled, and the waiting text beside it tells
    // why.
    EXPECT_FALSE(window.enabled("set-up-again"));
    EXPECT_EQ(window.text("set-up-again-waiting"), l.blockedSetUpAgainWaiting());

    window.click("sync-now");
    waitForPending(0);
    // The count reaches zero before the button has necessarily followed it, hence a second wait.
    processEventsUntil([&] { return window.enabled("set-up-again"); });
    // One press of "Sync now" sends the three records together in a single recovery batch.
    EXPECT_EQ(business().recoveryBatches.size(), 1u);
    EXPECT_EQ(business().recoveryBatches[0]["records"].size(), 3u);
    EXPECT_FALSE(window.shown("set-up-again-waiting"));

    // The first click only opens the question, which takes the button's place. Cancelling must
    // bring the button back, or the second click would have nothing to press.
    window.click("set-up-again");
    EXPECT_TRUE(window.shown("set-up-again-confirm"));
    EXPECT_EQ(window.text("set-up-again-question"), l.blockedSetUpAgainConfirm());
    EXPECT_FALSE(window.shown("set-up-again"));
    window.click("set-up-again-cancel");
    EXPECT_FALSE(window.shown("set-up-again-confirm"));
    window.click("set-up-again");
    window.click("set-up-again-confirm");

    // `opened` is 1 as long as the till has not been set up again, so 2 together with the unpaired
    // stage marks the end of the whole sequence.
    processEventsUntil([&] { return opened == 2 && stage() == DeviceStage::unpaired; });
    EXPECT_FALSE(awaitTask(tokens.read()));
    bool movedAside = false;
    // The folder is found by its prefix, since the rest of its name is not fixed.
    for (const auto& entry : std::filesystem::directory_iterator(folder.file().parent_path()))
        movedAside = movedAside || entry.path().filename().string().starts_with("previous-");
    EXPECT_TRUE(movedAside);
}

// The server no longer takes this till's token, so its records can never be sent: it sets up
// again with them, kept in the moved copy, once the confirmation has said how many stay there.
TEST_F(BlockedScreenTest, UnrecognisedTillSetsUpAgainKeepingItsUnsentRecords)
{
    // Set before the records are written, so no push can deliver them first.
    server.fault(FakeAnswer::error(401, "unauthenticated"));
    enqueue(2);
    showBlocked("unauthenticated");
    waitForPending(2);
    QCoreApplication::processEvents();
    // Two records are unsent and the button is enabled all the same, unlike on a revoked till,
    // where they can still be delivered and so hold it back.
    EXPECT_TRUE(window.enabled("set-up-again"));
    EXPECT_FALSE(window.shown("set-up-again-waiting"));

    window.click("set-up-again");
    // Spelled out instead of taken from the localizations, so that the number and its plural are
    // checked too.
    EXPECT_EQ(window.text("set-up-again-question"),
              "2 records never reached the server and can no longer be sent from this till. They "
              "stay in the till's local copy, which is moved into a dated folder (\"previous-…\") "
              "on this device (nothing is deleted), and you sign in again to register the till. "
              "Continue?");
    EXPECT_TRUE(window.enabled("set-up-again-confirm"));
    window.click("set-up-again-confirm");

    processEventsUntil([&] { return opened == 2 && stage() == DeviceStage::unpaired; });
    EXPECT_FALSE(awaitTask(tokens.read()));
    std::optional<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file().parent_path()))
        if (entry.path().filename().string().starts_with("previous-"))
            kept = entry.path();
    ASSERT_TRUE(kept);
    // Reads the moved file directly, as the till no longer uses it. A refused record may be left
    // in any of the three states, so all of them count as unsent.
    EXPECT_EQ(openRaw(*kept / folder.file().filename())
                  .firstInt64("SELECT count(*) FROM outbox "
                              "WHERE state IN ('pending', 'syncing', 'failed')"),
              2);
    EXPECT_THAT(logLines,
                ::testing::Contains("device: set up again; the local data was moved to " +
                                    kept->filename().string() + " with 2 unsent records"));
}

TEST_F(BlockedScreenTest, ARecordWrittenBeforeTheConfirmingClickKeepsTheConfirmationOpen)
{
    showBlocked("device_revoked");
    // Nothing is unsent yet, so the question opens; the record comes in while it is on the screen.
    window.click("set-up-again");
    // The recovery endpoint cannot take it, so it is still unsent when the till is set up.
    server.fault(FakeAnswer::error(500, "server_error"), "device/sync/recovery");
    enqueue(1);
    window.click("set-up-again-confirm");

    // The confirming click looks at the unsent count again instead of relying on the one from when
    // the question opened.
    processEventsUntil([&] { return window.text("blocked-error").has_value(); });
    EXPECT_EQ(window.text("blocked-error"), "1 record is still waiting to reach the server.");
    EXPECT_TRUE(window.shown("set-up-again-confirm"));
    EXPECT_TRUE(window.shown("set-up-again-cancel"));
    // The refusal comes before anything is undone: still blocked, token kept, `opened` still 1.
    EXPECT_EQ(stage(), DeviceStage::blocked);
    EXPECT_TRUE(awaitTask(tokens.read()));
    EXPECT_EQ(opened, 1);
}

TEST_F(BlockedScreenTest, CheckAgainShowsTheNewCodeTheServerAnswersWith)
{
    showBlocked("register_in_use");
    EXPECT_EQ(window.text("blocked-reason"), l.blockedRegisterInUse());
    // Changes only the server's answer; the till keeps its old code until the button asks again.
    server.block("register_inactive");

    window.click("check-again");
    // No events are processed between the click and this check, so the click itself must disable
    // the button.
    EXPECT_FALSE(window.enabled("check-again")); // busy while it runs
    processEventsUntil(
        [&] { return window.text("blocked-reason") == l.blockedRegisterInactive(); });
    // The new reason can appear before the check has finished, so the end of the busy state is
    // awaited separately.
    processEventsUntil([&] { return window.enabled("check-again"); });
    EXPECT_EQ(window.text("blocked-error"), std::nullopt);
    EXPECT_EQ(stage(), DeviceStage::blocked);
}

TEST_F(BlockedScreenTest, CheckAgainShowsAFailureAsItsMessage)
{
    showBlocked("device_inactive");
    server.fault(FakeAnswer::error(500, "server_error"), "device/activation");

    window.click("check-again");
    processEventsUntil([&] { return window.text("blocked-error").has_value(); });
    EXPECT_EQ(window.text("blocked-error"), l.apiErrorServerError());
    // A failed check must also end the busy state, or the till could not try again.
    processEventsUntil([&] { return window.enabled("check-again"); });
}

} // namespace
} // namespace pos::test
