// The read side over the till's own records and the store's pulled documents.
#include "pos_app/pos/store_documents.h"

#include "pos_core/errors.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace pos::test {
namespace {

using app::SqliteConnection;
using core::Decimal;
using ::testing::ElementsAre;

Json storeLine(std::int64_t lineNo, const char* variantId, Json quantity, std::int64_t total)
{
    return Json{{"line_no", lineNo},       {"variant_id", variantId},   {"product_name", "Rice"},
                {"quantity", quantity},    {"base_quantity", quantity}, {"line_total", total},
                {"tax_amount", total / 10}};
}

Json storeSale(const char* id, const char* number, const char* at, Json lines)
{
    return Json{{"id", id},          {"number", number}, {"register", {{"name", "Back"}}},
                {"occurred_at", at}, {"total", 2400},    {"voided", false},
                {"lines", lines}};
}

Json quotationDocument(const char* id, const char* validUntil)
{
    return Json{{"id", id},
                {"number", id},
                {"valid_until", validUntil},
                {"total", 70},
                {"lines", Json::array()}};
}

class StoreDocumentsTest : public SeededTillTest {
protected:
    StoreDocumentsTest()
    {
        localSaleId = awaitTask(records.completeSale(app::CompleteSaleRequest{
                                    .cart = core::Cart{{soapLine("2")}},
                                    .maxDiscountPercent = Decimal::parse("5"),
                                    .payments = {core::Payment{"card", 500}},
                                    .shift = shift(),
                                    .staffId = till::cashierId,
                                }))
                          .saleId;
        Json other =
            storeSale("s-other", "R-001", "2026-03-09T10:00:00Z",
                      {storeLine(1, till::rice, "2", 2400), storeLine(2, "v-gone", 1.5, 300),
                       storeLine(3, till::soap, "0", 0)});
        other["lines"][0]["variant_name"] = "Loose";
        other["lines"][0]["pack_name"] = "Bag";
        other["lines"][1].erase("product_name");
        other["lines"][1]["variant_name"] = "Gone";
        other["returned"] = {{{"line_no", 1}, {"returned_base_quantity", "1"}, {"refunded", 1200}}};
        other["payments"] = {{{"method", "cash"}, {"amount", 2400}}};
        const Json sales = {
            storeSale(localSaleId.c_str(), "R1-000001", "2026-03-10T12:00:00Z",
                      {storeLine(1, till::soap, "2.000", 500)}),
            other,
            storeSale("s-voided", "xr-009", "2026-03-08T10:00:00Z",
                      {storeLine(1, till::rice, "1", 1200)}),
            storeSale("s-q", "Q-001", "2026-03-07T10:00:00Z", Json::array()),
        };
        write([&](SqliteConnection& c) {
            storeDocuments(c, sales,
                           {quotationDocument("q-store", "2026-04-02"),
                            quotationDocument("q-converted", "2026-03-20")});
            writeCatalogRows(c, "units",
                             {{{"id", "u-piece"}, {"name", "piece"}, {"allows_decimal", false}}});
            c.exec("UPDATE products SET unit_id = 'u-piece' WHERE id = 'p-soap'");
            c.exec("INSERT INTO sale_voids VALUES ('void-1', 's-voided', 'u-manager', 'x', 1)");
            c.exec("INSERT INTO quotations VALUES ('q-converted', 'Q-1', '2026-03-20', 70, '" +
                   quotationDocument("q-converted", "2026-03-20").dump() + "', 'converted', 1)");
            c.exec("INSERT INTO quotations VALUES ('q-local', 'Q-2', '2026-03-15', 70, '" +
                   quotationDocument("q-local", "2026-03-15").dump() + "', 'open', 1)");
        });
    }

    std::vector<std::string> numbersFound(const char* search)
    {
        std::vector<std::string> numbers;
        for (const auto& summary : awaitTask(documents.recentSales(search)))
            numbers.push_back(summary.number + "@" + summary.registerName +
                              (summary.voided ? " voided" : ""));
        return numbers;
    }
    app::StoreSaleView view(const std::string& id)
    {
        const auto found = awaitTask(documents.sale(id));
        EXPECT_TRUE(found);
        return found.value_or(app::StoreSaleView{});
    }

