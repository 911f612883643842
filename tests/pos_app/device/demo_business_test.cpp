// The demo pharmacy as a till takes it in: what it pulls is what a person can sell from.
#include "tests/pos_app/device/device_test_fixture.h"

#include "pos_app/pos/pharmacy_guard.h"
#include "pos_core/rule_violation.h"
#include "tests/support/demo_business.h"
#include "tests/support/fake_accounts.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

class DemoBusinessTest : public DeviceTest {
protected:
    // The members declared below are already built when this body runs, so the accounts can be
    // filled here, before a test sets up the till and pulls.
    DemoBusinessTest() { seedDemoBusiness(server, accounts); }

    // The till has to be set up first, because the calls after it need a server address and an
    // activation; without an activation ensureNumberBlocks() asks for nothing.
    void pullEverything()
    {
        setUpTill();
        awaitTask(device.ensureNumberBlocks());
        awaitTask(device.pullCatalog());
        awaitTask(device.pullPharmacy());
    }

    // An unknown barcode gives an empty string instead of stopping the test, so the caller's own
    // expectation reports it.
    std::string variantOf(const std::string& barcode)
    {
        return text("SELECT variant_id FROM barcodes WHERE code = '" + barcode + "'").value_or("");
    }

    FakeBackOffice backOffice{server};
    // Built from backOffice, so it must stay declared after it: members are initialised in the
    // order of declaration.
    FakeAccounts accounts{server, backOffice};
    app::PharmacyGuard guard{db(), clock};
};

TEST_F(DemoBusinessTest, CatalogueHasCategoriesTaxesPacksAndStockUnderBarcodesOfTheirOwn)
{
    pullEverything();
    EXPECT_THAT(number("SELECT count(*) FROM products"),
                ::testing::AllOf(::testing::Ge(60), ::testing::Le(100)));
    EXPECT_THAT(number("SELECT count(*) FROM categories"),
                ::testing::AllOf(::testing::Ge(5), ::testing::Le(8)));
    // A missing category is tested for by name because NULL NOT IN (...) is not true in SQL and
    // would go uncounted. For the same reason a product whose tax_id is NULL is not counted here.
    EXPECT_EQ(number("SELECT count(*) FROM products WHERE category_id IS NULL OR category_id NOT "
                     "IN (SELECT id FROM categories) OR tax_id NOT IN (SELECT id FROM taxes)"),
              0);
    EXPECT_GT(number("SELECT count(*) FROM products WHERE tax_inclusive = 0"), 0);
    EXPECT_GT(number("SELECT count(*) FROM products WHERE tax_inclusive = 1"), 0);
    EXPECT_GE(number("SELECT count(*) FROM pack_sizes"), 2);
    // The inner IS NOT NULL matters: barcodes without a pack have a NULL pack_size_id, and one
    // NULL in the list would keep NOT IN from ever being true, so the count would be 0 whatever
    // the data.
    EXPECT_EQ(number("SELECT count(*) FROM pack_sizes WHERE id NOT IN "
                     "(SELECT pack_size_id FROM barcodes WHERE pack_size_id IS NOT NULL)"),
              0)
        << "every pack is scanned by its own barcode";
    EXPECT_EQ(number("SELECT count(DISTINCT code) FROM barcodes"),
              number("SELECT count(*) FROM barcodes"));
    // This asks for a stock row for each variant; the quantity in it is not looked at.
    EXPECT_EQ(number("SELECT count(*) FROM variants WHERE id NOT IN "
                     "(SELECT variant_id FROM stock_levels)"),
              0);
    for (const DemoBarcode& barcode : demoBarcodes()) {
        SCOPED_TRACE(barcode.code);
        EXPECT_NE(variantOf(barcode.code), "") << "the guide names a barcode the till knows";
    }
}

