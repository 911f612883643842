// The shared providers over a real database: the open shift and what follows it, held sales,
// the device information, the services' client and their replacement.
#include "pos_app/state/pos_state.h"
#include "pos_core/json.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::DeviceKeys;

// Checks providers that show the local database, and the services object they rest on. The tests
// over tables first wait for the empty value, then write rows and wait until the provider shows
// them, with no invalidation in between. The device information and a replaced activation are read
// again only after an explicit invalidation. The last tests cover when the services yield a
// client, and that replacing the services closes the old ones and makes dependents load again.
class PosStateTest : public StateTest {
protected:
    // Needs a stored activation, so pair has to run first; value() throws when there is none.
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
    using Summary = std::optional<core::ShiftSummary>;
    EXPECT_TRUE(waitFor(app::openShiftProvider, [](const Shift& s) { return !s; }));
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) { return m.empty(); }));
    EXPECT_TRUE(waitFor(app::shiftSummaryProvider, [](const Summary& s) { return !s; }));

    // The row carries the id of the paired activation and leaves closed_at out, which is what
    // makes it the open shift.
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('s1', '" +
         activationId() + "', 1, 'u1', 1000, 1772359200)");
    EXPECT_TRUE(
        waitFor(app::openShiftProvider, [](const Shift& s) { return s && s->id() == "s1"; }));
    exec("INSERT INTO cash_movements (id, shift_id, staff_id, type, amount, reason, occurred_at) "
         "VALUES ('m1', 's1', 'u1', 'cash_in', 500, 'float', 1772359300), "
         "('m2', 's1', 'u1', 'cash_out', 200, 'lunch', 1772359400)");
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) {
        // m2 happened 100 s after m1, so it comes first although it was inserted second.
        return m.size() == 2 && m[0].id() == "m2"; // newest first
    }));
    EXPECT_TRUE(waitFor(app::shiftSummaryProvider, [](const Summary& s) {
        // Opening cash 1000 plus 500 in minus 200 out gives 1300.
        return s && s->cashIn == 500 && s->cashOut == 200 && s->expectedCash == 1300;
    }));

    // Setting closed_at is enough to empty all three providers; the movement rows stay in their
    // table but belong to no open shift now.
    exec("UPDATE shifts SET closed_at = 1772369200 WHERE id = 's1'");
    EXPECT_TRUE(waitFor(app::openShiftProvider, [](const Shift& s) { return !s; }));
    EXPECT_TRUE(waitFor(app::cashMovementsProvider, [](const Movements& m) { return m.empty(); }));
    EXPECT_TRUE(waitFor(app::shiftSummaryProvider, [](const Summary& s) { return !s; }));
}

TEST_F(PosStateTest, WithoutActivationNoOpenShiftAndABadActivationIsAnError)
{
    EXPECT_TRUE(
        waitFor(app::openShiftProvider, [](const std::optional<app::Shift>& s) { return !s; }));
    // The id is a number where a string is expected. An activation that is present but unreadable
    // has to be an error, not the same "no shift" as a missing one.
    awaitTask(app::DeviceValueAccess::setJson(db(), std::string(DeviceKeys::activation),
                                              Json{{"id", 7}}));
    // The provider has already settled on "no shift", so it is made to read the activation again.
    providers.invalidate(app::openShiftProvider);
    processEventsUntil([&] { return !providers.read(app::openShiftProvider).isLoading(); });
    EXPECT_TRUE(providers.read(app::openShiftProvider).hasError());
}

TEST_F(PosStateTest, HeldSalesNewestFirstAndGoneOnceTaken)
{
    using Held = std::vector<app::HeldSale>;
    EXPECT_TRUE(waitFor(app::heldSalesProvider, [](const Held& h) { return h.empty(); }));
    const auto heldAt = [](const char* id, const char* at) {
        return Json{{"id", id},
                    {"user", {{"name", "Ann"}}},
                    {"cart", {{"lines", Json::array()}}},
                    {"created_at", at}};
    };
    // Both sales are stored in one transaction. h2 was created 100 s later than h1 and therefore
    // leads the list.
    awaitTask(db().transaction([&](app::SqliteConnection& c) {
        storeHeldSales(c,
                       Json::array({heldAt("h1", "2026-03-01T10:00:00Z"),
                                    heldAt("h2", "2026-03-01T10:01:40Z")}));
    }));
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const Held& h) { return h.size() == 2 && h[0].id() == "h2"; }));
    // The row stays in the table; its state alone takes it off the list.
    exec("UPDATE held_sales SET state = 'taken' WHERE id = 'h2'");
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const Held& h) { return h.size() == 1 && h[0].id() == "h1"; }));
}

