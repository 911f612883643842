// The read side over the till's own records and the store's pulled documents.
#include "pos_app/pos/store_documents.h"

#include "pos_app/data/schema.h"
#include "pos_app/pos/text_trim.h"
#include "pos_core/errors.h"
#include "tests/pos_app/data/old_schemas.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>

namespace pos::test {
namespace {

using app::SqliteConnection;
using core::Decimal;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The same quantity goes in as the sold and the base quantity, so a returned base quantity
// subtracts from it one to one. It is Json because the cases pass text ("2") as well as a number
// (1.5), which must read back as 1.500.
Json storeLine(std::int64_t lineNo, const char* variantId, Json quantity, std::int64_t total)
{
    return Json{{"line_no", lineNo},       {"variant_id", variantId},   {"product_name", "Rice"},
                {"quantity", quantity},    {"base_quantity", quantity}, {"line_total", total},
                {"tax_amount", total / 10}};
}

// The total is 2400 whatever the lines add up to. The register is "Back" while this till's own is
// "Front", so a listed row that says "Back" came from the store's copy.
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
    // The local sale is completed first because the id it returns is then given to one of the
    // store's documents: that makes a single sale known from both sides, which the merging cases
    // rely on.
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
        // Three lines for three kinds of lookup: rice is in the catalogue, "v-gone" is not, and
        // the soap line was sold as quantity 0.
        Json other =
            storeSale("s-other", "R-001", "2026-03-09T10:00:00Z",
                      {storeLine(1, till::rice, "2", 2400), storeLine(2, "v-gone", 1.5, 300),
                       storeLine(3, till::soap, "0", 0)});
        // A line's name joins product, variant and pack, and a missing part leaves no separator
        // behind: this line reads "Rice · Loose · Bag", the next one, stripped of its product
        // name, just "Gone".
        other["lines"][0]["variant_name"] = "Loose";
        other["lines"][0]["pack_name"] = "Bag";
        other["lines"][1].erase("product_name");
        other["lines"][1]["variant_name"] = "Gone";
        other["returned"] = {{{"line_no", 1}, {"returned_base_quantity", "1"}, {"refunded", 1200}}};
        other["payments"] = {{{"method", "cash"}, {"amount", 2400}}};
        // The times fall one day apart in the order written, so newest first is this same order.
        // "s-voided" is not voided in its document: only the sale_voids row written below makes it
        // so.
        const Json sales = {
            storeSale(localSaleId.c_str(), "R1-000001", "2026-03-10T12:00:00Z",
                      Json::array({storeLine(1, till::soap, "2.000", 500)})),
            other,
            storeSale("s-voided", "xr-009", "2026-03-08T10:00:00Z",
                      Json::array({storeLine(1, till::rice, "1", 1200)})),
            storeSale("s-q", "Q-001", "2026-03-07T10:00:00Z", Json::array()),
        };
        write([&](SqliteConnection& c) {
            storeDocuments(c, sales,
                           {quotationDocument("q-store", "2026-04-02"),
                            quotationDocument("q-converted", "2026-03-20")});
            writeCatalogRows(c, "units",
                             {{{"id", "u-piece"}, {"name", "piece"}, {"allows_decimal", false}}});
            // Only soap gets the unit that forbids decimals. Rice stays without a unit, so the two
            // products show both answers of allowsDecimal.
            c.exec("UPDATE products SET unit_id = 'u-piece' WHERE id = 'p-soap'");
            c.exec("INSERT INTO sale_voids VALUES ('void-1', 's-voided', 'u-manager', 'x', 1)");
            // This id is also among the pulled quotations above, so the read has to choose between
            // the two. The document is spliced into the SQL as a literal, which works only while
            // its text holds no single quote.
            c.exec("INSERT INTO quotations VALUES ('q-converted', 'Q-1', '2026-03-20', 70, '" +
                   quotationDocument("q-converted", "2026-03-20").dump() + "', 'converted', 1)");
            c.exec("INSERT INTO quotations VALUES ('q-local', 'Q-2', '2026-03-15', 70, '" +
                   quotationDocument("q-local", "2026-03-15").dump() + "', 'open', 1)");
        });
    }

