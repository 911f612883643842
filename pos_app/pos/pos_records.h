// The only writer of the till's business records: each write one transaction with its outbox
// record.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/data/sql_value.h"
#include "pos_app/pos/activation_context.h"
#include "pos_app/pos/clock_change.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/cart.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "pos_core/payments.h"
#include "pos_core/pricing.h"
#include "pos_core/shifts.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class AppDatabase;
class PharmacyGuard;
class SqliteConnection;
struct TillStatus;

struct CompleteSaleRequest {
    std::optional<std::string> approverId{}; // kept only when the priced cart needs approval
    core::Cart cart{};
    core::Decimal maxDiscountPercent{}; // the seller's own limit
    std::vector<core::Payment> payments{};
    Shift shift;
    std::string staffId{};
    std::optional<std::int64_t> tendered{}; // cash handed over
};

struct CreateQuotationRequest {
    std::optional<std::string> approverId{}; // kept only when the priced cart needs approval
    core::Cart cart{};
    std::optional<std::string> customerName{};
    std::optional<std::string> customerPhone{};
    core::Decimal maxDiscountPercent{}; // the seller's own limit
    std::string staffId{};
};

struct ConvertQuotationRequest {
    std::vector<core::Payment> payments{};
    std::string quotationId{};
    Shift shift;
    std::string staffId{};
    std::optional<std::int64_t> tendered{}; // cash handed over
};

struct HoldCartRequest {
    core::Cart cart{};
    std::optional<std::string> label{};
    Shift shift;
    std::string staffId{};
    std::string staffName{};
};

struct CompletedSale {
    std::string saleId;
    core::SettledPayments settled;
};

// One returned line of a sale.
struct ReturnRequest {
    std::int64_t lineNo = 0;  // 1-based, as the sale numbers its lines
    core::Decimal quantity{}; // sale units
    bool restock = true;      // else written off
};

struct CompleteReturnRequest {
    std::optional<std::string> approverId{}; // kept only when the refund needs approval
    std::vector<ReturnRequest> lines{};
    std::string reason{};
    std::string refundMethod{};
    std::string saleId{};
    Shift shift;
    std::string staffId{};
};

struct CompletedReturn {
    std::string returnId;
    std::string number;
    std::int64_t total = 0;
    std::string method;
};

struct ClosedShift {
    std::string number; // the Z number
    core::ZReport report;
};

// Every write settles, in this order, its checks that need no database, the staff member's
// permissions, the register activation, the trusted time and its new ids; then one transaction
// makes the reads that must be current, takes the document number, writes the rows and stock
// and, last, exactly one outbox record. A failure anywhere leaves nothing of the write, its
// number included. Nothing is locked between the checks and the transaction.
//
// Keeps no state of its own: every write reads what it needs when it runs. All calls on the
// database's owning thread.
class PosRecords {
public:
    PosRecords(AppDatabase& database, TrustedClock& clock, PharmacyGuard& guard)
        : m_database(database), m_clock(clock), m_guard(guard)
    {
    }
    PosRecords(const PosRecords&) = delete;
    PosRecords& operator=(const PosRecords&) = delete;

    // Prices the cart, checks the approval and settles the payments, then records the sale.
    QCoro::Task<CompletedSale> completeSale(CompleteSaleRequest request);

    // Records a numbered, priced offer valid for the store's validity days from the trusted UTC
    // day. Needs "quotations.manage".
    QCoro::Task<QuotationView> createQuotation(CreateQuotationRequest request);
    // Withdraws an open quotation of any register, expired or not. Needs "quotations.manage".
    QCoro::Task<> cancelQuotation(std::string quotationId, std::string staffId);

    // Sells an open, unexpired quotation at its quoted figures, without pricing it again.
    QCoro::Task<CompletedSale> convertQuotation(ConvertQuotationRequest request);

    // Parks the cart, unpriced, for this or another register to take later. A lot-tracked
    // medicine needs its batch first ("lot_required").
    QCoro::Task<> holdCart(HoldCartRequest request);
    // Records that a held sale was resumed or discarded. Taking one already taken still records
    // it: the server settles which register had it.
    QCoro::Task<> takeHeld(HeldSale held, bool resume, std::string staffId);

    // Takes back part of a sale of any register of the store and refunds it by one method.
    QCoro::Task<CompletedReturn> completeReturn(CompleteReturnRequest request);
    // The refund above which a return needs the approval of someone holding "returns.approve",
    // in minor units, a fraction dropped; 0 when the store has not set one.
    QCoro::Task<std::int64_t> refundApprovalThreshold();
    // Cancels a sale of this till's open shift; staffId holds "sales.void".
    QCoro::Task<> voidSale(std::string reason, std::string saleId, std::string staffId);

    // Opens a shift; refused with "shift_open" while the activation already has one.
    QCoro::Task<Shift> startShift(std::int64_t openingCash, std::string staffId);
    // The open shift of this till's activation, or none.
    QCoro::Task<std::optional<Shift>> openShift();
    std::optional<Shift> openShift(SqliteConnection& connection) const;
    // The figures of the shift's records as they stand.
    QCoro::Task<core::ShiftSummary> summary(Shift shift);
    core::ShiftSummary summary(SqliteConnection& connection, const Shift& shift) const;
    // Closes the shift if still open, with its figures as they stand at the close.
    QCoro::Task<ClosedShift> closeShift(Shift shift, std::vector<core::Denomination> denominations,
                                        std::optional<std::string> note, std::string staffId);
    // Cash into or out of the shift's drawer, by its owner or a member with "shifts.manage".
    // Taking out more than the drawer should hold needs an approver holding "shifts.manage",
    // recorded with the movement; an amount the shift's figures cannot hold is refused.
    QCoro::Task<> moveCash(std::int64_t amount, std::string reason, Shift shift,
                           std::string staffId, core::CashMovementType type,
                           std::optional<std::string> approverId = std::nullopt);