Json saleDocument(const char* id, const char* number)
{
    return Json{{"id", id},
                {"number", number},
                {"register", {{"name", "Back"}}},
                {"occurred_at", "2026-03-10T12:00:00Z"},
                {"total", 2400},
                {"voided", false},
                {"lines", Json::array()}};
}

Json quotationDocument(const char* id)
{
    return Json{{"id", id},
                {"number", id},
                {"valid_until", "2026-04-02"},
                {"total", 70},
                {"lines", Json::array()}};
}

TEST_F(PosStateTest, StoreDocumentsFollowTheTablesTheyRead)
{
    using Quotations = std::vector<app::QuotationView>;
    using Sales = std::vector<app::SaleSummary>;
    using Sale = std::optional<app::StoreSaleView>;
    // Held by reference, which relies on the family keeping one object per key, as the address
    // comparison below checks.
    const auto& recentR = app::recentSalesProvider("r-0");
    const auto& saleOne = app::storeSaleProvider("s1");
    EXPECT_EQ(&recentR, &app::recentSalesProvider("r-0")); // one member per key
    EXPECT_TRUE(waitFor(app::quotationsProvider, [](const Quotations& q) { return q.empty(); }));
    EXPECT_TRUE(waitFor(recentR, [](const Sales& s) { return s.empty(); }));
    EXPECT_TRUE(waitFor(saleOne, [](const Sale& s) { return !s; }));

    awaitTask(db().transaction([](app::SqliteConnection& c) {
        storeDocuments(c, Json::array({saleDocument("s1", "R-001"), saleDocument("s2", "X-002")}),
                       Json::array({quotationDocument("q-store")}));
    }));
    EXPECT_TRUE(waitFor(app::quotationsProvider, [](const Quotations& q) {
        return q.size() == 1 && q[0].id() == "q-store";
    }));
    // The two stored sales differ just in id and number; the list for r-0 takes R-001 and leaves
    // X-002 out.
    EXPECT_TRUE(waitFor(recentR, [](const Sales& s) {
        return s.size() == 1 && s[0].number == "R-001" && !s[0].voided;
    }));
    EXPECT_TRUE(waitFor(saleOne, [](const Sale& s) { return s && !s->voided; }));

    // The void is a row of its own. The sale document still says voided is false, yet both views
    // have to report the sale as voided.
    exec("INSERT INTO sale_voids VALUES ('void-1', 's1', 'u-manager', 'x', 1)");
    EXPECT_TRUE(waitFor(recentR, [](const Sales& s) { return s.size() == 1 && s[0].voided; }));
    EXPECT_TRUE(waitFor(saleOne, [](const Sale& s) { return s && s->voided; }));
    // This row has the same id as the stored quotation, and its converted state removes that
    // quotation from the list.
    exec("INSERT INTO quotations VALUES ('q-store', 'Q-1', '2026-04-02', 70, '" +
         quotationDocument("q-store").dump() + "', 'converted', 1)");
    EXPECT_TRUE(waitFor(app::quotationsProvider, [](const Quotations& q) { return q.empty(); }));
}

TEST_F(PosStateTest, DeviceInfoNamesAMissingServerAddressAsNull)
{
    const Json& info = settled(app::deviceInfoProvider);
    // Comparing the whole text also fixes the order of the keys and that missing parts appear as
    // null instead of being left out.
    EXPECT_EQ(info.dump(),
              R"({"device":null,"register":null,"location":null,"server_url":{"url":null}})");
    pair();
    providers.invalidate(app::deviceInfoProvider);
    // Bound to a new name because the first reference points at the value from before the
    // invalidation.
    const Json& paired = settled(app::deviceInfoProvider);
    EXPECT_EQ(paired["server_url"]["url"], server.address().toString().toStdString());
    EXPECT_EQ(paired["device"]["id"], "dev-1");
}

TEST_F(PosStateTest, ClientNeedsBothAddressAndToken)
{
    EXPECT_FALSE(awaitTask(services().client()));
    awaitTask(tokens.write("device-token"));
    EXPECT_FALSE(awaitTask(services().client())); // a token, no address
    // Pairing brings the address. The token is removed afterwards, so that the address is the only
    // part left.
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
    // Keeps the address of the first services just to compare it later; it must not be
    // dereferenced once they are replaced.
    const auto* first = &services();
    providers.invalidate(app::posServicesProvider);
    // No event has been processed since the invalidation, so the dependent has to drop its old
    // list at once.
    EXPECT_TRUE(providers.read(app::heldSalesProvider).isLoading());
    EXPECT_TRUE(waitFor(app::heldSalesProvider,
                        [](const std::vector<app::HeldSale>& h) { return h.empty(); }));
    EXPECT_NE(&services(), first);
    // One entry for each open, giving how many services had been closed by then: 0 at the first
    // and 1 at the second, so the old ones were closed before the new ones opened.
    EXPECT_EQ(closedAtOpen, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace pos::test
