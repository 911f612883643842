// The records writer's shared frame, its clock check and the sale.
#include "pos_app/pos/pos_records.h"

#include "pos_app/data/bound_values.h"
#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_core/json.h"
#include "pos_core/json_number.h"
#include "pos_app/pos/numbering.h"
#include "pos_app/pos/object_text_with_blank.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/permission.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pharmacy_text.h"
#include "pos_app/pos/sale_rows.h"
#include "pos_app/pos/stock_changes.h"
#include "pos_app/pos/till_status.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_app/pos/ulid.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"
#include "pos_core/rule_violation.h"

#include <nlohmann/json.hpp>

#include <future>

namespace pos::app {

namespace {

namespace code = core::rule_code;

constexpr const char* neverSynced = "This device has never synced, so it has no trusted time.";

// Reduces the cart to what the pharmacy guard looks at. A line without a batch stays in the list
// with an empty batch id, so the guard still sees its variant and quantity.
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
    // Only the state error is turned into none; another failure, such as one from the database,
    // still reaches the caller.
    try {
        return ActivationContext::of(connection);
    } catch (const core::StateError&) {
        return std::nullopt;
    }
}

// What every write reads before its transaction, in one job: the register, the clock's stored
// values and the till's stored status.
struct WriteStanding {
    ActivationContext activation;
    ClockReading clock;
    TillStatus status;              // without its offline time, which the clock reckons
    std::exception_ptr statusFault; // a status that does not read fails the write after the
                                    // clock's check, which stays stored

