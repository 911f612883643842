// The records writer's shifts: opening, the open shift, its figures, the close and cash moves.
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/numbering.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/text_trim.h"
#include "pos_core/rule_violation.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace pos::app {

namespace code = core::rule_code;

// Looks the shift up by activation, not by staff member, so a shift still open under another
// activation id is not found. An empty closedAt is all that marks a shift open, and closeShift
// fills it. Taking the caller's connection lets startShift make this check inside its own
// transaction.
std::optional<Shift> PosRecords::openShift(SqliteConnection& connection) const
{
    const ActivationContext activation = ActivationContext::of(connection);
    const auto& shifts = m_database.shifts();
    return select(connection, shifts)
        .where(shifts.activationId() == activation.id && isNull(shifts.closedAt()))
        .getSingleOrNull();
}

QCoro::Task<std::optional<Shift>> PosRecords::openShift()
{
    co_return co_await m_database.run(
        [this](SqliteConnection& connection) { return openShift(connection); });
}

// Works the figures out afresh from the stored rows on each call. Payments and voids are fetched
// by sale id and refunds by return id, then grouped in maps and paired with their parent rows at
// the end. It reads on the caller's connection, so closeShift and moveCash get figures that belong
// to their own transaction.
core::ShiftSummary PosRecords::summary(SqliteConnection& connection, const Shift& shift) const
{
    const auto& sales = m_database.sales();
    // Voided sales are read too; they are flagged further down, not filtered out here.
    const auto saleRows = select(connection, sales).where(sales.shiftId() == shift.id()).get();
    std::vector<std::string> saleIds;
    for (const Sale& sale : saleRows)
        saleIds.push_back(sale.id());

    const auto& payments = m_database.salePayments();
    std::map<std::string, std::vector<core::PaymentRow>> paymentsBySale;
    for (const SalePayment& row :
         select(connection, payments).where(isIn(payments.saleId(), saleIds)).get())
        paymentsBySale[row.saleId()].push_back(
            core::PaymentRow{row.method(), row.amount(), row.tendered()});

    const auto& voids = m_database.saleVoids();
    std::set<std::string> voided;
    for (const SaleVoid& row : select(connection, voids).where(isIn(voids.saleId(), saleIds)).get())
        voided.insert(row.saleId());

    const auto& returns = m_database.returns();
    // Returns are picked by their own shift, not through the sales above, so one booked on this
    // shift counts here whichever shift its sale belongs to.
    const auto returnRows =
        select(connection, returns).where(returns.shiftId() == shift.id()).get();
    std::vector<std::string> returnIds;
    for (const SaleReturn& row : returnRows)
        returnIds.push_back(row.id());
    const auto& refunds = m_database.returnRefunds();
    std::map<std::string, std::vector<core::Refund>> refundsByReturn;
    for (const ReturnRefund& row :
         select(connection, refunds).where(isIn(refunds.returnId(), returnIds)).get())
        refundsByReturn[row.returnId()].push_back(core::Refund{row.method(), row.amount()});

    const auto& cash = m_database.cashMovements();
    std::vector<core::CashMovement> movements;
    for (const CashMovementRow& row :
         select(connection, cash).where(cash.shiftId() == shift.id()).get())
        movements.push_back(
            core::CashMovement{core::cashMovementTypeFromName(row.type()), row.amount()});

    std::vector<core::ShiftSale> shiftSales;
    // The map's operator[] yields an empty list for a sale without payment rows, so such a sale
    // still reaches the summary. The returns below get their refunds in the same way.
    for (const Sale& sale : saleRows)
        shiftSales.push_back(core::ShiftSale{
            sale.subtotal(), sale.discountTotal(), sale.taxTotal(), sale.total(),
            sale.changeGiven(), paymentsBySale[sale.id()], voided.contains(sale.id())});
    std::vector<core::ShiftReturn> shiftReturns;
    for (const SaleReturn& row : returnRows)
        shiftReturns.push_back(core::ShiftReturn{row.total(), refundsByReturn[row.id()]});
    return core::ShiftSummary::of(movements, shift.openingCash(), shiftReturns, shiftSales);
}

// The shift is taken by value, so it lives in the coroutine's frame and the lambda's reference to
// it holds until the job is done.
QCoro::Task<core::ShiftSummary> PosRecords::summary(Shift shift)
{
    co_return co_await m_database.run(
        [this, &shift](SqliteConnection& connection) { return summary(connection, shift); });
}

QCoro::Task<Shift> PosRecords::startShift(std::int64_t openingCash, std::string staffId)
{
    // The frame is awaited before the transaction begins. Its id becomes the shift's id, and the
    // row and the event both take their values from this one frame.
    const WriteFrame frame = co_await this->frame(Need::openShift);
    co_return co_await m_database.transaction([&](SqliteConnection& connection) {
        // Checked here, not only by the screens: a second open shift would make the till's
        // open shift ambiguous for good.
        if (openShift(connection))
            throw core::RuleViolation(code::shiftOpen);
        insert(connection, m_database.shifts(),
               ShiftsCompanion::insert(frame.id, frame.activation.id, frame.activation.epoch,
                                       staffId, openingCash, frame.at));
        // Queued on the transaction's connection, so the shift and its event are committed
        // together or not at all.
        enqueue(connection, frame, ShiftOpenedEvent{frame.id, openingCash}, staffId);
        const auto& shifts = m_database.shifts();
        return select(connection, shifts).where(shifts.id() == frame.id).getSingle();
    });
}

