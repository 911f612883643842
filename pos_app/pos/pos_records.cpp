// The records writer's shared frame, its clock check and the sale.
#include "pos_app/pos/pos_records.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/numbering.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pharmacy_text.h"
#include "pos_app/pos/till_status.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_app/pos/ulid.h"
#include "pos_core/errors.h"
#include "pos_core/rule_violation.h"

#include <nlohmann/json.hpp>

namespace pos::app {

namespace {

using Json = nlohmann::ordered_json;
namespace code = core::rule_code;

constexpr const char* neverSynced = "This device has never synced, so it has no trusted time.";

std::optional<std::string> discountTypeOf(const std::optional<core::Discount>& discount)
{
    if (!discount)
        return std::nullopt;
    return std::string(core::discountTypeName(discount->type));
}

// The value at the scale the cart holds, as entered.
std::optional<std::string> discountValueOf(const std::optional<core::Discount>& discount)
{
    if (!discount)
        return std::nullopt;
    return discount->value.toString();
}

std::vector<PharmacyLine> pharmacyLines(const std::vector<core::CartItem>& items)
{
    std::vector<PharmacyLine> lines;
    lines.reserve(items.size());
    for (const core::CartItem& item : items)
        lines.push_back(PharmacyLine{
            item.baseQuantity(),
            item.lot() ? std::optional(item.lot()->lotId) : std::nullopt,
            item.variantId(),
        });
    return lines;
}

// The register the clock's record goes under; none when the till holds none.
std::optional<ActivationContext> heldActivation(SqliteConnection& connection)
{
    try {
        return ActivationContext::of(connection);
    } catch (const core::StateError&) {
        return std::nullopt;
    }
}

// The permissions column is the server's list encoded again; a null (or anything but a list)
// grants nothing, and entries that are not text name no permission.
std::set<std::string> permissionSet(const std::string& stored)
{
    std::set<std::string> permissions;
    const Json list = Json::parse(stored);
    if (!list.is_array())
        return permissions;
    for (const Json& entry : list) {
        if (entry.is_string())
            permissions.insert(entry.get<std::string>());
    }
    return permissions;
}

} // namespace

QCoro::Task<std::set<std::string>> PosRecords::permissionsOf(std::string staffId)
{
    co_return co_await m_database.run([this, &staffId](SqliteConnection& connection) {
        const auto& staff = m_database.staffMembers();
        const auto member =
            select(connection, staff).where(staff.id() == staffId).getSingleOrNull();
        return member ? permissionSet(member->permissions()) : std::set<std::string>();
    });
}

QCoro::Task<> PosRecords::requirePermission(std::string staffId, std::string_view permission)
{
    const auto permissions = co_await permissionsOf(std::move(staffId));
    if (!permissions.contains(std::string(permission)))
        throw core::RuleViolation(code::roleNotAllowed);
}

QCoro::Task<std::optional<ClockChange>> PosRecords::checkClock()
{
    const auto change = co_await m_clock.checkpoint();
    if (!change)
        co_return std::nullopt;
    const auto detectedAt = co_await m_clock.now();
    co_await m_database.transaction([&](SqliteConnection& connection) {
        DeviceValueAccess::setValue(connection, DeviceKeys::clockSuspect, change->kind);
        const auto activation = heldActivation(connection);
        if (!activation || !detectedAt)
            return;
        const ClockChangedEvent event{*change, *detectedAt};
        insertOutboxRecord(connection, event.type(), event.payload(), *activation, *detectedAt,
                           std::nullopt, std::nullopt);
    });
    co_return change;
}

QCoro::Task<DateTime> PosRecords::trustedNow(Need need)
{
    co_await checkClock();
    const TillStatus status = co_await TillStatus::of(m_database, m_clock);
    if (status.blockedCode)
        throw core::RuleViolation(code::tillBlocked);
    if (need != Need::close && status.overLimit())
        throw core::RuleViolation(code::offlineLimitReached);
    if (need == Need::openShift && status.clockSuspect)
        throw core::RuleViolation(code::clockSuspect);
    const auto now = co_await m_clock.now();
    if (!now)
        throw core::StateError(neverSynced);
    co_return *now;
}

QCoro::Task<PosRecords::WriteFrame> PosRecords::frame(Need need)
{
    ActivationContext activation = co_await ActivationContext::of(m_database);
    const DateTime at = co_await trustedNow(need);
    co_return WriteFrame{std::move(activation), at, m_clock.deviceNow(), newUlid()};
}

void PosRecords::requireOpenShift(SqliteConnection& connection, const std::string& shiftId,
                                  const ActivationContext& activation) const
{
    const auto& shifts = m_database.shifts();
    const auto shift = select(connection, shifts).where(shifts.id() == shiftId).getSingleOrNull();
    if (!shift || shift->closedAt() || shift->activationId() != activation.id)
        throw core::RuleViolation(code::shiftClosed, "shift_id");
}

void PosRecords::addStock(SqliteConnection& connection, const std::string& variantId,
                          const core::Decimal& delta) const
{
    const auto& stock = m_database.stockLevels();
    const auto level =
        select(connection, stock).where(stock.variantId() == variantId).getSingleOrNull();
    if (!level)
        return;
    const core::Decimal quantity = core::Decimal::parse(level->quantity()).add(delta, 3);
    update(connection, stock)
        .where(stock.variantId() == variantId)
        .write(StockLevelsCompanion{.quantity = quantity.toString()});
}

void PosRecords::insertOutboxRecord(SqliteConnection& connection, std::string_view type,
                                    const Json& payload, const ActivationContext& activation,
                                    DateTime occurredAt, const std::optional<std::string>& staffId,
                                    const std::optional<std::string>& approverId) const
{
    insert(connection, m_database.outbox(),
           OutboxCompanion::insert(newUlid(), std::string(type), activation.id, activation.epoch,
                                   occurredAt, m_clock.deviceNow(), payload.dump(), staffId,
                                   approverId));
}

QCoro::Task<CompletedSale> PosRecords::completeSale(CompleteSaleRequest request)
{
    // Refused before anything is read, so an empty cart uses up no receipt number.
    if (request.cart.items.empty())
        throw core::RuleViolation(code::validationFailed, "lines");
    core::PricedCart priced = request.cart.price(request.maxDiscountPercent);
    if (priced.needsApproval && !request.approverId)
        throw core::RuleViolation(code::approvalRequired);
    core::SettledPayments settled =
        core::settlePayments(request.payments, request.tendered, priced.total);
    // The approver recorded is one the discounts needed; one passed for a cart within the
    // seller's limit is dropped unchecked.
    std::optional<std::string> approverId =
        priced.needsApproval ? std::move(request.approverId) : std::nullopt;
    if (approverId)
        co_await requirePermission(*approverId, permission::discountsOverride);
    // Named, then moved: GCC 12 frees an aggregate temporary handed to a coroutine inside a
    // co_await twice.
    SaleRecord sale{
        .approverId = std::move(approverId),
        .cartDiscount = request.cart.cartDiscount,
        .items = std::move(request.cart.items),
        .priced = std::move(priced),
        .settled = std::move(settled),
        .shift = std::move(request.shift),
        .staffId = std::move(request.staffId),
    };
    co_return co_await recordSale(std::move(sale));
}

QCoro::Task<CompletedSale> PosRecords::recordSale(SaleRecord sale)
{
    const WriteFrame frame = co_await this->frame(Need::sell);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        requireOpenShift(connection, sale.shift.id(), frame.activation);
        if (sale.inTransaction)
            sale.inTransaction(connection, frame.at);
        m_guard.assertCart(connection, pharmacyLines(sale.items), frame.at);
        const std::string number =
            takeNumber(connection, frame.activation.id, number_series::receipt);

        const core::PricedCart& priced = sale.priced;
        insert(connection, m_database.sales(),
               SalesCompanion::insert(frame.id, number, sale.shift.id(), sale.staffId, frame.at,
                                      frame.deviceTime, priced.subtotal, priced.discountTotal,
                                      priced.taxTotal, priced.total, sale.settled.changeGiven,
                                      sale.approverId, discountTypeOf(sale.cartDiscount),
                                      discountValueOf(sale.cartDiscount),
                                      cashTendered(sale.settled), sale.quotationId));

        Json lots = Json::array();
        LotUse used;
        for (std::size_t i = 0; i < sale.items.size(); ++i) {
            const core::CartItem& item = sale.items[i];
            const core::PricedLine& line = priced.lines.at(i);
            const auto lineNo = static_cast<std::int64_t>(i + 1);
            insert(connection, m_database.saleLines(),
                   SaleLinesCompanion{
                       .saleId = frame.id,
                       .lineNo = lineNo,
                       .variantId = item.variantId(),
                       .packSizeId = item.packSizeId(),
                       .name = item.productName(),
                       .quantity = item.quantity().truncate(3).toString(),
                       .baseQuantity = line.baseQuantity.toString(),
                       .unitPrice = item.unitPrice(),
                       .lineDiscountType = discountTypeOf(item.lineDiscount()),
                       .lineDiscountValue = discountValueOf(item.lineDiscount()),
                       .taxId = item.taxId(),
                       .taxRate = item.taxRate().truncate(3).toString(),
                       .taxInclusive = item.taxInclusive(),
                       .lineGross = line.lineGross,
                       .lineDiscountAmount = line.lineDiscountAmount,
                       .cartDiscountAmount = line.cartDiscountAmount,
                       .taxAmount = line.taxAmount,
                       .lineTotal = line.lineTotal,
                   });
            addStock(connection, item.variantId(),
                     core::Decimal::zero.subtractAtScale3(line.baseQuantity));
            if (const auto& lot = item.lot()) {
                Json entry = {{"line_no", lineNo}};
                entry.update(lot->toJson());
                lots.push_back(std::move(entry));
                auto [total, added] =
                    used.try_emplace(pharmacy_text::lowerCase(lot->lotId), core::Decimal::zero);
                total->second = total->second.add(line.baseQuantity, 3);
            }
        }
        if (!lots.empty()) {
            DeviceValueAccess::setJson(connection, DeviceKeys::rvSaleLots(frame.id),
                                       Json{{"lines", std::move(lots)}});
            m_guard.consume(connection, used);
        }

        for (std::size_t i = 0; i < sale.settled.rows.size(); ++i) {
            const core::PaymentRow& row = sale.settled.rows[i];
            insert(connection, m_database.salePayments(),
                   SalePaymentsCompanion{
                       .saleId = frame.id,
                       .position = static_cast<std::int64_t>(i),
                       .method = row.method,
                       .amount = row.amount,
                       .tendered = row.tendered,
                   });
        }

        enqueue(connection, frame,
                SaleCompletedEvent{
                    .saleId = frame.id,
                    .shiftId = sale.shift.id(),
                    .number = number,
                    .cart = {sale.items, priced, sale.cartDiscount},
                    .settled = sale.settled,
                    .quotationId = sale.quotationId,
                },
                sale.staffId, sale.approverId);
    });
    co_return CompletedSale{frame.id, std::move(sale.settled)};
}

} // namespace pos::app