    static WriteStanding read(SqliteConnection& connection, const ClockReader& reader)
    {
        // The register and the clock are read outside the try, so a failure in either ends the
        // read at once; only the status has its fault kept for later.
        WriteStanding standing{ActivationContext::of(connection), reader(connection), {}, {}};
        try {
            standing.status = TillStatus::stored(connection);
        } catch (...) {
            standing.statusFault = std::current_exception();
        }
        return standing;
    }
};

// The UTC calendar day of a time.
core::CalendarDate dayOf(DateTime time)
{
    // floor rounds towards the past, so a time one millisecond before the epoch falls on 31
    // December 1969; a plain cast would round it up to 1 January 1970.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
    return core::CalendarDate(static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                              static_cast<int>(unsigned(day.day())));
}

constexpr std::int64_t defaultValidityDays = 30;

// Falls back to the default when the settings are absent, are not an object, lack the key, or hold
// a value that truncatedInt cannot turn into a whole number.
std::int64_t quotationValidityDays(SqliteConnection& connection)
{
    const auto settings = DeviceValueAccess::jsonValue(connection, DeviceKeys::posSettings);
    if (!settings || !settings->is_object() || !settings->contains("quotation_validity_days"))
        return defaultValidityDays;
    return core::truncatedInt((*settings)["quotation_validity_days"]).value_or(defaultValidityDays);
}

// Builds one line of the stored quotation document. quotedItem and quotedPricedLine read these
// keys back on conversion, so a key renamed here must be renamed there. Quantities and the tax
// rate are written as text, amounts as numbers, and line numbers start at 1 for index 0.
Json quotationLine(std::size_t index, const core::CartItem& item, const core::PricedLine& priced)
{
    return Json{{"line_no", index + 1},
                {"variant_id", item.variantId()},
                {"pack_size_id", item.packSizeId() ? Json(*item.packSizeId()) : Json(nullptr)},
                {"product_name", item.productName()},
                {"quantity", item.quantity().truncate(3).toString()},
                {"base_quantity", priced.baseQuantity.toString()},
                {"unit_price", item.unitPrice()},
                {"line_gross", priced.lineGross},
                {"line_discount", priced.lineDiscountAmount},
                {"cart_discount", priced.cartDiscountAmount},
                {"tax_id", item.taxId() ? Json(*item.taxId()) : Json(nullptr)},
                {"tax_rate", item.taxRate().truncate(3).toString()},
                {"tax_inclusive", item.taxInclusive()},
                {"tax_amount", priced.taxAmount},
                {"line_total", priced.lineTotal}};
}

Json orNullJson(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// Reads an amount that a sale cannot do without: a missing key and a value with no whole number
// both stop the conversion with an error that names the key, rather than counting as 0.
std::int64_t quotedInt(const Json& object, const char* key)
{
    const auto value = object.find(key);
    const auto whole = value == object.end() ? std::nullopt : core::truncatedInt(*value);
    if (!whole)
        throw std::runtime_error(std::string("A quotation lacks a whole \"") + key + "\"");
    return *whole;
}

// Accepts a decimal written as text or as a JSON number: "1.5" is parsed as it is, and 1.5 is
// first dumped to the same text. Digits past the third decimal are cut off, and an absent key
// throws.
core::Decimal quotedDecimal(const Json& object, const char* key)
{
    const Json& value = object.at(key);
    return core::Decimal::parse(value.is_string() ? value.get<std::string>() : value.dump())
        .truncate(3);
}

// A missing key, a null and a value of another type all read as none, which matches the null that
// quotationLine writes for an absent pack or tax.
std::optional<std::string> quotedText(const Json& object, const char* key)
{
    const auto value = object.find(key);
    if (value == object.end() || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// A quoted line as a cart line: its names joined, no pack factor, discount or batch.
core::CartItem quotedItem(const Json& line)
{
    // Parts that are absent are skipped together with their separator: "Tea", "Green" and "Box"
    // give "Tea · Green · Box", while a line holding just a product name, as quotationLine writes
    // it, gives "Tea".
    std::string name;
    for (const char* key : {"product_name", "variant_name", "pack_name"}) {
        if (const auto part = quotedText(line, key))
            name += (name.empty() ? "" : " \u00B7 ") + *part;
    }
    // The variant id, quantity, unit price and tax rate must be present or this throws. The tax
    // counts as inclusive only for a JSON true; a missing key or another value means exclusive.
    return core::CartItem({.variantId = line.at("variant_id").get<std::string>(),
                           .packSizeId = quotedText(line, "pack_size_id"),
                           .productName = std::move(name),
                           .quantity = quotedDecimal(line, "quantity"),
                           .unitPrice = quotedInt(line, "unit_price"),
                           .taxId = quotedText(line, "tax_id"),
                           .taxRate = quotedDecimal(line, "tax_rate"),
                           .taxInclusive = line.value("tax_inclusive", Json(false)) == Json(true)});
}

// Takes the amounts as they were quoted instead of pricing the line again, so a price or tax
// changed since the quotation does not alter what the customer pays.
core::PricedLine quotedPricedLine(const Json& line)
{
    return core::PricedLine{.baseQuantity = quotedDecimal(line, "base_quantity"),
                            .lineGross = quotedInt(line, "line_gross"),
                            .lineDiscountAmount = quotedInt(line, "line_discount"),
                            .cartDiscountAmount = quotedInt(line, "cart_discount"),
                            .taxAmount = quotedInt(line, "tax_amount"),
                            .lineTotal = quotedInt(line, "line_total")};
}

} // namespace

// Turns an open quotation into a sale through recordSale. The document is read and checked first
// without a transaction, to build the cart and settle the payments; the checks that must hold at
// the moment of writing run again in the hook that writeSale calls.
QCoro::Task<CompletedSale> PosRecords::convertQuotation(ConvertQuotationRequest request)
{
    const auto view = co_await StoreDocuments(m_database).quotation(request.quotationId);
    if (!view || view->status != "open")
        throw core::RuleViolation(code::quotationClosed, "quotation_id");
    const Json document = view->document;
    std::vector<core::CartItem> items;
    core::PricedCart priced{.subtotal = quotedInt(document, "subtotal"),
                            .discountTotal = quotedInt(document, "discount_total"),
                            .taxTotal = quotedInt(document, "tax_total"),
                            .total = view->total()};
    // A sale keeps its lines, total and payments in agreement; a document whose lines do not
    // add up to its total cannot become one.
    std::int64_t linesTotal = 0;
    // Once set, the flag stays set: the builtin stores a wrapped sum on overflow, and later lines
    // could bring that sum back to a value that looks right.
    bool overflow = false;
    for (const Json& line : view->lines()) {
        items.push_back(quotedItem(line));
        priced.lines.push_back(quotedPricedLine(line));
        overflow |= __builtin_add_overflow(linesTotal, priced.lines.back().lineTotal, &linesTotal);
    }
    // Lines of 1000 and 250 agree with a total of 1250 and pass; a total of 1240 is refused, and
    // so is a document without lines, even with a total of 0.
    if (overflow || items.empty() || linesTotal != priced.total)
        throw core::RuleViolation(code::validationFailed, "quotation_id");
    core::SettledPayments settled =
        core::settlePayments(request.payments, request.tendered, priced.total);
    // The hook runs later inside the database job, so it gets its own copies of the id and date.
    // Reading the date here also makes a document without one fail before anything is written.
    const std::string quotationId = view->id();
    const std::string validUntil = document.at("valid_until").get<std::string>();
    // The approver is the one stored with the quotation, not one from the request. There is no
    // cart discount to record, because its share is already in the quoted amounts of the lines.
    SaleRecord sale{
        .approverId = view->approvedBy(),
        .cartDiscount = std::nullopt,
        .items = std::move(items),
        .priced = std::move(priced),
        .settled = std::move(settled),
        .shift = std::move(request.shift),
        .staffId = std::move(request.staffId),
        .inTransaction =
            [this, document, quotationId, validUntil](SqliteConnection& connection, DateTime at) {
                // Read again inside the transaction, since the quotation may have been cancelled
                // or converted after the first look.
                const auto current = StoreDocuments(m_database).quotation(connection, quotationId);
                const auto& sales = m_database.sales();
                // Looks for a sale that already names this quotation, whatever the quotation's own
                // status says. writeSale calls the hook before it inserts the sale's row, so the
                // sale being written is not found here.
                const bool carried = !select(connection, sales)
                                          .where(sales.quotationId() == quotationId)
                                          .get()
                                          .empty();
                if (!current || current->status != "open" || carried)
                    throw core::RuleViolation(code::quotationClosed, "quotation_id");
                // The last day itself still counts: valid until the 10th, a sale at 23:59 UTC on
                // the 10th passes and one at 00:00 on the 11th is refused.
                if (core::CalendarDate::parse(validUntil).isBefore(dayOf(at)))
                    throw core::RuleViolation(code::quotationExpired, "quotation_id");
                // Belongs to the sale's own transaction, so the quotation is marked converted only
                // if the sale is stored with it.
                keepQuotation(connection, document, "converted", at);
            },
        .quotationId = quotationId,
    };
    co_return co_await recordSale(std::move(sale));
}

// Checks the seller, the discounts, the approver and the products before asking for a frame, and
// then stores the document and its outbox event in one transaction. A refusal in the earlier steps
// leaves no quotation and takes no number.
QCoro::Task<QuotationView> PosRecords::createQuotation(CreateQuotationRequest request)
{
    co_await requirePermission(request.staffId, permission::quotationsManage);
    const core::PricedCart priced = request.cart.price(request.maxDiscountPercent);
    if (priced.needsApproval && !request.approverId)
        throw core::RuleViolation(code::approvalRequired);
    // An approver passed for a cart that needs no approval is dropped here, so the permission
    // check, the document and the event all work with the same value.
    const std::optional<std::string> approverId =
        priced.needsApproval ? request.approverId : std::nullopt;
    if (approverId)
        co_await requirePermission(*approverId, permission::discountsOverride);
    std::vector<std::string> variantIds;
    for (const core::CartItem& item : request.cart.items)
        variantIds.push_back(item.variantId());
    co_await m_guard.assertQuotable(std::move(variantIds));
    // A quotation has to meet the same conditions as a sale: a till that is not blocked, is within
    // its offline limit and has a readable currency.
    const WriteFrame quoted = co_await frame(Need::sell);

    Json document;
    co_await m_database.transaction([&](SqliteConnection& connection) {
        // Counted from the trusted time, not the device's: a quotation made on 1 May with 30 days
        // is valid until 31 May.
        const core::CalendarDate validUntil =
            dayOf(quoted.at).addDays(quotationValidityDays(connection));
        const auto& staff = m_database.staffMembers();
        // The name is copied into the document, so it stays as it was on the day of quoting; a
        // staff id with no row gives an empty name.
        const auto member =
            select(connection, staff).where(staff.id() == request.staffId).getSingleOrNull();
        std::string number = takeNumber(connection, quoted.activation.id, "quotation");
        Json lines = Json::array();
        // Priced lines match the cart's items by position, and at() throws if pricing returned
        // fewer lines than there are items.
        for (std::size_t i = 0; i < request.cart.items.size(); ++i)
            lines.push_back(quotationLine(i, request.cart.items[i], priced.lines.at(i)));
        // Must be built before the event, which moves the number away; the document holds its own
        // copy.
        document = Json{{"id", quoted.id},
                        {"number", number},
                        {"user", {{"id", request.staffId}, {"name", member ? member->name() : ""}}},
                        {"customer_name", orNullJson(request.customerName)},
                        {"customer_phone", orNullJson(request.customerPhone)},
                        {"valid_until", validUntil.toString()},
                        {"status", "open"},
                        {"approved_by", orNullJson(approverId)},
                        {"created_at", formatDateTime(quoted.at)},
                        {"subtotal", priced.subtotal},
                        {"discount_total", priced.discountTotal},
                        {"tax_total", priced.taxTotal},
                        {"total", priced.total},
                        {"lines", std::move(lines)}};
        keepQuotation(connection, document, "open", quoted.at);
        const QuotationCreatedEvent event{
            quoted.id,
            std::move(number),
            PricedCartPayload{request.cart.items, priced, request.cart.cartDiscount},
            validUntil,
            request.customerName,
            request.customerPhone};
        enqueue(connection, quoted, event, request.staffId, approverId);
    });
    // The document is filled inside the transaction and moved out after the wait, so a caller gets
    // the view only once the quotation is stored.
    co_return QuotationView{std::move(document), "open"};
}

// Needs the permission that creating a quotation needs, and a till that may sell.
QCoro::Task<> PosRecords::cancelQuotation(std::string quotationId, std::string staffId)
{
    co_await requirePermission(staffId, permission::quotationsManage);
    const WriteFrame cancelled = co_await frame(Need::sell);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        // The status is checked in the transaction that changes it, so a quotation converted a
        // moment earlier is refused instead of being marked cancelled over its sale.
        const auto view = StoreDocuments(m_database).quotation(connection, quotationId);
        if (!view || view->status != "open")
            throw core::RuleViolation(code::quotationClosed, "quotation_id");
        keepQuotation(connection, view->document, "cancelled", cancelled.at);
        enqueue(connection, cancelled, QuotationCancelledEvent{quotationId}, staffId);
    });
}

// Inserts the quotation's row or replaces it. The status goes both into the column and into the
// stored document, and the two must stay equal; the caller's document is left unchanged.
void PosRecords::keepQuotation(SqliteConnection& connection, const Json& document,
                               std::string_view status, DateTime createdAt) const
{
    const auto& quotations = m_database.quotations();
    const std::string id = document.at("id").get<std::string>();
    // Checked before the row is touched, so a document whose total is text or null stops here.
    const auto total = document.at("total");
    if (!total.is_number())
        throw std::runtime_error("A quotation's total must be a number");
    Json stored = document;
    stored["status"] = status;
    // An existing row keeps its creation time, so cancelling or converting does not move it; the
    // time passed in counts only when there is no row yet.
    const auto existing =
        select(connection, quotations).where(quotations.id() == id).getSingleOrNull();
    const auto values = QuotationsCompanion::insert(
        id, document.at("number").get<std::string>(), document.at("valid_until").get<std::string>(),
        core::truncatedInt(total).value(), stored.dump(), std::string(status),
        existing ? existing->createdAt() : createdAt);
    upsert(connection, quotations, values);
}

// Stores the cart as a held sale and enqueues its event in one transaction. The frame's id becomes
// the held sale's id, in the row and in the event alike.
QCoro::Task<> PosRecords::holdCart(HoldCartRequest request)
{
    const WriteFrame held = co_await frame(Need::sell);
    co_await m_guard.assertLotsChosen(pharmacyLines(request.cart.items));
    const HeldSaleCreatedEvent event{held.id, request.shift.id(), request.label, request.cart};
    // The row's lines and cart discount are taken from this payload, so the till's copy and the
    // outbox event have the same form.
    const Json payload = event.payload();
    co_await m_database.transaction([&](SqliteConnection& connection) {
        // Checked inside the transaction, so a shift closed since the request was made cannot
        // receive the held sale.
        requireOpenShift(connection, request.shift.id(), held.activation);
        std::optional<std::string> cartDiscount;
        // The payload is const, and operator[] on a const JSON object requires the key to exist,
        // so it is read only when the cart has a discount.
        if (request.cart.cartDiscount)
            cartDiscount = payload["cart_discount"].dump();
        insert(connection, m_database.heldSales(),
               HeldSalesCompanion::insert(held.id, request.staffName, payload["lines"].dump(),
                                          held.at, request.label, cartDiscount));
        enqueue(connection, held, event, request.staffId);
    });
}

// Marks the held sale as taken instead of deleting its row. The row changes in the same way
// whatever resume says; the flag is passed on in the event alone.
QCoro::Task<> PosRecords::takeHeld(HeldSale held, bool resume, std::string staffId)
{
    const WriteFrame taken = co_await frame(Need::sell);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        const auto& heldSales = m_database.heldSales();
        HeldSalesCompanion state;
        state.state = std::string("taken");
        update(connection, heldSales).where(heldSales.id() == held.id()).write(state);
        enqueue(connection, taken, HeldSaleTakenEvent{held.id(), resume}, staffId);
    });
}

