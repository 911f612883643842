// The pharmacy rules checked before a sale, a hold or a quotation, and the batch stock a sale
// consumes. The sell and quotation writes call it; with the switch off it passes everything.
#pragma once

#include "pos_app/platform/date_time.h"
#include "pos_app/pos/denylist.h"
#include "pos_app/pos/pharmacy_catalog.h"

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppDatabase;
class SqliteConnection;
class TrustedClock;

// A cart or sale line as the pharmacy rules see it.
struct PharmacyLine {
    core::Decimal baseQuantity; // in base units
    std::optional<std::string> lotId;
    std::string variantId;
};

// The batches a medicine may be sold from, first to expire first; no profile: no medicine.
struct LotChoice {
    std::optional<MedicineProfile> profile;
    std::vector<LotOption> lots;

    bool operator==(const LotChoice&) const = default;
};

// Base quantity sold per lower-case lot id.
using LotUse = std::map<std::string, core::Decimal>;

// The pharmacy rules of the till over the pulled medicine data. Every refusal is a
// core::RuleViolation with a pharmacy reason code; with the pharmacy switch off every check
// passes without reading anything else. Keeps no state of its own: every call reads the stored
// values, the catalogue and the denylist read again only after a write of them through the
// connection or a commit of another connection, and decoded again only when their texts changed.
//
// The checks that run inside a sale's transaction take the open connection and the trusted
// time, which the caller reads before the transaction (the clock lives on the owning thread).
class PharmacyGuard {
public:
    PharmacyGuard(AppDatabase& database, TrustedClock& clock) : m_database(database), m_clock(clock)
    {
    }

    QCoro::Task<bool> enabled();
    QCoro::Task<std::optional<PharmacyCatalog>> catalog();
    QCoro::Task<std::optional<Denylist>> denylist();

    // Every medicine of the cart may be sold now, every lot-tracked one from a valid batch with
    // enough left (lines of one batch together).
    QCoro::Task<> assertCart(std::vector<PharmacyLine> lines);
    void assertCart(SqliteConnection& connection, const std::vector<PharmacyLine>& lines,
                    std::optional<DateTime> trustedNow) const;
    // Every lot-tracked line has a batch (for holding a cart).
    QCoro::Task<> assertLotsChosen(std::vector<PharmacyLine> lines);
    void assertLotsChosen(SqliteConnection& connection,
                          const std::vector<PharmacyLine>& lines) const;
    // No lot-tracked medicine is on a quotation.
    QCoro::Task<> assertQuotable(std::vector<std::string> variantIds);
    void assertQuotable(SqliteConnection& connection,
                        const std::vector<std::string>& variantIds) const;

    // The batches the lot picker offers for a variant.
    QCoro::Task<LotChoice> choiceFor(std::string variantId);
    // The stored batch of a held line, whatever the switch, denylist or dates say.
    QCoro::Task<std::optional<LotOption>> storedLot(std::string variantId, std::string lotId);

    // Lowers the stored batches' "available" by what a sale used, never below "0.000"; runs
    // in the sale's transaction, whether or not the switch is on. Throws when a used batch's
    // stored quantity is no decimal number.
    void consume(SqliteConnection& connection, const LotUse& used) const;

private:
    AppDatabase& m_database;
    TrustedClock& m_clock;
};

} // namespace pos::app
