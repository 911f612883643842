// The shared providers over a real database: the open shift and what follows it, held sales,
// the device information, the services' client and their replacement.
#include "pos_app/state/pos_state.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::DeviceKeys;
using Json = nlohmann::ordered_json;

class PosStateTest : public StateTest {
protected:
    void exec(std::string sql)
    {
        awaitTask(db().transaction([sql](app::SqliteConnection& c) { c.exec(sql); }));
    }
    // Runs the event loop until the provider's data satisfies `done`.
    template <class P, class Done>
    bool waitFor(const P& provider, Done done)
    {
        const auto reached = [&] {
            const auto* data = providers.read(provider).dataOrNull();
            return data && done(*data);
        };
        processEventsUntil(reached);
        return reached();
    }
    std::string activationId()
    {
        return deviceJson(DeviceKeys::activation).value()["id"].get<std::string>();
    }
};

TEST_F(PosStateTest, OpenShiftFollowsInsertAndCloseAndCashMovementsFollowIt)
{
    pair();
    using Shift = std::optional<app::Shift>;
    using Movements = std::vector<app::CashMovementRow>;
    EXPECT_TRUE(waitFor(app::openShiftProvider, [](const Shift& s) { return !s; }));
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) { return m.empty(); }));

    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('s1', '" +
         activationId() + "', 1, 'u1', 1000, 1772359200)");
    EXPECT_TRUE(
        waitFor(app::openShiftProvider, [](const Shift& s) { return s && s->id() == "s1"; }));
    exec("INSERT INTO cash_movements (id, shift_id, staff_id, type, amount, reason, occurred_at) "
         "VALUES ('m1', 's1', 'u1', 'in', 500, 'float', 1772359300), "
         "('m2', 's1', 'u1', 'out', 200, 'lunch', 1772359400)");
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) {
        return m.size() == 2 && m[0].id() == "m2"; // newest first
    }));

    exec("UPDATE shifts SET closed_at = 1772369200 WHERE id = 's1'");
    EXPECT_TRUE(waitFor(app::openShiftProvider, [](const Shift& s) { return !s; }));
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) { return m.empty(); }));
}

TEST_F(PosStateTest, WithoutActivationNoOpenShiftAndABadActivationIsAnError)
{
    EXPECT_TRUE(
        waitFor(app::openShiftProvider, [](const std::optional<app::Shift>& s) { return !s; }));
    awaitTask(app::DeviceValueAccess::setJson(db(), std::string(DeviceKeys::activation),
                                              Json{{"id", 7}}));
    providers.invalidate(app::openShiftProvider);
    processEventsUntil([&] { return !providers.read(app::openShiftProvider).isLoading(); });
    EXPECT_TRUE(providers.read(app::openShiftProvider).hasError());
}

TEST_F(PosStateTest, HeldSalesNewestFirstAndGoneOnceTaken)
{
    using Held = std::vector<app::HeldSale>;
    EXPECT_TRUE(waitFor(app::heldSalesProvider, [](const Held& h) { return h.empty(); }));
    exec("INSERT INTO held_sales (id, staff_name, lines, created_at) VALUES "
         "('h1', 'Ann', '[]', 1772359200), ('h2', 'Ann', '[]', 1772359300)");
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const Held& h) { return h.size() == 2 && h[0].id() == "h2"; }));
    exec("UPDATE held_sales SET state = 'taken' WHERE id = 'h2'");
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const Held& h) { return h.size() == 1 && h[0].id() == "h1"; }));
}

TEST_F(PosStateTest, DeviceInfoNamesAMissingServerAddressAsNull)
{
    const Json& info = settled(app::deviceInfoProvider);
    EXPECT_EQ(info.dump(),
              R"({"device":null,"register":null,"location":null,"server_url":{"url":null}})");
    pair();
    providers.invalidate(app::deviceInfoProvider);
    const Json& paired = settled(app::deviceInfoProvider);
    EXPECT_EQ(paired["server_url"]["url"], server.address().toString().toStdString());
    EXPECT_EQ(paired["device"]["id"], "dev-1");
}

TEST_F(PosStateTest, ClientNeedsBothAddressAndToken)
{
    EXPECT_FALSE(awaitTask(services().client()));
    awaitTask(tokens.write("device-token"));
    EXPECT_FALSE(awaitTask(services().client())); // a token, no address
    pair(false);
    awaitTask(tokens.remove());
    EXPECT_FALSE(awaitTask(services().client())); // an address, no token
    awaitTask(tokens.write("device-token"));
    const auto client = awaitTask(services().client());
    ASSERT_TRUE(client);
    EXPECT_EQ(client->apiRoot().toString(), server.address().toString() + "/api/v1/");
}

TEST_F(PosStateTest, InvalidatingTheServicesReachesTheirDependents)
{
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const std::vector<app::HeldSale>& h) { return h.empty(); }));
    const auto* first = &services();
    providers.invalidate(app::posServicesProvider);
    EXPECT_TRUE(providers.read(app::heldSalesProvider).isLoading());
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const std::vector<app::HeldSale>& h) { return h.empty(); }));
    EXPECT_NE(&services(), first);
    EXPECT_EQ(closedAtOpen, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace pos::test
