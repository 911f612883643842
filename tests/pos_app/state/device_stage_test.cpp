// The device stage: how it is computed and how the till moves between stages.
#include "pos_app/device/till_restart.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/pos_state.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::DeviceKeys;
using app::DeviceStage;

// Drives the stage provider and its notifier against the fixture's database, token store and fake
// server. The tests put a token, an address, a block or an activation in place, run a notifier
// action, and compare the stage with the stored values and the requests the server saw. Values
// written straight to storage are read back through `recomputed()`, while the results of the
// notifier's own actions are read without invalidating anything.
class DeviceStageTest : public StateTest {
protected:
    app::DeviceStageNotifier& notifier() { return providers.notifier(app::deviceStageProvider); }
    DeviceStage recomputed()
    {
        // Drops the computed stage, so the next read builds it from what the database and the
        // token store hold now.
        providers.invalidate(app::deviceStageProvider);
        return stage();
    }
    void setJson(std::string_view key, const nlohmann::ordered_json& value)
    {
        awaitTask(app::DeviceValueAccess::setJson(db(), std::string(key), value));
    }
};

// The tests rank from strongest to weakest: without a token and an address the till is unpaired
// whatever else is stored, then a block wins over an activation, and only then does the activation
// separate ready from unassigned.
TEST_F(DeviceStageTest, BuildTestsTokenAndAddressThenBlockThenActivation)
{
    setJson(DeviceKeys::blocked, {{"code", "device_inactive"}});
    EXPECT_EQ(stage(), DeviceStage::unpaired); // a block without a token
    awaitTask(tokens.write("device-token"));
    EXPECT_EQ(recomputed(), DeviceStage::unpaired); // a token without an address
    awaitTask(app::DeviceValueAccess::removeValue(db(), std::string(DeviceKeys::blocked)));
    pair(false);
    EXPECT_EQ(recomputed(), DeviceStage::unassigned);
    awaitTask(services().device().activate());
    EXPECT_EQ(recomputed(), DeviceStage::ready);
    setJson(DeviceKeys::blocked, {{"code", "device_inactive"}});
    EXPECT_EQ(recomputed(), DeviceStage::blocked); // blocked although activated
    // The block and the activation both stay stored here, so only the missing token can turn
    // blocked into unpaired.
    awaitTask(tokens.remove());
    EXPECT_EQ(recomputed(), DeviceStage::unpaired);
}

// A till that is not assigned is an expected answer and leaves it unassigned without an exception;
// another failure, here a 500, reaches the caller and leaves the stage as it was.
TEST_F(DeviceStageTest, ActivateTurnsOnlyDeviceNotAssociatedIntoAStage)
{
    pair(false);
    business().deviceAssigned = false;
    EXPECT_EQ(stage(), DeviceStage::unassigned);
    EXPECT_NO_THROW(awaitTask(notifier().activate()));
    EXPECT_EQ(stage(), DeviceStage::unassigned);

    server.fault(FakeAnswer::error(500, "server_error"), "device/activation", 1);
    // Assigned before the failing call, so the exception can come only from the 500 and not from a
    // missing assignment.
    business().deviceAssigned = true;
    EXPECT_THROW(awaitTask(notifier().activate()), app::ApiException);
    EXPECT_EQ(stage(), DeviceStage::unassigned);

    awaitTask(notifier().activate());
    EXPECT_EQ(stage(), DeviceStage::ready);
    EXPECT_EQ(server.requestsTo("device/bootstrap").size(), 1u); // the sync it waited for
}

// A shift is the activation's: kept after a new one, every write in it is refused as closed.
TEST_F(DeviceStageTest, ActivateLooksTheOpenShiftUpAgainUnderTheNewActivation)
{
    using Shift = std::optional<app::Shift>;
    pair();
    // The open shift belongs to activation `act-1`, the one the till holds at this point.
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('s1', 'act-1', 1, 'u1', 1000, 1772359200)");
    ASSERT_TRUE(
        waitFor(app::openShiftProvider, [](const Shift& s) { return s && s->id() == "s1"; }));

    business().activation.reset(); // the register was handed to this till again
    awaitTask(notifier().activate());
    EXPECT_EQ(deviceJson(DeviceKeys::activation).value()["id"], "act-2");
    // The test never closes or deletes the shift row: it stops being the open shift because the
    // lookup now goes by `act-2`.
    EXPECT_TRUE(waitFor(app::openShiftProvider, [](const Shift& s) { return !s; }));
}

TEST_F(DeviceStageTest, RecoverLiftsTheBlockOrKeepsTheTillBlockedWithTheNewCode)
{
    pair();
    EXPECT_EQ(stage(), DeviceStage::ready);
    awaitTask(notifier().stop("register_inactive"));
    EXPECT_EQ(stage(), DeviceStage::blocked);
    EXPECT_EQ(server.requests().size(), 2u); // stop makes no server call

    server.block("device_inactive");
    awaitTask(notifier().recover());
    EXPECT_EQ(stage(), DeviceStage::blocked);
    // The refused recovery replaced the stored `register_inactive` with the code the server gave,
    // and did so without throwing.
    EXPECT_EQ(deviceJson(DeviceKeys::blocked),
              (nlohmann::ordered_json{{"code", "device_inactive"}}));

    server.clearFaults();
    awaitTask(notifier().recover());
    // Read directly, without waiting: the stage must already be ready when `recover()` ends.
    EXPECT_EQ(providers.read(app::deviceStageProvider).value(), DeviceStage::ready);
    EXPECT_FALSE(deviceJson(DeviceKeys::blocked));
    EXPECT_EQ(server.requestsTo("device/bootstrap").size(), 1u); // the manual sync
}

TEST_F(DeviceStageTest, SetUpAgainClosesTheOldDatabaseBeforeFreshServicesOpenUnpaired)
{
    pair();
    EXPECT_EQ(stage(), DeviceStage::ready);
    awaitTask(notifier().setUpAgain());
    EXPECT_EQ(stage(), DeviceStage::unpaired);
    EXPECT_EQ(opened, 2);
    // One entry for each opening, holding how many databases were closed by then: none at the
    // first, one at the second. {0, 0} would mean that the new database was opened while the old
    // one was still in use.
    EXPECT_EQ(closedAtOpen, (std::vector<int>{0, 1}));
    EXPECT_FALSE(awaitTask(tokens.read()));
    EXPECT_FALSE(deviceJson(DeviceKeys::activation)); // a fresh database
}

TEST_F(DeviceStageTest, SetUpAgainRefusesWithUnsentRecordsAndChangesNothing)
{
    pair();
    enqueue(1);
    EXPECT_EQ(stage(), DeviceStage::ready);
    EXPECT_THROW(awaitTask(notifier().setUpAgain()), app::TillHasUnsentRecords);
    EXPECT_EQ(stage(), DeviceStage::ready);
    // Still one opening: the refusal comes before the services are replaced.
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace pos::test