// An unknown staff id gives an empty set, so requirePermission refuses it just like a member who
// lacks the permission.
std::set<std::string> PosRecords::permissionsOf(SqliteConnection& connection,
                                                const std::string& staffId) const
{
    const auto& staff = m_database.staffMembers();
    const auto member = select(connection, staff).where(staff.id() == staffId).getSingleOrNull();
    return member ? permission::permissionSet(member->permissions()) : std::set<std::string>();
}

QCoro::Task<std::set<std::string>> PosRecords::permissionsOf(std::string staffId)
{
    // Capturing staffId by reference works because it is a parameter of this coroutine, which
    // stays alive while it waits for the job.
    co_return co_await m_database.run([this, &staffId](SqliteConnection& connection) {
        return permissionsOf(connection, staffId);
    });
}

// The permission is read after the wait, so the text behind the view must outlive it.
QCoro::Task<> PosRecords::requirePermission(std::string staffId, std::string_view permission)
{
    const auto permissions = co_await permissionsOf(std::move(staffId));
    if (!permissions.contains(std::string(permission)))
        throw core::RuleViolation(code::roleNotAllowed);
}

// Gives the clock a callback that writes a detected change in the transaction that stores the
// check. It captures this, so it must not be used after this object is gone.
TrustedClock::ChangeWriter PosRecords::changeRecorder()
{
    return [this](Transaction& transaction, const ClockChange& change,
                  const std::optional<DateTime>& detectedAt) {
        // Set before the register is looked up, so a till without an activation still remembers
        // that its clock is suspect.
        DeviceValueAccess::setValue(transaction, DeviceKeys::clockSuspect, change.kind);
        const auto activation = heldActivation(transaction);
        // An outbox record needs both a register to go under and a time of detection; without
        // either, the stored mark is the whole trace of the change.
        if (!activation || !detectedAt)
            return;
        const ClockChangedEvent event{change, *detectedAt};
        const std::string payload = event.payload().dump();
        insertOutboxRecord(transaction, {.type = event.type(), .payload = payload}, *activation,
                           *detectedAt);
    };
}

