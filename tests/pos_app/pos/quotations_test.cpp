// Quotations: the document, its validity day, the local row and the outbox records of creating
// and cancelling one.
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

using app::CreateQuotationRequest;
using core::Decimal;
using core::Discount;
using core::DiscountType;

// Runs quotations through their life on a seeded till: created, then cancelled, converted into a
// sale, or refused. The tests act through the records object and then read the tables and the
// outbox back, so a returned view is not taken as proof of what was stored. Trusted time starts on
// 10 March 2026, and the expected validity days are counted from there. The conversion tests reuse
// the same helpers but replace the seeded settings, which makes quotations last 30 days instead of
// 14.
constexpr std::int64_t dayMs = 86'400'000;

class QuotationsTest : public SeededTillTest {
protected:
    // Runs before each test body, as every test gets its own fixture object. The update replaces
    // the cashier's whole permission list, so a right left out of this text is not held during the
    // test.
    QuotationsTest()
    {
        write([](app::Transaction& tx) {
            tx.connection().exec("UPDATE staff_members SET permissions = "
                                 "'[\"returns.process\", \"quotations.manage\"]' "
                                 "WHERE id = 'u-cashier'");
        });
    }

    // A request by the cashier, whose own discount limit is 5 percent: 2 percent passes without
    // approval, 20 percent needs an approver.
    CreateQuotationRequest quote(core::Cart cart, std::optional<std::string> approver = {})
    {
        return CreateQuotationRequest{.approverId = std::move(approver),
                                      .cart = std::move(cart),
                                      .customerName = "Ann",
                                      .customerPhone = std::nullopt,
                                      .maxDiscountPercent = Decimal::parse("5"),
                                      .staffId = till::cashierId};
    }
    app::QuotationView create(core::Cart cart, std::optional<std::string> approver = {})
    {
        auto request = quote(std::move(cart), std::move(approver));
        return awaitTask(records.createQuotation(std::move(request)));
    }
    // Replaces the stored settings as a whole, so a key missing from the argument is absent
    // afterwards and not left at its earlier value.
    void setPosSettings(const Json& settings)
    {
        write([&](app::Transaction& tx) {
            app::DeviceValueAccess::setJson(tx, app::DeviceKeys::posSettings, settings);
        });
    }
    // Trusted time moves on by whole days, with the server's word for it.
    void passDays(int days)
    {
        clocks.pass(std::chrono::milliseconds(days * dayMs));
        // The anchor is counted from the seeded server time, not from the previous call:
        // passDays(30) followed by passDays(31) ends on day 31, one day later.
        awaitTask(clock.anchor(till::serverMs + days * dayMs));
    }
};

TEST_F(QuotationsTest, DocumentRowAndRecordOfANewQuotation)
{
    // An approver is offered although 2 percent is below the limit of 5. Neither the document nor
    // the outbox record may then name one.
    const auto view = create(core::Cart{{soapLine("2"), riceBagLine("1")},
                                        Discount{DiscountType::percent, Decimal::parse("2")}},
                             till::managerId);
    EXPECT_EQ(view.status, "open");
    const Json& document = view.document;
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items())
        keys.push_back(key);
    // Compares the order of the keys as well as their presence. The order is not alphabetical, so
    // it also depends on Json keeping keys as they were inserted.
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"id", "number", "user", "customer_name", "customer_phone",
                                  "valid_until", "status", "approved_by", "created_at", "subtotal",
                                  "discount_total", "tax_total", "total", "lines"}));
    EXPECT_EQ(document["user"], (Json{{"id", till::cashierId}, {"name", "Staff u-cashier"}}));
    EXPECT_EQ(document["valid_until"], "2026-03-24"); // the seeded 14 days
    EXPECT_EQ(document["approved_by"], nullptr);      // within the cashier's own limit
    EXPECT_EQ(document["lines"][1]["line_no"], 2);
    // One bag counts as five base units, written as text with three decimals.
    EXPECT_EQ(document["lines"][1]["base_quantity"], "5.000");

    const auto row = read(
        [&](app::SqliteConnection& c) { return app::select(c, db().quotations()).getSingle(); });
    EXPECT_EQ(row.state(), "open");
    EXPECT_EQ(Json::parse(row.document()), document);
    // State and total are held in columns of their own beside the document, so the two copies have
    // to agree.
    EXPECT_EQ(row.total(), document["total"].get<std::int64_t>());
    const auto outboxRecords = outbox();
    ASSERT_EQ(outboxRecords.size(), 1u);
    EXPECT_EQ(outboxRecords[0].type(), "quotation.created");
    const Json payload = Json::parse(outboxRecords[0].payload());
    EXPECT_EQ(payload["quotation_id"], document["id"]);
    EXPECT_EQ(payload["number"], document["number"]);
    EXPECT_EQ(payload["total"], document["total"]);
    EXPECT_EQ(outboxRecords[0].approverId(), std::nullopt);
}