    std::string localSaleId;
    app::StoreDocuments documents{db()};
};

TEST_F(StoreDocumentsTest, MergesTheTillsRecordsWithTheStoresDocuments)
{
    const struct {
        const char* what;
        std::function<void()> check;
    } cases[] = {
        {"a search in any letter case, a wildcard bound as text",
         [&] {
             EXPECT_THAT(numbersFound(" r-00 "), ElementsAre("R-001@Back", "xr-009@Back voided"));
             EXPECT_THAT(numbersFound("'"), ElementsAre());
         }},
        {"the store row wins over the local one; newest first",
         [&] {
             EXPECT_THAT(
                 numbersFound(""),
                 ElementsAre("R1-000001@Back", "R-001@Back", "xr-009@Back voided", "Q-001@Back"));
             EXPECT_EQ(view(localSaleId).shiftId, std::optional<std::string>(till::shiftId));
             EXPECT_EQ(view("s-other").shiftId, std::nullopt);
         }},
        {"a local void of a store sale", [&] { EXPECT_TRUE(view("s-voided").voided); }},
        {"names, server returns, payments and units",
         [&] {
             const auto sale = view("s-other");
             ASSERT_EQ(sale.lines.size(), 3u);
             EXPECT_EQ(sale.lines[0].name, "Rice · Loose · Bag");
             EXPECT_EQ(sale.lines[1].name, "Gone");
             EXPECT_EQ(sale.lines[0].left(), Decimal::parse("1.000"));
             EXPECT_EQ(sale.lines[0].refunded, 1200);
             EXPECT_TRUE(sale.hasReturns());
             EXPECT_TRUE(sale.lines[0].allowsDecimal); // a product without a unit
             EXPECT_TRUE(sale.lines[1].allowsDecimal); // a variant missing from the catalogue
             EXPECT_FALSE(sale.lines[2].allowsDecimal);
             EXPECT_EQ(sale.lines[1].quantity.toString(), "1.500");
             EXPECT_EQ(sale.payments.size(), 1u);
         }},
        {"a line sold as quantity 0 has nothing to return",
         [&] {
             const auto line = view("s-other").lines.at(2);
             EXPECT_EQ(line.left().toString(), "0.000");
             auto returns = line.returns();
             try {
                 returns.take(Decimal::parse("1"));
                 ADD_FAILURE() << "a return was taken";
             } catch (const core::RuleViolation& violation) {
                 EXPECT_EQ(violation.code(), "over_return");
             }
         }},
        {"a sale with no lines", [&] { EXPECT_FALSE(view("s-q").hasReturns()); }},
        {"an unknown sale", [&] { EXPECT_EQ(awaitTask(documents.sale("nope")), std::nullopt); }},
        {"quotations: a local converted one hides the store's copy",
         [&] {
             std::vector<std::string> ids;
             for (const auto& q : awaitTask(documents.openQuotations()))
                 ids.push_back(q.id() + ":" + q.status);
             EXPECT_THAT(ids, ElementsAre("q-local:open", "q-store:open"));
             EXPECT_EQ(awaitTask(documents.quotation("q-converted"))->status, "converted");
             EXPECT_EQ(awaitTask(documents.quotation("q-store"))->total(), 70);
             EXPECT_EQ(awaitTask(documents.quotation("q-none")), std::nullopt);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(StoreDocumentsTest, ADocumentOfTheWrongFormFailsTheRead)
{
    write([](SqliteConnection& c) {
        storeDocuments(c,
                       Json::array({storeSale("s-bad", "B-1", "2026-03-09T10:00:00Z",
                                              Json::array({Json{{"line_no", 1}}}))}),
                       Json::array());
    });
    ASSERT_EQ(number("SELECT count(*) FROM store_sales"), 1);
    EXPECT_THROW(awaitTask(documents.sale("s-bad")), core::TypeError); // no "variant_id"
}

} // namespace
} // namespace pos::test