TEST_F(DemoBusinessTest, MedicinesFollowThePharmacyRules)
{
    pullEverything();
    const std::optional<app::Denylist> denylist = awaitTask(guard.denylist());
    ASSERT_TRUE(denylist) << "the till refuses the denylist";
    EXPECT_TRUE(denylist->freshAt(awaitTask(clock.now()).value()));

    // The checks below rely on the order of demoBarcodes(): index 0 is no medicine, 2 is the
    // ibuprofen and 3 is the prescription-only medicine.
    const auto barcodes = demoBarcodes();
    // Of the ibuprofen's two batches, the recalled one is not offered.
    const app::LotChoice ibuprofen = awaitTask(guard.choiceFor(variantOf(barcodes[2].code)));
    // These two are assertions, not expectations, because the lines after them read lots[0].
    ASSERT_TRUE(ibuprofen.profile) << "the till refuses the medicine catalogue";
    ASSERT_EQ(ibuprofen.lots.size(), 1u);
    EXPECT_EQ(ibuprofen.lots[0].lotNumber, "IB2402");
    EXPECT_EQ(denylist->recalledLotIds.size(), 1u);

    try {
        awaitTask(guard.choiceFor(variantOf(barcodes[3].code)));
        // ADD_FAILURE lets the test go on to the last check; FAIL would return from the test here.
        ADD_FAILURE() << "the prescription-only medicine was offered at the counter";
    } catch (const core::RuleViolation& refused) {
        EXPECT_EQ(refused.code(), core::rule_code::classNotSellable);
    }
    // An item that is no medicine needs no batch.
    EXPECT_FALSE(awaitTask(guard.choiceFor(variantOf(barcodes[0].code))).profile);
}

TEST_F(DemoBusinessTest, EveryAccountUserIsAStaffMemberWithThePinAndLimitOfTheirRole)
{
    pullEverything();
    // Accounts and people are paired by index, so the seed must create the accounts in the order
    // of demoPeople(). Equal sizes keep accounts[i] in range.
    ASSERT_EQ(accounts.accounts.size(), demoPeople().size());
    for (std::size_t i = 0; i < demoPeople().size(); ++i) {
        const DemoPerson& person = demoPeople()[i];
        SCOPED_TRACE(person.name);
        const std::string id = accounts.managerOf(accounts.accounts[i]).user["id"];
        EXPECT_EQ(text("SELECT name FROM staff_members WHERE id = '" + id + "'"), person.name);
        EXPECT_EQ(text("SELECT role FROM staff_members WHERE id = '" + id + "'"), person.role);
        EXPECT_EQ(text("SELECT discount_limit_percent FROM staff_members WHERE id = '" + id + "'"),
                  person.discountLimitPercent);
        EXPECT_EQ(business().staffPins.at(id), person.pin);
        const auto permissions =
            text("SELECT permissions FROM staff_members WHERE id = '" + id + "'").value_or("");
        // Both sides are booleans, so this checks two directions: a cashier must not have the
        // override permission, and every other role must have it.
        EXPECT_EQ(permissions.find("discounts.override") != std::string::npos,
                  person.role != "cashier")
            << permissions;
    }
    EXPECT_EQ(number("SELECT count(*) FROM number_blocks WHERE series = 'receipt'"), 1);
}

// The clock of the program runs; a test's stays where it sets it.
TEST_F(DemoBusinessTest, ServerTimeFollowsTheClockWhenOneIsGiven)
{
    EXPECT_EQ(business().serverTime(), business().serverTimeMs);
    std::int64_t now = 1'800'000'000'000;
    // The lambda captures now by reference, so changing the variable later moves the server's time
    // without setting the clock again.
    business().clock = [&now] { return now; };
    setUpTill();
    EXPECT_EQ(awaitTask(clock.now()).value(), app::DateTime(std::chrono::milliseconds(now)));
    // One minute passes on the server. The till learns of it through the bootstrap that follows,
    // which anchors its clock again.
    now += 60'000;
    awaitTask(device.bootstrap());
    EXPECT_EQ(awaitTask(clock.now()).value(), app::DateTime(std::chrono::milliseconds(now)))
        << "the server's time moved on and the till's trusted time with it";
}

} // namespace
} // namespace pos::test
