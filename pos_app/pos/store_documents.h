// The read side of the till's sales and quotations: its own records merged with the store's
// pulled documents.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/pos/quotation_record.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "pos_core/line_lot.h"
#include "pos_core/payments.h"
#include "pos_core/returns.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppDatabase;
class SqliteConnection;

// One row of the recent-sales list.
struct SaleSummary {
    std::string id;
    std::string number;
    std::string registerName;
    DateTime occurredAt{};
    std::int64_t total = 0;
    bool voided = false; // by the store's document or by a void made here

    bool operator==(const SaleSummary&) const = default;
};

// One sold line with what was already returned of it.
struct ReturnableLine {
    std::int64_t lineNo = 0;
    std::string variantId;
    std::string name;
    core::Decimal quantity{};     // sale units, scale 3
    core::Decimal baseQuantity{}; // base units, scale 3
    std::int64_t lineTotal = 0;
    std::int64_t taxAmount = 0;
    core::Decimal returnedBaseQuantity{}; // scale 3
    std::int64_t refunded = 0;
    std::int64_t refundedTax = 0;
    bool allowsDecimal = true;
    std::optional<core::LineLot> lot{};

    // A fresh return state of the line, for one return request.
    core::LineReturns returns() const;
    // The quantity still returnable, in sale units.
    core::Decimal left() const { return returns().left(); }
};

struct StoreSaleView {
    std::string saleId;
    std::string number;
    std::string registerName;
    DateTime occurredAt{};
    std::int64_t total = 0;
    bool voided = false;
    std::vector<ReturnableLine> lines;
    std::vector<core::Payment> payments;
    std::optional<std::string> shiftId; // only for a sale this till recorded

    bool hasReturns() const;
};

// One quotation document as stored, with the status the till gives it and what it shows of the
// document, read once.
struct QuotationView {
    QuotationView() = default;
    QuotationView(Json document, std::string status);

    Json document;
    std::string status; // "open", "cancelled" or "converted"
    QuotationRecord shown;

    // The required keys throw core::TypeError when missing or of another type.
    std::string id() const;
    std::int64_t total() const;
    std::vector<Json> lines() const;
    std::optional<std::string> approvedBy() const;
};

// Reads only. Each read runs on the connection it is given, so the records writer can read a
// sale inside its own transaction and a live query can re-run it; the awaitable forms run it
// as a job of its own. A document or decimal text of the wrong form fails the read with the
// error of that value; nothing is skipped or repaired.
class StoreDocuments {
public:
    static constexpr std::size_t recentLimit = 100;

    explicit StoreDocuments(AppDatabase& database) : m_database(database) {}

    // The newest sales of both sources whose number contains the search (trimmed, any letter
    // case); a sale known both ways is listed once, as the store's document.
    std::vector<SaleSummary> recentSales(SqliteConnection& connection,
                                         const std::string& search) const;
    std::optional<StoreSaleView> sale(SqliteConnection& connection,
                                      const std::string& saleId) const;
    // The till's own open quotations and the store's that the till does not hold itself,
    // earliest valid-until day first.
    std::vector<QuotationView> openQuotations(SqliteConnection& connection) const;
    std::optional<QuotationView> quotation(SqliteConnection& connection,
                                           const std::string& quotationId) const;

    QCoro::Task<std::vector<SaleSummary>> recentSales(std::string search) const;
    QCoro::Task<std::optional<StoreSaleView>> sale(std::string saleId) const;
    QCoro::Task<std::vector<QuotationView>> openQuotations() const;
    QCoro::Task<std::optional<QuotationView>> quotation(std::string quotationId) const;

private:
    // Whether each variant's unit allows fractions (true without a unit); variants missing
    // from the catalogue are absent.
    std::map<std::string, bool> allowsDecimal(SqliteConnection& connection,
                                              const std::vector<std::string>& variantIds) const;
    std::string registerName(SqliteConnection& connection) const;

    AppDatabase& m_database;
};

} // namespace pos::app