TEST_F(QuotationsTest, ValidityDaysFromTheStoreSettings)
{
    // Counted from 10 March: 14 days end on the 24th, and 7.9 is cut to 7 and ends on the 17th,
    // where rounding would give the 18th. A number given as text counts as no setting, so it falls
    // back to 30 days, 9 April, just as a missing key does.
    const std::vector<std::pair<Json, const char*>> cases{
        {Json{{"quotation_validity_days", 14}}, "2026-03-24"},
        {Json{{"quotation_validity_days", 7.9}}, "2026-03-17"},
        {Json{{"quotation_validity_days", "7"}}, "2026-04-09"},
        {Json::object(), "2026-04-09"},
    };
    for (const auto& [settings, validUntil] : cases) {
        SCOPED_TRACE(settings.dump());
        setPosSettings(settings);
        EXPECT_EQ(create(core::Cart{{soapLine("1")}}).document["valid_until"], validUntil);
    }
}

TEST_F(QuotationsTest, RefusalsWriteNothing)
{
    auto withoutRight = quote(core::Cart{{soapLine("1")}});
    // The manager approves discounts in other tests but is refused here as the one making the
    // quotation.
    withoutRight.staffId = till::managerId;
    EXPECT_EQ(refusal(records.createQuotation(std::move(withoutRight))), "role_not_allowed");
    // 20 percent is over the limit of 5 and no approver is given.
    auto needsApproval =
        quote(core::Cart{{soapLine("1")}, Discount{DiscountType::percent, Decimal::parse("20")}});
    EXPECT_EQ(refusal(records.createQuotation(std::move(needsApproval))), "approval_required");
    auto medicine = quote(core::Cart{{medicineLine("1")}});
    EXPECT_EQ(refusal(records.createQuotation(std::move(medicine))), "pharmacy_not_quotable");
    // Checked once after all three refusals, so a row or record left by any of them shows up here.
    EXPECT_EQ(number("SELECT count(*) FROM quotations"), 0);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(QuotationsTest, CancelOnceEvenWhenExpired)
{
    const auto view = create(core::Cart{{soapLine("1")}});
    const std::string id = view.id();
    // The seeded 14 days end on 24 March and day 40 is 19 April, so the quotation has long
    // expired. Expiry must not stop a cancellation.
    passDays(40);
    awaitTask(records.cancelQuotation(id, till::cashierId));
    // The state is kept twice, in the column and as the status inside the document. Cancelling
    // must change both.
    EXPECT_EQ(text("SELECT state FROM quotations"), "cancelled");
    EXPECT_EQ(Json::parse(*text("SELECT document FROM quotations"))["status"], "cancelled");
    const auto records2 = outbox();
    // The first record comes from creating the quotation, the second from cancelling it.
    ASSERT_EQ(records2.size(), 2u);
    EXPECT_EQ(records2[1].type(), "quotation.cancelled");
    EXPECT_EQ(Json::parse(records2[1].payload()), (Json{{"quotation_id", id}}));

    EXPECT_EQ(refusal(records.cancelQuotation(id, till::cashierId)), "quotation_closed");
    // An unknown id is refused with the same code as a quotation already closed.
    EXPECT_EQ(refusal(records.cancelQuotation("no-such", till::cashierId)), "quotation_closed");
    // The quotation is already cancelled, yet the refusal names the role: the right is checked
    // before the state.
    EXPECT_EQ(refusal(records.cancelQuotation(id, till::managerId)), "role_not_allowed");
    EXPECT_EQ(outbox().size(), 2u);
}

class ConvertQuotationTest : public QuotationsTest {
protected:
    // The base constructor has already run on the seeded settings. Without a validity setting,
    // quotations here last the default 30 days, to 9 April.
    ConvertQuotationTest() { setPosSettings(Json::object()); }

    // Pays the given total with a single card payment. It passes the task on without waiting, so
    // the caller chooses between awaitTask for a sale and refusal for the error code.
    QCoro::Task<app::CompletedSale> convert(const std::string& id, std::int64_t total)
    {
        app::ConvertQuotationRequest request{.payments = {core::Payment{"card", total}},
                                             .quotationId = id,
                                             .shift = shift(),
                                             .staffId = till::cashierId};
        return records.convertQuotation(std::move(request));
    }
};

TEST_F(ConvertQuotationTest, SellsTheQuotedFiguresUntilTheLastValidDay)
{
    const auto approved =
        create(core::Cart{{soapLine("2")}, Discount{DiscountType::percent, Decimal::parse("20")}},
               till::managerId);
    const auto late = create(core::Cart{{soapLine("1")}});
    EXPECT_EQ(approved.document["valid_until"], "2026-04-09");
    const std::int64_t total = approved.total();
    // Read after both quotations were created, so the difference below measures the conversion
    // alone.
    const std::int64_t stockBefore =
        number("SELECT CAST(quantity AS INTEGER) FROM stock_levels WHERE variant_id = 'v-soap'");

    // Day 30 is 9 April, the valid_until day itself, which still counts as valid.
    passDays(30);
    const auto sale = awaitTask(convert(approved.id(), total));
    EXPECT_EQ(number("SELECT count(*) FROM sales"), 1);
    EXPECT_EQ(text("SELECT quotation_id FROM sales"), approved.id());
    // The conversion request names no approver; the sale takes the manager from the quotation.
    EXPECT_EQ(text("SELECT approver_id FROM sales"), till::managerId);
    EXPECT_EQ(number("SELECT total FROM sales"), total);
    EXPECT_EQ(number("SELECT discount_total FROM sales"),
              approved.document["discount_total"].get<std::int64_t>());
    // The sale keeps the quoted discount as an amount but carries no cart discount type, so
    // nothing on it asks for the 20 percent to be worked out again.
    EXPECT_EQ(text("SELECT cart_discount_type FROM sales"), std::nullopt);
    EXPECT_EQ(text(("SELECT state FROM quotations WHERE id = '" + approved.id() + "'").c_str()),
              "converted");
    EXPECT_EQ(number("SELECT CAST(quantity AS INTEGER) FROM stock_levels WHERE variant_id = "
                     "'v-soap'"),
              stockBefore - 2);
    const Json payload = Json::parse(outbox().back().payload());
    EXPECT_EQ(payload["quotation_id"], approved.id());
    EXPECT_EQ(outbox().back().approverId(), till::managerId);
    EXPECT_FALSE(sale.saleId.empty());

    EXPECT_EQ(refusal(convert(approved.id(), total)), "quotation_closed");
    // Day 31 is 10 April, one day too late for the quotation left open.
    passDays(31);
    EXPECT_EQ(refusal(convert(late.id(), late.total())), "quotation_expired");
    EXPECT_EQ(number("SELECT count(*) FROM sales"), 1);
    // Expiry is judged when converting and is not written down: the refused quotation keeps its
    // open state.
    EXPECT_EQ(text(("SELECT state FROM quotations WHERE id = '" + late.id() + "'").c_str()),
              "open");
}

TEST_F(ConvertQuotationTest, PulledQuotationIsConvertedLocallyAndHidden)
{
    // A quotation this till did not create, without user, customer, creation time or line numbers,
    // which conversion must manage without. The figures agree: 2 at 250 make 500, and the 16
    // percent tax contained in it is 500 * 16 / 116, rounded to 69. It is valid until 11 March,
    // the day after the seeded one, so time need not move.
    const Json pulled = {{"id", "q-other"},
                         {"number", "Q2-7"},
                         {"valid_until", "2026-03-11"},
                         {"status", "open"},
                         {"approved_by", nullptr},
                         {"subtotal", 500},
                         {"discount_total", 0},
                         {"tax_total", 69},
                         {"total", 500},
                         {"lines",
                          Json::array({{{"variant_id", till::soap},
                                        {"pack_size_id", nullptr},
                                        {"product_name", "Soap"},
                                        {"variant_name", "Lemon"},
                                        {"pack_name", "Bar"},
                                        {"quantity", 2},
                                        {"base_quantity", "2.000"},
                                        {"unit_price", 250},
                                        {"line_gross", 500},
                                        {"line_discount", 0},
                                        {"cart_discount", 0},
                                        {"tax_id", till::vat},
                                        {"tax_rate", "16"},
                                        {"tax_inclusive", true},
                                        {"tax_amount", 69},
                                        {"line_total", 500}}})}};
    write([&](app::Transaction& tx) { storeDocuments(tx, Json::array(), Json::array({pulled})); });

    awaitTask(convert("q-other", 500));
    // The sale line joins the product, variant and pack names with a middle dot.
    EXPECT_EQ(text("SELECT name FROM sale_lines"), "Soap \u00B7 Lemon \u00B7 Bar");
    EXPECT_EQ(text("SELECT quantity FROM sale_lines"), "2.000");
    EXPECT_EQ(text("SELECT state FROM quotations WHERE id = 'q-other'"), "converted");
    // Once converted it leaves the list of open quotations but can still be read by its id.
    EXPECT_TRUE(awaitTask(app::StoreDocuments(db()).openQuotations()).empty());
    EXPECT_EQ(awaitTask(app::StoreDocuments(db()).quotation("q-other"))->status, "converted");
}

TEST_F(ConvertQuotationTest, LinesThatDoNotAddUpAreRefused)
{
    const auto view = create(core::Cart{{soapLine("1"), riceBagLine("1")}});
    // Raises one line total by a single minor unit and leaves the document's total alone, so the
    // lines now add up to one more than the total.
    write([&](app::Transaction& tx) {
        tx.connection().exec("UPDATE quotations SET document = json_set(document, "
                             "'$.lines[0].line_total', json_extract(document, "
                             "'$.lines[0].line_total') + 1)");
    });
    // Noted before the attempt to show that a refused conversion uses up no receipt number.
    const std::int64_t receipt = nextReceiptValue();
    try {
        // The payment equals the unchanged total, so the mismatch in the lines is the only thing
        // left to refuse.
        awaitTask(convert(view.id(), view.total()));
        ADD_FAILURE() << "converted";
    } catch (const core::RuleViolation& violation) {
        EXPECT_EQ(violation.code(), "validation_failed");
        EXPECT_EQ(violation.field(), "quotation_id");
    }
    EXPECT_EQ(number("SELECT count(*) FROM sales"), 0);
    EXPECT_EQ(nextReceiptValue(), receipt);
    EXPECT_EQ(text("SELECT state FROM quotations"), "open");
}

} // namespace
} // namespace pos::test