    // Each sale becomes one string such as "xr-009@Back voided", so a single comparison covers the
    // order, the source that won and the void mark.
    std::vector<std::string> numbersFound(const char* search)
    {
        std::vector<std::string> numbers;
        for (const auto& summary : awaitTask(documents.recentSales(search)))
            numbers.push_back(summary.number + "@" + summary.registerName +
                              (summary.voided ? " voided" : ""));
        return numbers;
    }
    // A fatal assertion cannot be used in a function that returns a value, so a missing sale is
    // recorded as a failure and an empty view is returned in place of reading an empty optional.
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
             // The blanks are trimmed and the rest matches anywhere in the number: "R-001" and
             // "xr-009" contain "r-00", but "R1-000001" does not, as a 1 stands between its R and
             // the dash.
             EXPECT_THAT(numbersFound(" r-00 "), ElementsAre("R-001@Back", "xr-009@Back voided"));
             EXPECT_THAT(numbersFound("'"), ElementsAre());
         }},
        {"the store row wins over the local one; newest first",
         [&] {
             EXPECT_THAT(
                 numbersFound(""),
                 ElementsAre("R1-000001@Back", "R-001@Back", "xr-009@Back voided", "Q-001@Back"));
             // The shift is known only to this till's record, so it must survive although the
             // store's row supplies the rest of the listing. A sale known only to the store has
             // none.
             EXPECT_EQ(view(localSaleId).shiftId, std::optional<std::string>(till::shiftId));
             EXPECT_EQ(view("s-other").shiftId, std::nullopt);
         }},
        {"a local void of a store sale", [&] { EXPECT_TRUE(view("s-voided").voided); }},
        {"names, server returns, payments and units",
         [&] {
             const auto sale = view("s-other");
             // Fatal, since the checks below index the lines. It leaves only this lambda, so the
             // cases that follow still run.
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
             // With 0 sold, taking 1 exceeds what is left. The exception is caught by hand because
             // its code is checked too, not just its type.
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
             // Being converted removes a quotation from the open list only; asked for by id it is
             // still found, with the local status and not the store's copy.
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
    // The line holds nothing but its number. Storing accepts it, so the failure has to show when
    // the sale is read.
    write([](SqliteConnection& c) {
        storeDocuments(c,
                       Json::array({storeSale("s-bad", "B-1", "2026-03-09T10:00:00Z",
                                              Json::array({Json{{"line_no", 1}}}))}),
                       Json::array());
    });
    // The four sales stored by the constructor are gone and the bad one is kept, so the throw
    // below comes from reading a row that exists and not from a sale that was never stored.
    ASSERT_EQ(number("SELECT count(*) FROM store_sales"), 1);
    EXPECT_THROW(awaitTask(documents.sale("s-bad")), core::TypeError); // no "variant_id"
}

// A file written before the pull refused such copies may still hold one: it alone is left out.
TEST_F(StoreDocumentsTest, AQuotationWithoutAReadableDayIsLeftOutOfTheList)
{
    // The values cover a day that is not in the calendar, plain text, a number, null, a month
    // without its leading zero, an empty text and a day followed by a time. Each must drop its own
    // row without failing the whole list.
    const std::vector<Json> days = {
        "2026-02-30", "not a date", 20260401, nullptr, "2026-4-01", "", "2026-04-01T00:00:00Z"};
    write([&](SqliteConnection& c) {
        // Written straight into the table, so that no check made while storing a pull can stand in
        // the way. One prepared statement serves all the rows and must be reset before it is bound
        // again.
        auto insert = c.prepare("INSERT INTO open_quotations VALUES (?, 'Q', 'x', 70, ?)");
        for (std::size_t i = 0; i < days.size(); ++i) {
            Json document = quotationDocument("", "");
            document["id"] = "q-bad" + std::to_string(i);
            document["valid_until"] = days[i];
            insert.bind(1, document["id"].get<std::string>()).bind(2, document.dump());
            insert.step();
            insert.reset();
        }
        // Here the key is absent altogether, which is a different path from a value that is null.
        c.exec("INSERT INTO open_quotations VALUES ('q-no-day', 'Q', 'x', 70, '{\"id\": \"n\"}')");
    });
    std::vector<std::string> ids;
    for (const auto& q : awaitTask(documents.openQuotations()))
        ids.push_back(q.id());
    EXPECT_THAT(ids, ElementsAre("q-local", "q-store"));
}

// The sales history's search: through the number index when it finds few sales, by the walk
// newest first otherwise; either way the list is the one plain SQL gives.

std::string sequenced(const char* prefix, int value)
{
    // Zero padding to six digits makes text order agree with numeric order, which the descending
    // number tie-break depends on: 777 with "R1-" gives "R1-000777".
    char number[32];
    std::snprintf(number, sizeof number, "%s%06d", prefix, value);
    return number;
}

// Every match of both sources read whole: a sale known both ways whose store number matches
// is the store's; newest first, the store's first in a tie, then number and id descending.
std::vector<std::string> plainHistory(SqliteConnection& c, const std::string& search,
                                      const std::string& ownRegister)
{
    // The inner NOT IN repeats the search, so a local sale gives way only to a store copy that
    // matches too. "NUM" finds both numbers of "l-renumbered" and lists the store's; "LOCALNUM"
    // misses the store's number, so the local row stays. The source column, 0 for the store and 1
    // for this till, puts the store first within a second.
    auto statement = c.prepare(
        "SELECT id, number, register, voided OR id IN (SELECT sale_id FROM sale_voids) FROM ("
        " SELECT id, number, register_name AS register, occurred_at, voided, 0 AS source"
        "  FROM store_sales WHERE number LIKE ?1"
        " UNION ALL"
        " SELECT id, number, ?2, occurred_at, 0, 1 FROM sales WHERE number LIKE ?1"
        "  AND id NOT IN (SELECT id FROM store_sales WHERE number LIKE ?1)"
        ") ORDER BY occurred_at DESC, source, number DESC, id DESC LIMIT 100");
    // The search is trimmed as the read under test must trim it, or "  r1-000778 " would match
    // nothing here. Its '%' and '_' are left unescaped and so act as wildcards. The register is
    // bound because local rows are given the till's own name.
    statement.bind(1, "%" + app::trimmed(search) + "%").bind(2, ownRegister);
    std::vector<std::string> rows;
    while (statement.step())
        rows.push_back(statement.text(0) + "|" + statement.text(1) + "|" + statement.text(2) +
                       (statement.int64(3) != 0 ? "|voided" : ""));
    return rows;
}

// Uses the same row format as plainHistory, so the two lists can be compared directly, order
// included.
std::vector<std::string> listed(const std::vector<app::SaleSummary>& sales)
{
    std::vector<std::string> rows;
    for (const auto& sale : sales)
        rows.push_back(sale.id + "|" + sale.number + "|" + sale.registerName +
                       (sale.voided ? "|voided" : ""));
    return rows;
}

// Read as Unix seconds this is 2026-03-08 20:00 UTC; the other seeded times are mostly offsets
// from it.
constexpr std::int64_t firstSecond = 1'773'000'000;

// 1,500 sales of this till and 1,200 pulled ones, interleaved in time with pairs sharing a
// second, and the odd numbers the cases look for.
void seedHistory(SqliteConnection& c)
{
    auto local = c.prepare(
        "INSERT INTO sales (id, number, shift_id, staff_id, occurred_at, device_time, subtotal, "
        "discount_total, tax_total, total, change_given) VALUES (?, ?, ?, 'u-cashier', ?, ?, "
        "100, 0, 0, 100, 0)");
    const auto addLocal = [&](const std::string& id, const std::string& number, std::int64_t at) {
        local.bind(1, id).bind(2, number).bind(3, till::shiftId).bind(4, at).bind(5, at);
        local.step();
        local.reset();
    };
    auto pulled = c.prepare("INSERT INTO store_sales (id, number, register_name, occurred_at, "
                            "total, voided, document) VALUES (?, ?, 'Back', ?, 250, ?, '{}')");
    const auto addPulled = [&](const std::string& id, const std::string& number, std::int64_t at,
                               bool voided) {
        pulled.bind(1, id).bind(2, number).bind(3, at).bind(4, voided ? 1 : 0);
        pulled.step();
        pulled.reset();
    };
    // The integer division pairs neighbours: 2 and 3 both land on second 2, 4 and 5 on second 4.
    // Pulled sales get the same value plus 1, so local ones hold the even seconds and pulled ones
    // the odd.
    for (int i = 1; i <= 1500; ++i)
        addLocal("l" + std::to_string(i), sequenced("R1-", i), firstSecond + i / 2 * 2);
    for (int i = 1; i <= 1200; ++i)
        addPulled("p" + std::to_string(i), sequenced("B1-", i), firstSecond + i / 2 * 2 + 1,
                  i % 37 == 0);
    // The loops above reach at most second 1500, so these sales are newer than the numbered ones
    // and their order does not depend on them.
    const std::int64_t late = firstSecond + 10'000;
    addPulled("s-cafe-upper", "CAFÉ-12", late, false);
    addPulled("s-cafe-lower", "café-13", late, false);
    addLocal("l-cafe", "Café-14", late + 1);
    addPulled("s-mixed", "xr-009", late + 2, false);
    addPulled("s-percent", "PCT-50%_OFF", late + 3, false);
    addPulled("s-wild", "PCT-50XYOFF", late + 3, false);
    addLocal("l-control", "CTL-\x01-7", late + 4);
    addPulled("s-ends", "TAB-END", late + 5, false);
    // Known both ways: under one number, and under the store's own number.
    addLocal("l-both", "R9-BOTH", late + 6);
    addPulled("l-both", "R9-BOTH", late + 6, false);
    addLocal("l-renumbered", "R9-LOCALNUM", late + 7);
    addPulled("l-renumbered", "S9-STORENUM", late + 7, false);
    // One pulled and one local sale in the same second: the store's comes first even though
    // "VOID-2" is the higher number, which shows that the source is compared before the number.
    addPulled("s-void", "VOID-1", late + 8, true);
    addLocal("l-void", "VOID-2", late + 8);
    addPulled("s-quotes", "QT-'7\"X", late + 9, false);
    addLocal("l-quotes", "QT-\"8'", late + 9);
    c.exec("INSERT INTO sale_voids VALUES ('v-void', 'l-void', 'u-manager', 'x', 1), "
           "('v-local', 'l700', 'u-manager', 'x', 1)");
    // Old matches behind every other sale: 300 in one second, numbered against their order of
    // insertion, one a little newer, and times the index's keys cannot hold.
    const std::int64_t old = firstSecond - 50'000;
    // The numbers run down from OLD-000999 to OLD-000700 as the rows go in, so listing by
    // insertion order, either way round, cannot pass for the right answer by accident on both ends
    // of the page.
    for (int i = 1; i <= 300; ++i)
        addLocal("l-old" + std::to_string(i), sequenced("OLD-", 1000 - i), old);
    addLocal("l-old-newest", "OLD-NEWEST", old + 1);
    addLocal("l-old-negative", "OLD-NEGATIVE", -5);
    addPulled("s-old-zero", "OLD-ZERO", 0, false);
    addPulled("s-old-far", "OLD-FAR", 5'000'000'000, false);
    // This till's sales pulled back from the store: the store's copies are listed.
    for (int i = 1; i <= 1100; ++i) {
        // Both copies share id, number and time, so each pair must collapse into one listed sale.
        // A page filled before the pairs are merged would come out short.
        const std::string id = "l-mine" + std::to_string(i);
        addLocal(id, sequenced("MINE-", i), old + 2 + i);
        addPulled(id, sequenced("MINE-", i), old + 2 + i, false);
    }
}

struct SearchCase {
    const char* what;
    // A std::string and not a char pointer, because one case carries a NUL with more text after
    // it.
    std::string search;
    // Guards against a case that passes only because both lists are empty.
    bool findsSome;
};

// "50%_OFF" must find "PCT-50XYOFF" as well as the number spelt that way. In the NUL case the
// pattern stops after "%END", so it finds numbers that end in END, such as "TAB-END". "CAFÉ" finds
// only "CAFÉ-12", since LIKE ignores case for ASCII letters alone.
const std::vector<SearchCase> searchCases = {
    {"empty", "", true},
    {"one character", "1", true},
    {"two characters", "R1", true},
    {"a common prefix, more matches than the index hands over", "R1-", true},
    {"a prefix the index hands over whole", "R1-000", true},
    {"a rare exact number", "R1-000777", true},
    {"trimmed, other case", "  r1-000778 ", true},
    {"trimmed of no-break and ideographic spaces", "\u00a0r1-000778\u3000", true},
    {"a text in no number", "NO-SUCH", false},
    {"mixed case", "XR-00", true},
    {"'%' and '_' are wildcards", "50%_OFF", true},
    {"only wildcards", "%_", true},
    {"a wildcard between short runs", "B_-0001", true},
    {"a control character", "\x01-7", true},
    {"a NUL ends the pattern", std::string("END\0-X", 6), true},
    {"non-ASCII, folded by the index but not by LIKE", "CAFÉ", true},
    {"non-ASCII, lower case", "afé", true},
    {"not UTF-8", "R1-\xff", false},
    {"a quote", "\"R1", false},
    {"quotes inside a number", "'7\"", true},
    {"quotes that end a number", "\"8'", true},
    {"a sale known both ways", "R9-BOTH", true},
    {"the local number of a sale the store numbered otherwise", "LOCALNUM", true},
    {"both numbers of a sale known both ways", "NUM", true},
    {"voided by the store and here", "VOID-", true},
    {"longer than any number", std::string(1200, 'Z'), false},
    {"a page of old matches in one second, and times the index cannot order", "OLD-", true},
    {"more of this till's sales pulled back than the index hands over", "MINE-", true},
};

class SalesSearchTest : public SeededTillTest {
protected:
    SalesSearchTest()
    {
        write([](SqliteConnection& c) { seedHistory(c); });
    }

    // Whether each case finds some sale holds for the seeded history only.
    void expectPlainResults(bool seeded)
    {
        for (const auto& c : searchCases) {
            SCOPED_TRACE(c.what);
            const auto expected = read([&](SqliteConnection& connection) {
                return plainHistory(connection, c.search, "Front");
            });
            EXPECT_EQ(listed(awaitTask(documents.recentSales(c.search))), expected);
            // After a new pull some searches rightly find nothing: "XR-00", for one, matched only
            // a pulled sale that has been replaced.
            if (seeded) {
                EXPECT_EQ(!expected.empty(), c.findsSome);
            }
        }
    }

    std::vector<std::string> found(const char* search)
    {
        return listed(awaitTask(documents.recentSales(search)));
    }

    app::StoreDocuments documents{db()};
};

TEST_F(SalesSearchTest, ListsWhatPlainSqlListsForEverySearch)
{
    expectPlainResults(true);
    EXPECT_THAT(found("R9-BOTH"), ElementsAre("l-both|R9-BOTH|Back"));
    EXPECT_THAT(found("VOID-"),
                ElementsAre("s-void|VOID-1|Back|voided", "l-void|VOID-2|Front|voided"));
}

// The triggers keep the index in step: a number changed, a sale removed, the pulled sales
// replaced by the next pull.
TEST_F(SalesSearchTest, FollowsChangesToBothSources)
{
    write([](SqliteConnection& c) {
        c.exec("UPDATE sales SET number = 'R1-RENAMED' WHERE id = 'l777'");
        c.exec("DELETE FROM sales WHERE id = 'l778'");
        // This change is followed by a pull that removes the row, so neither its first number nor
        // the changed one may be left in the index.
        c.exec("UPDATE store_sales SET number = 'B1-CHANGED' WHERE id = 'p5'");
        storeDocuments(c,
                       Json::array({Json{{"id", "p-new"},
                                         {"number", "NEW-STORE-1"},
                                         {"register", {{"name", "Front"}}},
                                         {"occurred_at", "2026-03-10T12:00:00Z"},
                                         {"total", 10},
                                         {"voided", false},
                                         {"lines", Json::array()}},
                                    Json{{"id", "l-both"},
                                         {"number", "R9-BOTH"},
                                         {"register", {{"name", "Front"}}},
                                         {"occurred_at", "2026-03-10T12:00:00Z"},
                                         {"total", 10},
                                         {"voided", false},
                                         {"lines", Json::array()}}}),
                       Json::array());
    });
    EXPECT_THAT(found("R1-000777"), ElementsAre());
    EXPECT_THAT(found("RENAMED"), ElementsAre("l777|R1-RENAMED|Front"));
    EXPECT_THAT(found("R1-000778"), ElementsAre());
    EXPECT_THAT(found("B1-000001"), ElementsAre());
    EXPECT_THAT(found("CHANGED"), ElementsAre());
    EXPECT_THAT(found("new-store"), ElementsAre("p-new|NEW-STORE-1|Front"));
    EXPECT_THAT(found("S9-STORENUM"), ElementsAre());
    // The store's copy of this sale is gone after the pull, so it is listed as the till's own
    // again, under its local number and register.
    EXPECT_THAT(found("LOCALNUM"), ElementsAre("l-renumbered|R9-LOCALNUM|Front"));
    expectPlainResults(false);
}

// A number the index no longer holds is not found by a search it answers, and still is by the
// walk: proof that the comparisons above went through both.
TEST_F(SalesSearchTest, ARareNumberIsLookedUpInTheIndex)
{
    write([](SqliteConnection& c) {
        // Only index entries go; the sales stay. The key holds 2^32 minus the time above 31 bits
        // of rowid, so newer sales have smaller keys and an ascending read is newest first. For
        // "l5", at second 1773000004, the upper part is 2521967292. A time of 0 would give 2^63,
        // one more than a signed 64-bit key can hold.
        c.exec("DELETE FROM sales_search WHERE rowid IN (SELECT ((4294967296 - occurred_at) << "
               "31) | rowid FROM sales WHERE id IN ('l5', 'l-old-newest'))");
    });
    EXPECT_THAT(found("R1-000005"), ElementsAre());
    EXPECT_THAT(found("R1-00000"), Not(Contains("l5|R1-000005|Front")));
    // Many matches, all older than the rest: still read through the index, newest first.
    EXPECT_THAT(found("OLD-"), Not(Contains("l-old-newest|OLD-NEWEST|Front")));
    // OLD-FAR leads, then the 300 sales of one second by number descending, so OLD-000999 is on
    // the page of 100 although it was inserted first.
    EXPECT_THAT(found("OLD-"), Contains("l-old1|OLD-000999|Front"));
    // Wildcards between single characters: the walk.
    EXPECT_THAT(found("0_0_05"), Contains("l5|R1-000005|Front"));
}

// A file without the index gains it filled from the sales it already holds; a file whose index
// was keyed oldest first has it keyed anew.
TEST(SalesSearchUpgrade, APreviousFileSearchesItsSalesAfterTheUpgrade)
{
    for (const int version : {5, 9}) {
        SCOPED_TRACE(version);
        DatabaseFolder folder;
        {
            // The inner scope ends the raw connection before the folder opens the same file.
            auto raw = openRaw(folder.file());
            raw.exec("BEGIN");
            auto statements = schemaVersion1();
            for (auto& statement : schemaVersion4Additions())
                statements.push_back(statement);
            for (auto& statement : schemaVersion5Additions())
                statements.push_back(statement);
            // These statements run before the history is seeded, so in a version 9 file the index
            // is already there as the sales go in, while a version 5 file has sales and no index.
            if (version == 9) {
                for (auto& statement : schemaVersion7SalesSearch())
                    statements.push_back(statement);
                for (auto& statement : app::dropCatalogSearchStatements())
                    statements.push_back(statement);
                for (auto& statement : app::catalogSearchStatements())
                    statements.push_back(statement);
            }
            for (const auto& statement : statements)
                raw.exec(statement);
            seedHistory(raw);
            raw.exec("PRAGMA user_version = " + std::to_string(version));
            raw.exec("COMMIT");
        }
        auto db = folder.open();
        app::StoreDocuments documents(*db);
        for (const auto& c : searchCases) {
            SCOPED_TRACE(c.what);
            const auto expected = awaitTask(db->run([&](SqliteConnection& connection) {
                // No register name was ever stored in this file, so local sales are listed with an
                // empty one.
                return plainHistory(connection, c.search, "");
            }));
            EXPECT_EQ(listed(awaitTask(documents.recentSales(c.search))), expected);
            EXPECT_EQ(!expected.empty(), c.findsSome);
        }
        // Asks the index itself, because the lists above could also be right through the walk. The
        // inner double quotes make the number one phrase, so its dash is not taken as query
        // syntax. Exactly 1 means it was filled in and not entered twice.
        EXPECT_EQ(awaitTask(db->run([](SqliteConnection& c) {
                      return c.firstInt64("SELECT count(*) FROM sales_search WHERE sales_search "
                                          "MATCH '\"R1-000777\"'");
                  })),
                  1);
        awaitTask(db->close());
    }
}

} // namespace
} // namespace pos::test
