// A stored quotation document read once into what the till shows of it: a value that does not
// read is none, never a guess.
#pragma once

#include "pos_core/calendar_date.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct QuotedLine {
    // The present, non-empty ones of product, variant and pack name, in that order.
    std::vector<std::string> names;
    std::optional<core::Decimal> quantity; // stored as decimal text or as a JSON number
    std::optional<std::int64_t> unitPrice; // minor units
    std::optional<std::int64_t> lineTotal;

    bool operator==(const QuotedLine&) const = default;
};

struct QuotationRecord {
    std::string number; // empty when it does not read
    // None when absent, empty or no text.
    std::optional<std::string> customerName;
    std::optional<std::string> customerPhone;
    std::optional<core::CalendarDate> validUntil;
    std::vector<QuotedLine> lines; // the members of "lines" that are objects, in order
    std::optional<std::int64_t> subtotal;
    std::optional<std::int64_t> discountTotal;
    std::optional<std::int64_t> taxTotal;
    std::optional<std::int64_t> total;

    bool operator==(const QuotationRecord&) const = default;
};

// Never throws: a document that is no object reads as a record of nothing.
QuotationRecord readQuotationRecord(const Json& document);

} // namespace pos::app