QCoro::Task<std::optional<ClockChange>> PosRecords::checkClock()
{
    const auto change = co_await m_clock.checkpoint(changeRecorder());
    co_return change;
}

// Decides whether a write of this kind may go ahead and gives the time it is recorded under. The
// status must already carry the checkpoint's offline time, or the limit is judged without it. The
// order of the checks settles which refusal is reported when several apply.
DateTime PosRecords::trustedTime(Need need, const TillStatus& status,
                                 const ClockCheckpoint& checkpoint)
{
    // A block stops every kind of write, closing a shift included.
    if (status.blockedCode)
        throw core::RuleViolation(code::tillBlocked);
    // Closing is exempt, so a till past its offline limit can still end its shift.
    if (need != Need::close && status.overLimit())
        throw core::RuleViolation(code::offlineLimitReached);
    // A suspect clock refuses only the opening of a shift; with the same status, Need::sell passes
    // this check and selling goes on in a shift already open.
    if (need == Need::openShift && status.clockSuspect)
        throw core::RuleViolation(code::clockSuspect);
    // Amounts typed and shown in the wrong digits; a shift may still be closed.
    if (need != Need::close && status.currencyFault)
        throw core::RuleViolation(code::currencyUnreadable);
    if (!checkpoint.anchored)
        throw core::StateError(neverSynced);
    // An anchor without a server time is a fault in the stored data, so it raises a plain runtime
    // error and not the state error of a till that has not synced.
    if (!checkpoint.trustedNow)
        throw std::runtime_error("The stored time anchor has no server time");
    return *checkpoint.trustedNow;
}

