// One thing followed from the till to the back office and back, over the demo business whole: a
// real till paired with it and synced, and the back office read as its people read it.
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/sales_report_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/screens/back_office/manager/manager_area_screen.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/page_stack.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/pos_app/state/till_and_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_corner_pharmacy.h"
#include "tests/support/fake_whole_business.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos::test {
namespace {

using core::Decimal;

// Each test plays one side against the other: it acts at the till through `services().records()`
// or on the server through a manager's API, and then reads the result on the far side. Nothing
// crosses between them until `syncNow()`, so the place of that call decides what each later read
// may see. `whole` holds the fake business's state, which the tests read directly to check what
// the server kept. Records that another till would have sent are handed to `server` without
// passing through this till's database. The last test leaves the till's records alone and drives
// the manager screens in a window.
class TillAndBackOfficeTest : public TillAndBackOffice {
protected:
    EnglishLocale locale;
};

TEST_F(TillAndBackOfficeTest, TwoItemsSoldByBarcodeShowInTodayAndTheStockFalls)
{
    const app::ManagerApi& owner = backOfficeAs("owner@corner.test");
    const std::string seller = memberId("owner@corner.test");
    const core::Cart cart{{scanned(demoBarcodes()[0].code), scanned(demoBarcodes()[4].code)}};
    // This one total both pays the sale and is the rise expected in today's net, so the test holds
    // no price of its own.
    const std::int64_t total = cart.price(Decimal::fromInt(0)).total;
    // The API reads stock by product while the cart knows only variants, so the product is looked
    // up in the server's catalogue first. The stock itself still comes through the API, as the
    // back office would see it. A variant missing from the answer throws, so it can't pass as a
    // stock of zero.
    const auto stockOf = [&](const core::CartItem& line) {
        Json* product = nullptr;
        whole.catalogue.variantById(line.variantId(), &product);
        const app::ProductInfo info =
            awaitTask(app::catalogue_api::product(owner, product->value("id", "")));
        for (const app::VariantInfo& variant : info.variants)
            if (variant.id == line.variantId())
                return variant.stock.value().at("loc-1");
        throw std::logic_error("no variant " + line.variantId());
    };
    // Filled in the order of `cart.items`, because the check at the end pairs the two by index.
    std::vector<Decimal> before;
    for (const core::CartItem& line : cart.items)
        before.push_back(stockOf(line));
    // The report is read before the sale so that the test compares differences, whatever the demo
    // business has already sold today.
    const app::TodayReport was = awaitTask(app::loadTodayReport(owner));

    awaitTask(services().records().completeSale({.cart = cart,
                                                 .payments = {core::Payment{"card", total}},
                                                 .shift = openShiftOf(seller),
                                                 .staffId = seller}));
    syncNow();

    const app::TodayReport is = awaitTask(app::loadTodayReport(owner));
    // Two items in one cart are one sale, so the count rises by one and not by two.
    EXPECT_EQ(is.today.sales, was.today.sales + 1);
    EXPECT_EQ(is.today.net, was.today.net + total);
    for (std::size_t i = 0; i < cart.items.size(); ++i)
        EXPECT_EQ(stockOf(cart.items[i]), before[i].add(Decimal::fromInt(-1), 3))
            << cart.items[i].variantId();
}

TEST_F(TillAndBackOfficeTest, ACashierSuspendedInTheTeamIsRefusedHerPinAfterTheNextStaffPull)
{
    const std::string lena = memberId("lena@corner.test");
    // Taken while she is still on the till's list, because the pull after the suspension removes
    // her from it.
    const app::StaffMember member = tillMember(lena);
    auto& session = providers.notifier(app::staffSessionProvider);
    // The PIN has to work once first, otherwise the refusal at the end could come from a wrong PIN
    // and not from the suspension.
    awaitTask(session.signIn(member, "3333"));
    ASSERT_TRUE(providers.read(app::staffSessionProvider));
    // Without this the session would still be filled, and the final check could not tell a refused
    // sign-in from the earlier one.
    session.signOut();

    // This changes the server alone; the till learns of it in the sync that follows.
    awaitTask(app::team_api::suspend(backOfficeAs("owner@corner.test"), lena, "Till short"));
    syncNow();

    EXPECT_FALSE(onTill(lena)) << "off the \"Who is selling?\" list";
    // The member kept from before skips the list, so here the sign-in itself has to refuse her.
    EXPECT_ANY_THROW(awaitTask(session.signIn(member, "3333")));
    EXPECT_FALSE(providers.read(app::staffSessionProvider));
}

TEST_F(TillAndBackOfficeTest, AHeldSaleSurvivesTheNextSync)
{
    const std::string seller = memberId("lena@corner.test");
    awaitTask(services().records().holdCart({.cart = core::Cart{{scanned(demoBarcodes()[0].code)}},
                                             .label = "Blue coat",
                                             .shift = openShiftOf(seller),
                                             .staffId = seller,
                                             .staffName = "Lena Ortiz"}));
    // Reads the provider afresh at each call, so the same expression serves before and after the
    // syncs.
    const auto held = [this] { return settled(app::heldSalesProvider); };
    ASSERT_EQ(held().size(), 1u);

    syncNow(); // sends it
    syncNow(); // pulls the held sales the server lists
    // None here would mean that the pull dropped the till's own held sale, and two that it put the
    // server's copy beside it.
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0].label(), "Blue coat");
    EXPECT_EQ(whole.heldSales.size(), 1u);
}