QCoro::Task<ClosedShift> PosRecords::closeShift(Shift shift,
                                                std::vector<core::Denomination> denominations,
                                                std::optional<std::string> note,
                                                std::string staffId)
{
    const WriteFrame frame = co_await this->frame(Need::close);
    co_return co_await m_database.transaction([&](SqliteConnection& connection) {
        // The caller's Shift is a copy read earlier, so whether it is still open has to be asked
        // again inside the transaction.
        requireOpenShift(connection, shift.id(), frame.activation);
        // The figures are taken in the close's own transaction, so no record written meanwhile
        // can be left out of the Z report.
        const core::ShiftSummary figures = summary(connection, shift);
        core::ZReport report = figures.close(denominations);
        // Taken only once the figures and the report exist, so a failure in working them out comes
        // before any number is drawn.
        std::string number = takeNumber(connection, frame.activation.id, number_series::zReport);
        const auto& shifts = m_database.shifts();
        // Writing closedAt is what ends the shift for openShift. The counted and expected cash are
        // stored side by side, the first from the report and the second from the figures.
        update(connection, shifts)
            .where(shifts.id() == shift.id())
            .write(ShiftsCompanion{
                .closedAt = frame.at,
                .zNumber = number,
                .countedCash = report.countedCash,
                .expectedCash = figures.expectedCash,
                .denominations = countedDenominations(denominations).dump(),
                .note = note,
            });
        enqueue(connection, frame,
                ShiftClosedEvent{shift.id(), number, denominations, note, report.summary}, staffId);
        return ClosedShift{std::move(number), std::move(report)};
    });
}

// The approver a movement needs, refused without one: cash out beyond what the drawer should
// hold is a slip of the keys or cash gone missing. None when the drawer covers it. An amount that
// would take the shift's figures beyond 64 bits is no amount at all.
std::optional<std::string>
PosRecords::cashApprover(SqliteConnection& connection, const Shift& shift, std::int64_t amount,
                         core::CashMovementType type,
                         const std::optional<std::string>& approverId) const
{
    // Example for cash out: with 5000 expected, 1000 already out and an amount of 6000, the total
    // is 7000 and the expected cash -1000. Neither overflows, so the amount is valid, but 6000
    // exceeds 5000 and an approver is needed.
    const core::ShiftSummary figures = summary(connection, shift);
    const bool out = type == core::CashMovementType::cashOut;
    std::int64_t total = 0;
    std::int64_t expected = 0;
    // The builtins return true when the result does not fit. Both sums are tested because either
    // can overflow alone; their results are not used further.
    if (__builtin_add_overflow(out ? figures.cashOut : figures.cashIn, amount, &total) ||
        (out ? __builtin_sub_overflow(figures.expectedCash, amount, &expected)
             : __builtin_add_overflow(figures.expectedCash, amount, &expected)))
        throw core::RuleViolation(code::amountInvalid, "amount");
    // Taking out exactly the expected cash needs no approver. An approver id passed for a covered
    // movement is dropped here, so it reaches neither the row nor the event.
    if (!out || amount <= figures.expectedCash)
        return std::nullopt;
    if (!approverId)
        throw core::RuleViolation(code::approvalRequired);
    // The approver's permissions are read on the transaction's connection, not taken from the
    // caller.
    if (!permissionsOf(connection, *approverId).contains(std::string(permission::shiftsManage)))
        throw core::RuleViolation(code::roleNotAllowed);
    return approverId;
}

QCoro::Task<> PosRecords::moveCash(std::int64_t amount, std::string reason, Shift shift,
                                   std::string staffId, core::CashMovementType type,
                                   std::optional<std::string> approverId)
{
    // The amount is always positive and the type carries the direction, so zero and negative
    // amounts are refused.
    if (amount < 1)
        throw core::RuleViolation(code::amountInvalid, "amount");
    // The trimmed reason is the one stored and sent, and a reason of nothing but blanks counts as
    // missing.
    std::string cleanReason = trimmed(reason);
    if (cleanReason.empty())
        throw core::RuleViolation(code::reasonRequired, "reason");
    // The member whose shift it is needs no extra permission; anyone else must hold shiftsManage.
    if (staffId != shift.staffId()) {
        const auto permissions = co_await permissionsOf(staffId);
        if (!permissions.contains(std::string(permission::shiftsManage)))
            throw core::RuleViolation(code::notShiftOwner);
    }
    const WriteFrame frame = co_await this->frame(Need::sell);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        requireOpenShift(connection, shift.id(), frame.activation);
        // Checked against the figures in the movement's own transaction, so two movements at
        // once cannot both pass on the same expected cash.
        const std::optional<std::string> approver =
            cashApprover(connection, shift, amount, type, approverId);
        CashMovementsCompanion row = CashMovementsCompanion::insert(
            frame.id, shift.id(), staffId, std::string(core::cashMovementTypeName(type)), amount,
            cleanReason, frame.at);
        // Stays empty when the drawer covers the movement. The event below carries the same
        // approver and the same id as the row.
        row.approverId = approver;
        insert(connection, m_database.cashMovements(), row);
        enqueue(connection, frame, CashMovedEvent{frame.id, shift.id(), type, amount, cleanReason},
                staffId, approver);
    });
}

} // namespace pos::app
