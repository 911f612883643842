// The records writer's returns and voids.
#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_core/json.h"
#include "pos_core/json_number.h"
#include "pos_app/pos/numbering.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/stock_changes.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/pos/text_trim.h"
#include "pos_core/rule_violation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace pos::app {

namespace {

namespace code = core::rule_code;

// The refund above which a return needs approval, in minor units; 0 when not set.
std::int64_t refundThreshold(const std::optional<Json>& settings)
{
    // Missing settings, an absent key and a value that does not read as an integer all come out as
    // 0. With 0, completeReturn asks approval for any refund above zero unless the seller may
    // approve.
    if (!settings || !settings->is_object())
        return 0;
    const auto found = settings->find("refund_approval_threshold");
    if (found == settings->end())
        return 0;
    return core::truncatedInt(*found).value_or(0);
}

// Compares the value with itself cut to no decimals: 3 against 3 gives true, 2.5 against 2 gives
// false.
bool isWhole(const core::Decimal& value)
{
    return value.compareTo(value.truncate(0)) == 0;
}

// One request with the line it returns and its share.
struct ReturnedShare {
    // References, not copies: they point into the request's lines and the sale read in the
    // transaction, so both vectors must outlive the shares and stay unchanged meanwhile.
    const ReturnRequest& request;
    const ReturnableLine& line;
    core::ReturnShare share;
};

} // namespace

QCoro::Task<std::int64_t> PosRecords::refundApprovalThreshold()
{
    co_return refundThreshold(
        co_await DeviceValueAccess::jsonValue(m_database, std::string(DeviceKeys::posSettings)));
}

// Works out every share and the refund total before its first write, because the need for approval
// depends on the whole total. The rows, stock changes and event are then built from those same
// shares.
QCoro::Task<CompletedReturn> PosRecords::completeReturn(CompleteReturnRequest request)
{
    if (request.lines.empty())
        throw core::RuleViolation(code::invalidReturn, "lines");
    std::set<std::int64_t> lineNos;
    for (const ReturnRequest& line : request.lines)
        lineNos.insert(line.lineNo);
    if (lineNos.size() < request.lines.size())
        throw core::RuleViolation(code::invalidReturn, "lines");
    const std::string reason = trimmed(request.reason);
    if (reason.empty())
        throw core::RuleViolation(code::reasonRequired, "reason");
    if (!core::isPaymentMethod(request.refundMethod))
        throw core::RuleViolation(code::paymentMethodNotAllowed, "refunds");

    // Runs the clock check, which stores a clock change in its own transaction, so that record
    // stays even if the return is refused below. The this-> is needed because the local variable
    // hides the method of the same name.
    const WriteFrame frame = co_await this->frame(Need::sell);
    const auto permissions = co_await permissionsOf(request.staffId);
    if (!permissions.contains(std::string(permission::returnsProcess)))
        throw core::RuleViolation(code::roleNotAllowed);
    const std::int64_t threshold = co_await refundApprovalThreshold();
    const bool canApprove = permissions.contains(std::string(permission::returnsApprove));

    // The lambda refers to this coroutine's locals, which stay alive because the coroutine waits
    // here for the result.
    co_return co_await m_database.transaction([&](SqliteConnection& connection) {
        requireOpenShift(connection, request.shift.id(), frame.activation);
        // Read inside the transaction, so a void committed after the till showed the sale is still
        // noticed here.
        const auto view = StoreDocuments(m_database).sale(connection, request.saleId);
        if (!view)
            throw core::RuleViolation(code::invalidReturn, "sale_id");
        if (view->voided)
            throw core::RuleViolation(code::saleVoided, "sale_id");

        std::vector<ReturnedShare> shares;
        std::int64_t total = 0;
        std::int64_t taxTotal = 0;
        for (const ReturnRequest& returned : request.lines) {
            const auto line = std::find_if(
                view->lines.begin(), view->lines.end(),
                [&](const ReturnableLine& sold) { return sold.lineNo == returned.lineNo; });
            // An unknown line number and a quantity of zero or less get the same refusal. This
            // must come before the iterator is dereferenced.
            if (line == view->lines.end() || returned.quantity.compareTo(core::Decimal::zero) <= 0)
                throw core::RuleViolation(code::invalidReturn, "lines");
            const core::ReturnShare share = line->returns().take(returned.quantity);
            // The base quantity is tested, not the requested one: half a pack passes when its
            // share is 5 base units and is refused when it is 2.5.
            if (!line->allowsDecimal && !isWhole(share.baseQuantity))
                throw core::RuleViolation(code::quantityNotWhole, "lines");
            total += share.amount;
            taxTotal += share.taxAmount;
            shares.push_back(ReturnedShare{returned, *line, share});
        }

        // Strictly above the threshold: at 5000 a refund of 5000 needs no approval and one of 5001
        // does, unless the seller may approve returns.
        const bool needsApproval = total > threshold && !canApprove;
        if (needsApproval && !request.approverId)
            throw core::RuleViolation(code::approvalRequired);
        // An approver is recorded only when the refund needed one, and must be allowed to give it.
        const std::optional<std::string> approverId =
            needsApproval ? request.approverId : std::nullopt;
        if (approverId &&
            !permissionsOf(connection, *approverId)
                 .contains(std::string(permission::returnsApprove)))
            throw core::RuleViolation(code::roleNotAllowed);

        std::string number = takeNumber(connection, frame.activation.id, number_series::refund);
        insert(connection, m_database.returns(),
               ReturnsCompanion::insert(frame.id, number, view->saleId, view->number,
                                        request.shift.id(), request.staffId, reason, frame.at,
                                        total, taxTotal, approverId));
        std::vector<ReturnedLine> returnedLines;
        StockChanges restocked;
        for (const ReturnedShare& returned : shares) {
            const char* disposition = returned.request.restock ? "restock" : "write_off";
            // Cut to three decimals once, so the stored row and the outbox event carry the same
            // quantity.
            const core::Decimal quantity = returned.request.quantity.truncate(3);
            insert(connection, m_database.returnLines(),
                   ReturnLinesCompanion{
                       .returnId = frame.id,
                       .lineNo = returned.line.lineNo,
                       .name = returned.line.name,
                       .variantId = returned.line.variantId,
                       .quantity = quantity.toString(),
                       .baseQuantity = returned.share.baseQuantity.toString(),
                       .disposition = disposition,
                       .amount = returned.share.amount,
                       .taxAmount = returned.share.taxAmount,
                   });
            // Written-off goods are refunded and recorded like the rest but add nothing to stock.
            if (returned.request.restock)
                restocked.add(returned.line.variantId, returned.share.baseQuantity);
            returnedLines.push_back(ReturnedLine{returned.line.lineNo, quantity, disposition,
                                                 returned.share.amount, returned.share.taxAmount});
        }
        restocked.apply(connection);
        // One method takes the whole refund, so there is a single row, at position 0, holding the
        // sum of the line amounts.
        insert(connection, m_database.returnRefunds(),
               ReturnRefundsCompanion::insert(frame.id, 0, request.refundMethod, total));
        enqueue(connection, frame,
                ReturnCompletedEvent{frame.id, view->saleId, request.shift.id(), number, reason,
                                     std::move(returnedLines), request.refundMethod, total,
                                     taxTotal},
                request.staffId, approverId);
        return CompletedReturn{frame.id, std::move(number), total, request.refundMethod};
    });
}