// The sales reports are the business's own: the sale adds its margin to the profit and takes
// its cost off the stock value, at the store and in all.
TEST_F(TillAndBackOfficeTest, ATillSaleRaisesTheProfitAndLowersTheStockValue)
{
    const app::ManagerApi& owner = backOfficeAs("owner@corner.test");
    const std::string code = demoBarcodes()[0].code;
    // Both are read from the catalogue, so the expected changes follow the demo data.
    const std::int64_t price = variantOf(code)["price"], cost = variantOf(code)["cost"];
    // The range starts and ends on the same day, so the sale has to be dated that day for the
    // figures to move.
    const auto profit = [&] {
        return awaitTask(app::ManagerJson::getJson(
            owner, QStringLiteral("reports/profit"),
            app::ApiTexts{{QStringLiteral("from"), QStringLiteral("2023-11-14")},
                          {QStringLiteral("to"), QStringLiteral("2023-11-14")}}))["data"];
    };
    const auto storeValue = [&] {
        return awaitTask(app::ManagerJson::getJson(
            owner, QStringLiteral("reports/inventory-value"),
            app::ApiTexts{{QStringLiteral("location_id"), QStringLiteral("loc-1")}}))["data"];
    };
    // Both figures are taken before the sale, as the demo business may already have a profit and a
    // stock value of its own.
    const Json profitBefore = profit(), valueBefore = storeValue();

    sellOne(code);
    syncNow();

    const Json profitAfter = profit();
    // With a price of 500 and a cost of 300, revenue rises by 500, profit by 200, and the store's
    // stock value falls by 300.
    EXPECT_EQ(profitAfter["revenue"], profitBefore["revenue"].get<std::int64_t>() + price);
    EXPECT_EQ(profitAfter["profit"], profitBefore["profit"].get<std::int64_t>() + price - cost);
    EXPECT_EQ(storeValue()["total"], valueBefore["total"].get<std::int64_t>() - cost);
}

TEST_F(TillAndBackOfficeTest, APricePutInTheBackOfficeSellsAtTheTillAfterItsNextSync)
{
    const app::ManagerApi& owner = backOfficeAs("owner@corner.test");
    const std::string code = demoBarcodes()[0].code;
    // `scanned` gives the till's own price, which makes it the right witness for when the change
    // arrives.
    const std::int64_t was = scanned(code).unitPrice();
    // The till's variant id is used in the server's path, since both sides know the variant by the
    // same id.
    awaitTask(app::ManagerJson::patchJson(
        owner, QStringLiteral("variants/") + QString::fromStdString(scanned(code).variantId()),
        {{"price", was + 100}}));
    EXPECT_EQ(scanned(code).unitPrice(), was) << "the till sells on until it syncs";

    syncNow();

    EXPECT_EQ(scanned(code).unitPrice(), was + 100);
}