    // The staff member's permission texts; none for an unknown member or a stored null.
    QCoro::Task<std::set<std::string>> permissionsOf(std::string staffId);
    std::set<std::string> permissionsOf(SqliteConnection& connection,
                                        const std::string& staffId) const;

    // Stores a clock change found since the last check as the clock-suspect mark and, while the
    // till holds a register and has trusted time, as a "clock.changed" record; in a transaction
    // of its own, so the record stays whatever the write that noticed it does next.
    QCoro::Task<std::optional<ClockChange>> checkClock();

private:
    // What trusted time is asked for: opening a shift also refuses a suspect clock, closing one
    // is allowed over the offline limit.
    enum class Need { sell, openShift, close };

    // Where the clock's checkpoint is stored when it found no change: in a transaction of its
    // own before the write's, or in the write's transaction. A change is always stored alone
    // first, so its record comes before the write's and stays when the write then fails.
    enum class Checkpointing { alone, inWrite };

    // What a write settles before its transaction; every row and its outbox record carry it.
    struct WriteFrame {
        ActivationContext activation;
        DateTime at;         // trusted time
        DateTime deviceTime; // the device's clock, read with the trusted time
        std::string id;      // the id of the record the write creates
        // For Checkpointing::inWrite: the checkpoint the write's transaction stores.
        std::optional<ClockCheckpoint> checkpoint{};
    };

    // A sale of the cart, or of a converted quotation's figures.
    struct SaleRecord {
        std::optional<std::string> approverId{};
        std::optional<core::Discount> cartDiscount{};
        std::vector<core::CartItem> items{}; // paired with priced's lines by position
        core::PricedCart priced{};
        core::SettledPayments settled{};
        Shift shift;
        std::string staffId{};
        // Runs first in the sale's transaction, with its trusted time.
        std::function<void(SqliteConnection&, DateTime)> inTransaction{};
        std::optional<std::string> quotationId{};
    };

    // The activation, the trusted time and the new record's id (a new one unless given), read
    // in one job with the clock's checkpoint and the till's status. Runs the clock check, then
    // refuses a blocked till, one over its offline limit (not for a close) and, when opening a
    // shift, a suspect clock.
    QCoro::Task<WriteFrame> frame(Need need, Checkpointing checkpointing = Checkpointing::alone,
                                  std::string id = {});
    // Stores a clock change as the clock-suspect mark and, while the till holds a register and
    // has trusted time, as a "clock.changed" record.
    TrustedClock::ChangeWriter changeRecorder();
    // The checkpoint's trusted time, unless the till's status refuses the write.
    static DateTime trustedTime(Need need, const TillStatus& status,
                                const ClockCheckpoint& checkpoint);
    // Refuses with "role_not_allowed" a member who is unknown or lacks the permission.
    QCoro::Task<> requirePermission(std::string staffId, std::string_view permission);
    QCoro::Task<CompletedSale> recordSale(SaleRecord sale);
    class SaleRecordInMaking;
    // On the worker, first in the transaction of a write that reads and writes in one job: its
    // frame from the register and the till's status read now and the clock's checkpoint
    // reckoned ahead; none when an anchor has committed since that checkpoint was reckoned.
    static std::optional<WriteFrame> frameAhead(SqliteConnection& connection, Need need,
                                                ClockCheckpoint checkpoint, DateTime deviceTime,
                                                std::string id);
    // The sale's rows, stock changes, batch record and, last, its outbox record.
    void writeSale(Transaction& transaction, SaleRecord& sale, const WriteFrame& frame,
                   SaleRecordInMaking& record) const;

    // Stores the document under `status` (and as its "status"), replacing a row of the same id
    // but keeping that row's creation time; `createdAt` is used for a new row.
    void keepQuotation(SqliteConnection& connection, const Json& document, std::string_view status,
                       DateTime createdAt) const;

    // In the transaction: the shift is still open and belongs to the write's activation, else
    // "shift_closed" (field "shift_id").
    void requireOpenShift(SqliteConnection& connection, const std::string& shiftId,
                          const ActivationContext& activation) const;
    // In a cash movement's transaction: the approver to record with it, or none.
    std::optional<std::string> cashApprover(SqliteConnection& connection, const Shift& shift,
                                            std::int64_t amount, core::CashMovementType type,
                                            const std::optional<std::string>& approverId) const;
    // One outbox record of a write.
    struct OutboxEntry {
        std::string_view type;
        std::string_view payload; // its JSON text
        std::optional<std::string> staffId{};
        std::optional<std::string> approverId{};
        std::string recordId{}; // a new one unless given
    };
    // The write's outbox record, last in its transaction.
    template <class Event>
    void enqueue(SqliteConnection& connection, const WriteFrame& frame, const Event& event,
                 const std::string& staffId,
                 const std::optional<std::string>& approverId = std::nullopt) const
    {
        const std::string payload = event.payload().dump();
        insertOutboxRecord(connection,
                           {.type = event.type(),
                            .payload = payload,
                            .staffId = staffId,
                            .approverId = approverId},
                           frame.activation, frame.at);
    }
    void insertOutboxRecord(SqliteConnection& connection, const OutboxEntry& entry,
                            const ActivationContext& activation, DateTime occurredAt) const;

    AppDatabase& m_database;
    TrustedClock& m_clock;
    PharmacyGuard& m_guard;
};

} // namespace pos::app