// Prepares a write: reads the standing in one job, reckons the clock, stores the check if it must
// stand alone, and then judges whether the write is allowed. The frame it returns carries the
// register, the times and the id that the write uses.
QCoro::Task<PosRecords::WriteFrame> PosRecords::frame(Need need, Checkpointing checkpointing,
                                                      std::string id)
{
    WriteStanding standing =
        co_await m_database.run([reader = m_clock.reader()](SqliteConnection& c) {
            return WriteStanding::read(c, reader);
        });
    ClockCheckpoint checkpoint = m_clock.reckon(standing.clock);
    // A clock change is stored in a transaction of its own even when the caller asked for it in
    // the write. Otherwise a refusal further down, or a failed write, would lose the record of the
    // change.
    const bool alone = checkpoint.change || checkpointing == Checkpointing::alone;
    if (checkpoint.storable && alone)
        co_await m_clock.storeAlone(checkpoint, changeRecorder());
    if (standing.statusFault)
        std::rethrow_exception(standing.statusFault);
    TillStatus& status = standing.status;
    // Has to be set before trustedTime, which judges the offline limit by it.
    status.offline = checkpoint.offline;
    // The status was read before the change was stored, so it is brought up to date by hand;
    // without this, a shift could open on the very check that found the clock suspect.
    if (checkpoint.change)
        status.clockSuspect = checkpoint.change->kind; // stored just now
    const DateTime at = trustedTime(need, status, checkpoint);
    std::optional<ClockCheckpoint> inWrite;
    // A check without a change may travel with the frame, and writeSale stores it in the sale's
    // transaction, which saves a separate one. The time was taken above because the checkpoint is
    // moved away here.
    if (checkpoint.storable && !alone)
        inWrite = std::move(checkpoint);
    // An id passed in is kept, since recordSale has already put it into the event; an empty one is
    // replaced with a new ULID.
    co_return WriteFrame{std::move(standing.activation), at, m_clock.deviceNow(),
                         id.empty() ? newUlid() : std::move(id), std::move(inWrite)};
}