// Another till of the store sells; this till lists that sale after its next sync, takes a
// return of it, and counts the return once when the store's document brings it back.
TEST_F(TillAndBackOfficeTest, ASaleOfAnotherTillIsReturnedHereAndCountedOnce)
{
    Json sold;
    // Keeps the sale as this till really sends it, to be copied below. The type is checked because
    // a sync may push records of other kinds too.
    whole.onPushedRecord = [&](const Json& record) {
        if (record.value("type", "") == "sale.completed")
            sold = record;
    };
    sellOne(demoBarcodes()[0].code);
    syncNow();
    // `sold` stays null until the hook has seen a sale, so this stops the test before it edits an
    // empty record.
    ASSERT_TRUE(sold.is_object());
    // The same sale again as the other till would send it, under its own ids and number.
    sold["id"] = "other-till-record";
    sold["payload"]["sale_id"] = "other-till-sale";
    sold["payload"]["number"] = "T2-000001";
    // Given straight to the server, so this till can learn of the sale only by pulling it.
    server.onPushedRecord(sold);

    syncNow();
    app::StoreDocuments documents(db());
    // Searched by the start of the other till's number, which leaves out the sale this till made
    // itself.
    const auto listed = awaitTask(documents.recentSales("T2-"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "other-till-sale");
    // Reads the sale from the till's database at each call. It throws when the sale is missing or
    // has other than one line, since a quantity read from the wrong line would mislead the checks.
    const auto returned = [&] {
        const auto view = awaitTask(documents.sale("other-till-sale"));
        if (!view || view->lines.size() != 1)
            throw std::logic_error("the other till's sale is not read whole");
        return view->lines[0].returnedBaseQuantity;
    };
    EXPECT_EQ(returned(), Decimal::parse("0.000"));

    const std::string owner = memberId("owner@corner.test");
    // Takes back the whole of the sale's single line, one unit.
    awaitTask(services().records().completeReturn({.lines = {{1, Decimal::parse("1.000")}},
                                                   .reason = "Damaged box",
                                                   .refundMethod = "card",
                                                   .saleId = "other-till-sale",
                                                   .shift = shift(owner),
                                                   .staffId = owner}));
    // Counted from the till's own record, before any sync has carried the return away.
    EXPECT_EQ(returned(), Decimal::parse("1.000"));
    syncNow(); // sends the return
    syncNow(); // pulls the store's document, which now holds it
    // The till now knows the return twice, from its own record and from the store's document;
    // adding both would give 2.000.
    EXPECT_EQ(returned(), Decimal::parse("1.000")) << "once, not twice";
    ASSERT_NE(whole.documents.sale("other-till-sale"), nullptr);
    EXPECT_EQ(whole.documents.sale("other-till-sale")->at("returned").size(), 1u);
}

// A quotation written at another till of the store is open here after the next sync, is sold
// here, and is no longer open anywhere once that sale reaches the business.
TEST_F(TillAndBackOfficeTest, AQuotationOfAnotherTillIsSoldHere)
{
    Json written;
    // The same capture as for the other till's sale: a quotation really sent from here becomes the
    // pattern for the foreign one.
    whole.onPushedRecord = [&](const Json& record) {
        if (record.value("type", "") == "quotation.created")
            written = record;
    };
    const std::string owner = memberId("owner@corner.test");
    awaitTask(
        services().records().createQuotation({.cart = core::Cart{{scanned(demoBarcodes()[0].code)}},
                                              .customerName = "Care home",
                                              .staffId = owner}));
    syncNow();
    ASSERT_TRUE(written.is_object());
    // The record, the quotation and its number all get new values, so the copy stands beside this
    // till's own quotation and doesn't replace it.
    written["id"] = "other-till-record";
    written["payload"]["quotation_id"] = "other-till-quotation";
    written["payload"]["number"] = "T2-Q-000001";
    server.onPushedRecord(written);

    syncNow();
    app::StoreDocuments documents(db());
    const auto offered = awaitTask(documents.quotation("other-till-quotation"));
    ASSERT_TRUE(offered.has_value()) << "pulled with the store's open quotations";
    EXPECT_EQ(offered->status, "open");

    // Paid by card with the quotation's own total, so the sale is settled in full.
    awaitTask(services().records().convertQuotation(
        {.payments = {core::Payment{"card", offered->total()}},
         .quotationId = "other-till-quotation",
         .shift = shift(owner),
         .staffId = owner}));
    syncNow();

    // Only the other till's quotation has to be gone; the one written here was never sold and may
    // still be listed.
    EXPECT_TRUE(std::ranges::none_of(whole.documents.quotations, [](const Json& row) {
        return row.value("id", "") == "other-till-quotation";
    }));
    // The test never learns the id of the new sale, so it looks for one with the quotation's total
    // and number of lines.
    EXPECT_TRUE(std::ranges::any_of(whole.documents.sales, [&](const Json& row) {
        return row.value("total", std::int64_t{0}) == offered->total() &&
            row["lines"].size() == offered->lines().size();
    }));
}

// The clerk signs in through the form as anyone would; her home has the stock rows only, and the
// server refuses her what the hidden rows would have asked for.
TEST_F(TillAndBackOfficeTest, AStockClerksManagerToolsOfferNoTodayNorAccountingAndTheServerRefuses)
{
    ScreenWindow window{{900, 700}};
    auto* stack = window.hold(new app::PageStack(new QWidget));
    stack->push(new app::ManagerAreaScreen(providers));
    // Lets the pushed page take its place in the window before its fields are looked up.
    QCoreApplication::processEvents();
    window.find<QLineEdit>(QStringLiteral("manager-business"))->setText(QStringLiteral("corner"));
    window.find<QLineEdit>(QStringLiteral("manager-email"))
        ->setText(QStringLiteral("stock@corner.test"));
    window.find<QLineEdit>(QStringLiteral("manager-password"))
        ->setText(QString::fromLatin1(demoPassword));
    window.click(QStringLiteral("manager-sign-in-button"));
    // The sign-in is answered through the event loop, so the home page appears only while events
    // are being processed.
    processEventsUntil([&] { return window.shown(QStringLiteral("manager-home")); });
    ASSERT_TRUE(window.shown(QStringLiteral("manager-home")));

    // The rows she does have are checked first, so that an empty home can't pass for one with the
    // right rows hidden.
    EXPECT_TRUE(window.shown(QStringLiteral("manager-products")));
    EXPECT_TRUE(window.shown(QStringLiteral("manager-receive")));
    EXPECT_FALSE(window.shown(QStringLiteral("manager-today")));
    EXPECT_FALSE(window.shown(QStringLiteral("manager-accounting")));

    // The API of the session just signed in through the form, so the requests below go out as the
    // clerk's.
    const auto api = awaitTask(app::awaitData(providers, app::managerApiProvider));
    for (const QString& path :
         {QStringLiteral("reports/today"), QStringLiteral("accounting/journals")}) {
        // An answer of any kind is a failure here. Only an `ApiException` is caught, so some other
        // exception fails the test too.
        try {
            awaitTask(app::ManagerJson::getJson(*api, path));
            ADD_FAILURE() << "served " << path.toStdString();
        } catch (const app::ApiException& refused) {
            EXPECT_EQ(refused.status(), 403) << path.toStdString();
            EXPECT_EQ(refused.code(), "forbidden") << path.toStdString();
        }
    }
}

} // namespace
} // namespace pos::test