// The sale's own rows are neither changed nor deleted here: a void row with its own id points at
// the sale, and the stock is put back.
QCoro::Task<> PosRecords::voidSale(std::string reason, std::string saleId, std::string staffId)
{
    co_await requirePermission(staffId, permission::salesVoid);
    const std::string cleanReason = trimmed(reason);
    if (cleanReason.empty())
        throw core::RuleViolation(code::reasonRequired, "reason");
    const WriteFrame frame = co_await this->frame(Need::sell);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        const auto& sales = m_database.sales();
        const auto sale = select(connection, sales).where(sales.id() == saleId).getSingleOrNull();
        const auto open = openShift(connection);
        // One refusal covers an unknown sale, a till with no open shift and a sale of another
        // shift.
        if (!sale || !open || sale->shiftId() != open->id())
            throw core::RuleViolation(code::shiftClosed, "sale_id");
        const auto view = StoreDocuments(m_database).sale(connection, saleId);
        if (view->voided)
            throw core::RuleViolation(code::alreadyVoided, "sale_id");
        // The void puts back each line's full base quantity, so goods already returned would count
        // twice: 10 sold with 4 restocked would end as 14 put back.
        if (view->hasReturns())
            throw core::RuleViolation(code::hasReturns, "sale_id");
        insert(connection, m_database.saleVoids(),
               SaleVoidsCompanion::insert(frame.id, saleId, staffId, cleanReason, frame.at));
        StockChanges restocked;
        for (const ReturnableLine& line : view->lines)
            restocked.add(line.variantId, line.baseQuantity);
        restocked.apply(connection);
        enqueue(connection, frame, SaleVoidedEvent{frame.id, saleId, cleanReason}, staffId);
    });
}

} // namespace pos::app
