// A stored quotation read into what the till shows: each value that does not read is none, and
// no document, however hostile, throws.
#include "pos_app/pos/quotation_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pos::test {
namespace {

using app::QuotationRecord;
using app::readQuotationRecord;

// Tests the reader of stored quotations by damaging a known good document. Each call of
// quotation() builds a fresh document, so a test may change its copy freely. The first test pins
// the good values with literals; the others replace a field, a line quantity, the line list or the
// whole document and state what must be lost. Two of them take expected values from the reader
// itself, so they rest on that first test.
Json quotation()
{
    return Json{{"number", "Q-7"},
                {"customer_name", "Ada"},
                {"customer_phone", "+1 555"},
                {"valid_until", "2026-04-09"},
                {"lines",
                 {{{"product_name", "Soap"},
                   {"variant_name", ""},
                   {"pack_name", "Box"},
                   {"quantity", "1.5000"},
                   {"unit_price", 250},
                   {"line_total", 375}}}},
                {"subtotal", 375},
                {"discount_total", 0},
                {"tax_total", 25},
                {"total", 400}};
}

TEST(QuotationRecord, AStoredQuotationReadsEveryValueItShows)
{
    const QuotationRecord read = readQuotationRecord(quotation());
    EXPECT_EQ(read.number, "Q-7");
    EXPECT_EQ(read.customerName, "Ada");
    EXPECT_EQ(read.customerPhone, "+1 555");
    EXPECT_EQ(read.validUntil, core::CalendarDate::parse("2026-04-09"));
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].names, (std::vector<std::string>{"Soap", "Box"})) << "empty is absent";
    ASSERT_TRUE(read.lines[0].quantity);
    // Compared by value, so the trailing zeros of 1.5000 in the document do not matter against
    // 1.5.
    EXPECT_EQ(read.lines[0].quantity->compareTo(core::Decimal::parse("1.5")), 0);
    EXPECT_EQ(read.lines[0].unitPrice, 250);
    EXPECT_EQ(read.lines[0].lineTotal, 375);
    EXPECT_EQ(read.subtotal, 375);
    EXPECT_EQ(read.discountTotal, 0);
    EXPECT_EQ(read.taxTotal, 25);
    EXPECT_EQ(read.total, 400);
}

TEST(QuotationRecord, AValueThatDoesNotReadIsNoneAndTheRestStillReads)
{
    const std::string mebibyte(1 << 20, '7');
    // 18446744073709551615 is 2^64 - 1: the JSON parser holds it as an unsigned integer, and a
    // plain conversion to signed 64 bits would give -1. February 2026 has 28 days, so the 30th has
    // the right form but names no day.
    const struct {
        const char* what;
        const char* key;
        Json value;
    } cases[] = {
        {"a total past 64 bits", "total", Json::parse("18446744073709551615")},
        {"a total of a fraction of a minor unit", "total", 12.5},
        {"a total as text", "total", "400"},
        {"a null total", "total", nullptr},
        {"a day that is no day", "valid_until", "2026-02-30"},
        {"a day of another type", "valid_until", 20260409},
        {"a name of another type", "customer_name", Json::array({"Ada"})},
        {"an empty phone", "customer_phone", ""},
        {"a number that is an object", "number", Json::object()},
        {"lines as a text", "lines", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = quotation();
        document[c.key] = c.value;
        QuotationRecord read = readQuotationRecord(document);
        QuotationRecord expected = readQuotationRecord(quotation());
        // Number and lines are not optional, so none is an empty text or an empty list there. A
        // new key among the cases needs its own branch: the last one takes any other key to mean
        // lines.
        if (std::string(c.key) == "total")
            expected.total.reset();
        else if (std::string(c.key) == "valid_until")
            expected.validUntil.reset();
        else if (std::string(c.key) == "customer_name")
            expected.customerName.reset();
        else if (std::string(c.key) == "customer_phone")
            expected.customerPhone.reset();
        else if (std::string(c.key) == "number")
            expected.number.clear();
        else
            expected.lines.clear();
        EXPECT_EQ(read, expected);
    }
}

TEST(QuotationRecord, ALineQuantityThatDoesNotReadIsNone)
{
    // 9223372036854776 fits in 64 bits by itself, but counted in thousandths it is
    // 9223372036854776000, just past the signed limit of 9223372036854775807.
    const struct {
        const char* what;
        Json quantity;
    } cases[] = {
        {"1 MiB of digits", std::string(1 << 20, '9')},
        {"past 64 bits at three decimals", "9223372036854776"},
        {"a float no decimal text holds", 1e30},
        {"a word", "two"},
        {"null", nullptr},
        {"a list", Json::array({1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = quotation();
        document["lines"][0]["quantity"] = c.quantity;
        const QuotationRecord read = readQuotationRecord(document);
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_FALSE(read.lines[0].quantity);
        EXPECT_EQ(read.lines[0].lineTotal, 375) << "the rest of the line still reads";
    }
    // A quantity may also be a JSON number, not only text.
    Json number = quotation();
    number["lines"][0]["quantity"] = 2;
    ASSERT_TRUE(readQuotationRecord(number).lines[0].quantity);
    EXPECT_EQ(readQuotationRecord(number).lines[0].quantity->compareTo(core::Decimal::fromInt(2)),
              0);
}

TEST(QuotationRecord, ADocumentOfAnotherShapeReadsAsNothingAndLinesThatAreNoObjectsAreLeftOut)
{
    // The array holds a good quotation, yet it must not be unwrapped: only an object at the top
    // counts as a document.
    for (const Json& document : {Json(), Json("a text"), Json::array({quotation()}), Json(7)})
        EXPECT_EQ(readQuotationRecord(document), QuotationRecord{}) << document.dump();
    Json mixed = quotation();
    // The good line is copied into the new array before the assignment replaces the old list.
    mixed["lines"] = Json::array({"a text", nullptr, mixed["lines"][0], 7});
    EXPECT_EQ(readQuotationRecord(mixed).lines, readQuotationRecord(quotation()).lines);
}

} // namespace
} // namespace pos::test
