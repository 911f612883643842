// Reading a stored quotation document into the record the till shows.
#include "pos_app/pos/quotation_record.h"

#include "pos_core/json_member.h"
#include "pos_core/json_number.h"
#include "pos_core/quantity_scale.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {
namespace {

// No quantity that fits 64 bits at three decimals is written longer; a longer text is not read
// at all, so a hostile one costs nothing.
constexpr std::size_t longestQuantityText = 40;

// Money is stored in whole minor units: a fraction, a text or a figure past 64 bits is none.
std::optional<std::int64_t> minorUnitsMember(const Json& object, std::string_view key)
{
    const Json* found = core::findMember(object, key);
    return found && found->is_number_integer() ? core::truncatedInt(*found) : std::nullopt;
}

std::optional<std::string> shownText(const Json& object, std::string_view key)
{
    auto text = core::textMember(object, key);
    return text && !text->empty() ? text : std::nullopt;
}

// Within what the till computes with: three decimals of a 64-bit figure.
bool fitsQuantityScale(const core::Decimal& quantity)
{
    try {
        quantity.truncate(core::kQuantityScale).multiply(core::Decimal::fromInt(1000), 0).toInt();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<core::Decimal> quantityOf(const Json& value)
{
    std::string text;
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number())
        text = value.dump();
    if (text.size() > longestQuantityText)
        return std::nullopt;
    const auto quantity = core::Decimal::tryParse(text);
    return quantity && fitsQuantityScale(*quantity) ? quantity : std::nullopt;
}

QuotedLine lineOf(const Json& line)
{
    QuotedLine read;
    for (const char* key : {"product_name", "variant_name", "pack_name"})
        if (auto name = shownText(line, key))
            read.names.push_back(std::move(*name));
    read.quantity = quantityOf(core::member(line, "quantity"));
    read.unitPrice = minorUnitsMember(line, "unit_price");
    read.lineTotal = minorUnitsMember(line, "line_total");
    return read;
}

} // namespace

QuotationRecord readQuotationRecord(const Json& document)
{
    QuotationRecord read;
    read.number = core::textMember(document, "number").value_or("");
    read.customerName = shownText(document, "customer_name");
    read.customerPhone = shownText(document, "customer_phone");
    if (const auto day = core::textMember(document, "valid_until"))
        read.validUntil = core::CalendarDate::tryParse(*day);
    if (const Json& lines = core::member(document, "lines"); lines.is_array())
        for (const Json& line : lines)
            if (line.is_object())
                read.lines.push_back(lineOf(line));
    read.subtotal = minorUnitsMember(document, "subtotal");
    read.discountTotal = minorUnitsMember(document, "discount_total");
    read.taxTotal = minorUnitsMember(document, "tax_total");
    read.total = minorUnitsMember(document, "total");
    return read;
}

} // namespace pos::app
