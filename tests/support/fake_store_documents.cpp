// The store's sale and quotation documents over what the tills sent.
#include "tests/support/fake_store_documents.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <algorithm>

namespace pos::test {
namespace {

using core::Decimal;

// Turns the records tills send into the sale and quotation rows that are pulled back later.
// takeSale builds a row once per sale id and closes the quotation it came from; takeVoid and
// takeReturn then update that row, so they have no effect before the sale is taken. Returns are
// summed per line in base units, using the quantities stored with the sale. The reading helpers
// give zero for a missing field or one of the wrong type, so an incomplete record still yields a
// row.
std::int64_t integerAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// Accepts text only: a JSON number, a missing key and unreadable text all give zero.
Decimal decimalAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return Decimal::zero;
    return Decimal::tryParse(found->get<std::string>()).value_or(Decimal::zero);
}

Json linesOf(const Json& payload, const FakeStoreDocuments::LineDocument& lineDocument)
{
    Json lines = Json::array();
    // The size is read before the push, so numbering starts at 1. takeReturn relies on this:
    // line_no minus one must be the index into the stored lines.
    for (const Json& line : payload.value("lines", Json::array()))
        lines.push_back(lineDocument(lines.size() + 1, line));
    return lines;
}

// Scales by the line's own ratio. If 2 were sold as 24.000 base units, returning 1 gives 1 × 24 /
// 2 = 12.000.
Decimal baseUnitsOf(const Json& line, const Decimal& quantity)
{
    const Decimal sold = decimalAt(line, "quantity");
    // Without a sold quantity there is no ratio, and dividing would fail, so the quantity is taken
    // as base units already.
    if (sold.compareTo(Decimal::zero) == 0)
        return quantity;
    // Multiplying before dividing keeps precision: with 3 sold as 10.000 base units, returning 3
    // gives 30 / 3 = 10.000, where dividing first would lose the last fraction.
    return quantity.multiply(decimalAt(line, "base_quantity"), 6).divide(sold, 3);
}

} // namespace

// Quantity text that does not read as a decimal counts as zero.
std::string baseUnitsOfLine(const Json& line, const std::string& quantity)
{
    return baseUnitsOf(line, Decimal::tryParse(quantity).value_or(Decimal::zero))
        .truncate(3)
        .toString();
}

FakeStoreDocuments::FakeStoreDocuments(LineDocument lineDocument)
    : m_lineDocument(std::move(lineDocument))
{
}

Json* FakeStoreDocuments::saleRow(const std::string& id)
{
    return rowById(sales, id);
}

// Gives null for an unknown sale. The pointer leads into `sales`, so it must not be kept across a
// takeSale, which may move the rows.
const Json* FakeStoreDocuments::sale(const std::string& id) const
{
    const auto found = std::find_if(sales.begin(), sales.end(),
                                    [&](const Json& row) { return row.value("id", "") == id; });
    return found == sales.end() ? nullptr : &*found;
}

void FakeStoreDocuments::takeSale(const Json& record, const Json& register_, const Json& user)
{
    const Json payload = record.value("payload", Json::object());
    const std::string id = payload.value("sale_id", "");
    // A record sent again is dropped here, which keeps the voids and returns already noted on the
    // row.
    if (id.empty() || saleRow(id))
        return;
    sales.push_back({{"id", id},
                     {"number", payload.value("number", Json())},
                     {"register", register_},
                     {"user", user},
                     {"occurred_at", record.value("occurred_at", Json())},
                     {"subtotal", payload.value("subtotal", Json(0))},
                     {"discount_total", payload.value("discount_total", Json(0))},
                     {"tax_total", payload.value("tax_total", Json(0))},
                     {"total", integerAt(payload, "total")},
                     {"voided", false},
                     {"lines", linesOf(payload, m_lineDocument)},
                     {"payments", payload.value("payments", Json::array())},
                     {"returned", Json::array()}});
    // Reached only for a newly taken sale; a sale without a quotation has no string here and
    // closes nothing.
    if (const Json quotation = payload.value("quotation_id", Json()); quotation.is_string())
        closeQuotation(quotation.get<std::string>());
}

// The row stays in the list, only marked, so tills that pull it learn of the void. An unknown sale
// is ignored.
void FakeStoreDocuments::takeVoid(const std::string& saleId)
{
    if (Json* row = saleRow(saleId))
        (*row)["voided"] = true;
}

void FakeStoreDocuments::takeReturn(const Json& payload)
{
    Json* row = saleRow(payload.value("sale_id", ""));
    if (!row)
        return;
    const Json& lines = (*row)["lines"];
    Json& returned = (*row)["returned"];
    for (const Json& given : payload.value("lines", Json::array())) {
        const std::int64_t lineNo = integerAt(given, "line_no");
        // A missing line_no reads as 0 and is skipped here too, so the index below stays within
        // the lines.
        if (lineNo < 1 || lineNo > static_cast<std::int64_t>(lines.size()))
            continue;
        auto entry = std::find_if(returned.begin(), returned.end(),
                                  [&](const Json& e) { return integerAt(e, "line_no") == lineNo; });
        // The first return of a line opens its entry at zero, and later ones add to it, so a line
        // has one entry however often it is returned.
        if (entry == returned.end()) {
            returned.push_back({{"line_no", lineNo},
                                {"returned_base_quantity", "0.000"},
                                {"refunded", 0},
                                {"refunded_tax", 0}});
            // The push may have moved the entries, so the iterator is taken afresh.
            entry = std::prev(returned.end());
        }
        // For a line of 2 sold as 24.000 base units, two returns of 1 bring the total to 12.000
        // and then 24.000.
        const Decimal base =
            baseUnitsOf(lines[static_cast<std::size_t>(lineNo - 1)], decimalAt(given, "quantity"));
        (*entry)["returned_base_quantity"] =
            decimalAt(*entry, "returned_base_quantity").add(base, 3).truncate(3).toString();
        (*entry)["refunded"] = integerAt(*entry, "refunded") + integerAt(given, "amount");
        (*entry)["refunded_tax"] =
            integerAt(*entry, "refunded_tax") + integerAt(given, "tax_amount");
    }
}

void FakeStoreDocuments::takeQuotation(const Json& record, const Json& user)
{
    const Json payload = record.value("payload", Json::object());
    const std::string id = payload.value("quotation_id", "");
    if (id.empty() || rowById(quotations, id))
        return;
    // The approver and the time come from the record around the payload; the remaining details
    // come from the payload itself.
    quotations.push_back({{"id", id},
                          {"number", payload.value("number", Json())},
                          {"user", user},
                          {"customer_name", payload.value("customer_name", Json())},
                          {"customer_phone", payload.value("customer_phone", Json())},
                          {"valid_until", payload.value("valid_until", Json())},
                          {"status", "open"},
                          {"approved_by", record.value("approver_id", Json())},
                          {"created_at", record.value("occurred_at", Json())},
                          {"subtotal", payload.value("subtotal", Json(0))},
                          {"discount_total", payload.value("discount_total", Json(0))},
                          {"tax_total", payload.value("tax_total", Json(0))},
                          {"total", integerAt(payload, "total")},
                          {"lines", linesOf(payload, m_lineDocument)}});
}

// Removes the row rather than marking it, since the list holds open quotations only. An unknown id
// changes nothing.
void FakeStoreDocuments::closeQuotation(const std::string& id)
{
    quotations.erase(std::remove_if(quotations.begin(), quotations.end(),
                                    [&](const Json& row) { return row.value("id", "") == id; }),
                     quotations.end());
}

} // namespace pos::test