// A shift that does not exist, one already closed and one of another activation all find no row
// and are refused with the same code.
void PosRecords::requireOpenShift(SqliteConnection& connection, const std::string& shiftId,
                                  const ActivationContext& activation) const
{
    auto open = connection.prepare("SELECT 1 FROM shifts WHERE id = ? AND closed_at IS NULL "
                                   "AND activation_id = ?");
    if (!bindInOrder(open, shiftId, activation.id).step())
        throw core::RuleViolation(code::shiftClosed, "shift_id");
}

// Writes one row of the outbox. The time of the event comes from the caller, while the device's
// own time is read at the moment of writing, so the two can differ.
void PosRecords::insertOutboxRecord(SqliteConnection& connection, const OutboxEntry& entry,
                                    const ActivationContext& activation, DateTime occurredAt) const
{
    auto statement = connection.prepare(
        "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, device_time, "
        "payload, staff_id, approver_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Values are bound by position, so these nine must keep the order of the columns above. An
    // entry without a record id gets a new one; the sale passes the id made in advance.
    runWith(statement, entry.recordId.empty() ? newUlid() : entry.recordId, entry.type,
            activation.id, activation.epoch, occurredAt, m_clock.deviceNow(), entry.payload,
            entry.staffId, entry.approverId);
}

// Prices the cart, settles the payments and checks the approver before handing over to recordSale.
// A refusal in these steps leaves nothing written.
QCoro::Task<CompletedSale> PosRecords::completeSale(CompleteSaleRequest request)
{
    // Refused before anything is read, so an empty cart uses up no receipt number.
    if (request.cart.items.empty())
        throw core::RuleViolation(code::validationFailed, "lines");
    core::PricedCart priced = request.cart.price(request.maxDiscountPercent);
    if (priced.needsApproval && !request.approverId)
        throw core::RuleViolation(code::approvalRequired);
    // Settled against the priced total, so it must come before priced is moved into the sale
    // record below.
    core::SettledPayments settled =
        core::settlePayments(request.payments, request.tendered, priced.total);
    // The approver recorded is one the discounts needed; one passed for a cart within the
    // seller's limit is dropped unchecked.
    std::optional<std::string> approverId =
        priced.needsApproval ? std::move(request.approverId) : std::nullopt;
    if (approverId)
        co_await requirePermission(*approverId, permission::discountsOverride);
    // The cart's items are moved out here, which is why pricing had to come first; the priced
    // lines keep the same order as the items.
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

// The sale's outbox record, built on the owning thread while the worker writes the sale's
// rows; the worker takes it, waiting for it if need be, last in the transaction, and fills in
// the receipt number.
class PosRecords::SaleRecordInMaking {
public:
    // Keeps a reference to the event, which must therefore outlive this object.
    explicit SaleRecordInMaking(const SaleCompletedEvent& event) : m_event(event) {}

    // Must run exactly once: a second set_value would throw, and without the first the worker
    // would wait in take without end.
    void build()
    {
        try {
            m_recordId = newUlid();
            m_text.emplace(m_event.payload(), "number");
        } catch (...) {
            // The fault is kept instead of thrown, so that set_value below is still reached; take
            // raises it on the worker, inside the transaction, which makes the sale fail as a
            // whole.
            m_fault = std::current_exception();
        }
        // Comes after the fields are filled: the promise hands them over to the worker, which may
        // read them as soon as this is set.
        m_built.set_value();
    }
    // Needs no wait, because it reads the event and not what build makes.
    std::string_view type() const { return m_event.type(); }
    // The record's id and its payload's text with the receipt number left blank.
    std::pair<const std::string&, const ObjectTextWithBlank&> take()
    {
        // Blocks the worker's thread until build has finished. The returned references point into
        // this object and hold as long as it lives.
        m_ready.wait();
        if (m_fault)
            std::rethrow_exception(m_fault);
        return {m_recordId, *m_text};
    }

private:
    const SaleCompletedEvent& m_event;
    std::string m_recordId;
    std::optional<ObjectTextWithBlank> m_text;
    std::exception_ptr m_fault;
    std::promise<void> m_built;
    // Declared after the promise it is taken from, since members are initialised in the order of
    // their declaration.
    std::future<void> m_ready = m_built.get_future();
};

// Writes the sale in one job when the clock could be reckoned ahead, and otherwise reads a frame
// first and writes in a second step. Either way writeSale does the writing, and the record is
// built while the database works.
QCoro::Task<CompletedSale> PosRecords::recordSale(SaleRecord sale)
{
    // Made before the frame exists, so the event can already name the sale; each way of making the
    // frame below is given this id, which keeps the row, the event and the result in step.
    const std::string saleId = newUlid();
    const SaleCompletedEvent event{
        .saleId = saleId,
        .shiftId = sale.shift.id(),
        .number = {},
        .cart = {sale.items, sale.priced, sale.cartDiscount},
        .settled = sale.settled,
        .quotationId = sale.quotationId,
    };
    // The sale's record is built here while the worker reads the frame and writes the rows;
    // only the receipt number, taken in the transaction, is set in it there.
    SaleRecordInMaking record(event);
    std::optional<WriteFrame> framed;
    bool written = false;
    // A clock check that finds nothing to store alone lets the whole sale run in one job and one
    // transaction: its reads, its checks and its rows.
    if (std::optional<ClockCheckpoint> ahead = m_clock.reckonAhead()) {
        const DateTime deviceTime = m_clock.deviceNow();
        // The first function builds the frame and answers whether to go on; the second writes the
        // sale only if it did. Both refer to locals of this coroutine, which stay alive because
        // the task is awaited below.
        QCoro::Task<bool> writing = m_database.transactionIf(
            [&](SqliteConnection& connection) {
                framed = frameAhead(connection, Need::sell, std::move(*ahead), deviceTime, saleId);
                return framed.has_value();
            },
            [&](Transaction& transaction) { writeSale(transaction, sale, *framed, record); });
        // Must come before the wait: the worker blocks in take until the record is built, so
        // awaiting the job first would leave both sides waiting for each other.
        record.build();
        written = co_await std::move(writing);
    } else {
        QCoro::Task<WriteFrame> framing = this->frame(Need::sell, Checkpointing::inWrite, saleId);
        record.build();
        // The frame is awaited after the build, so the record is ready by the time the transaction
        // below asks for it.
        framed = co_await std::move(framing);
    }
    // Without the one job, or when an anchor committed since the clock was reckoned.
    if (!written) {
        // Empty when the one job declined to go on. That job did not reach writeSale, so the
        // record built above is still unused and serves for this second attempt.
        if (!framed)
            framed = co_await this->frame(Need::sell, Checkpointing::inWrite, saleId);
        co_await m_database.transaction(
            [&](Transaction& transaction) { writeSale(transaction, sale, *framed, record); });
    }
    // The settled payments are moved out only now, after the write has finished using the sale.
    co_return CompletedSale{framed->id, std::move(sale.settled)};
}

// Does the work of frame inside the sale's own job, with a checkpoint reckoned beforehand. Returns
// none when that checkpoint no longer fits the stored clock values, and the caller then starts
// again with frame. A refusal from trustedTime is thrown instead, as trying again would not change
// it.
std::optional<PosRecords::WriteFrame> PosRecords::frameAhead(SqliteConnection& connection,
                                                             Need need, ClockCheckpoint checkpoint,
                                                             DateTime deviceTime, std::string id)
{
    WriteStanding standing = WriteStanding::read(connection, ClockReader{});
    if (!TrustedClock::finish(checkpoint, standing.clock))
        return std::nullopt;
    if (standing.statusFault)
        std::rethrow_exception(standing.statusFault);
    // The stored status lacks the offline time, so it is filled in from the checkpoint before the
    // limit is judged.
    standing.status.offline = checkpoint.offline;
    const DateTime at = trustedTime(need, standing.status, checkpoint);
    return WriteFrame{std::move(standing.activation), at, deviceTime, std::move(id),
                      std::move(checkpoint)};
}

// Writes everything a sale changes in one transaction: the clock check, the sale with its lines
// and payments, the stock, the batches and the outbox record. A throw at any step therefore leaves
// none of it behind.
void PosRecords::writeSale(Transaction& transaction, SaleRecord& sale, const WriteFrame& frame,
                           SaleRecordInMaking& record) const
{
    SqliteConnection& connection = transaction;
    // The change writer is empty because a checkpoint that found a change has already been stored
    // alone and does not arrive here.
    if (frame.checkpoint)
        m_clock.store(transaction, *frame.checkpoint, {});
    requireOpenShift(connection, sale.shift.id(), frame.activation);
    if (sale.inTransaction)
        sale.inTransaction(connection, frame.at);
    // The guard judges the cart by the frame's time, and before the receipt number is taken, so a
    // refused cart does not get one.
    m_guard.assertCart(connection, pharmacyLines(sale.items), frame.at);
    const std::string number = takeNumber(connection, frame.activation.id, number_series::receipt);

    insertSaleRow(connection,
                  SaleHead{.id = frame.id,
                           .number = number,
                           .shiftId = sale.shift.id(),
                           .staffId = sale.staffId,
                           .at = frame.at,
                           .deviceTime = frame.deviceTime,
                           .priced = sale.priced,
                           .settled = sale.settled,
                           .approverId = sale.approverId,
                           .cartDiscount = sale.cartDiscount,
                           .quotationId = sale.quotationId});
    insertSaleLines(connection, frame.id, sale.items, sale.priced);

    StockChanges stock;
    Json lots = Json::array();
    LotUse used;
    for (std::size_t i = 0; i < sale.items.size(); ++i) {
        const core::CartItem& item = sale.items[i];
        const core::PricedLine& line = sale.priced.lines.at(i);
        // A sale lowers the stock, so the quantity is subtracted from zero: 2.5 sold is added as
        // -2.5. The changes are gathered over the lines and applied together after the loop.
        stock.add(item.variantId(), core::Decimal::zero.subtractAtScale3(line.baseQuantity));
        if (const auto& lot = item.lot()) {
            // The line number, starting at 1, ties the batch to its line in the sale; lines
            // without a batch are left out, so the numbers may have gaps.
            Json entry = {{"line_no", static_cast<std::int64_t>(i + 1)}};
            entry.update(lot->toJson());
            lots.push_back(std::move(entry));
            // Batches are keyed in lower case, so lines that spell one id differently share an
            // entry: quantities of 2 and 1.5 are consumed as 3.5.
            auto [total, added] =
                used.try_emplace(pharmacy_text::lowerCase(lot->lotId), core::Decimal::zero);
            total->second = total->second.add(line.baseQuantity, 3);
        }
    }
    stock.apply(connection);
    // A sale without batches stores no batch value and leaves the guard's quantities alone.
    if (!lots.empty()) {
        DeviceValueAccess::setJson(connection, DeviceKeys::rvSaleLots(frame.id),
                                   Json{{"lines", std::move(lots)}});
        m_guard.consume(connection, used);
    }
    insertSalePayments(connection, frame.id, sale.settled);

    // Taken last, so that the rows above are written while the record may still be in the making;
    // a fault kept by build is thrown here and undoes them.
    const auto [recordId, payloadWithoutNumber] = record.take();
    // The number goes in as a JSON value, so it is quoted and escaped like the rest of the
    // payload.
    const std::string payload = payloadWithoutNumber.filled(Json(number));
    insertOutboxRecord(connection,
                       {.type = record.type(),
                        .payload = payload,
                        .staffId = sale.staffId,
                        .approverId = sale.approverId,
                        .recordId = recordId},
                       frame.activation, frame.at);
}

} // namespace pos::app
