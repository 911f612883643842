// Building the printable documents from the local records.
#include "pos_app/printing/print_documents.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/query.h"
#include "pos_core/json_member.h"
#include "pos_core/json_number.h"
#include "pos_app/pos/sale_lots.h"
#include "pos_app/printing/printed_text.h"
#include "pos_core/calendar_date.h"
#include "pos_core/decimal.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"
#include "pos_core/money.h"

#include <QDateTime>

#include <nlohmann/json.hpp>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pos::app {

namespace {

using Elements = std::vector<hw::ReceiptElement>;

constexpr int quantityScale = 3;

// A document as it grows, top to bottom.
class Body {
public:
    void text(QString text, hw::LineAlign align = hw::LineAlign::start, bool bold = false,
              bool large = false)
    {
        m_elements.emplace_back(hw::ReceiptText{std::move(text), align, bold, large});
    }
    void indented(const QString& text) { this->text(QStringLiteral("  ") + text); }
    void centred(QString text, bool bold = false, bool large = false)
    {
        this->text(std::move(text), hw::LineAlign::center, bold, large);
    }
    void columns(QString left, QString right, bool bold = false)
    {
        m_elements.emplace_back(hw::ReceiptColumns{std::move(left), std::move(right), bold});
    }
    void rule() { m_elements.emplace_back(hw::receiptRule); }
    void feed() { m_elements.emplace_back(hw::ReceiptFeed{1}); }
    void append(const Elements& elements)
    {
        m_elements.insert(m_elements.end(), elements.begin(), elements.end());
    }

    hw::ReceiptDocument document(const QString& language) &&
    {
        return hw::ReceiptDocument{std::move(m_elements), language};
    }

private:
    Elements m_elements;
};

// The catalogue and the printed-text rules of one document's language.
struct Writing {
    const AppLocalizations& l;
    const PrintedText& t;
};

QString field(const std::string& stored)
{
    return PrintedText::field(stored);
}

QString methodLabel(const AppLocalizations& l, const std::string& method)
{
    if (method == "cash")
        return l.methodCash();
    if (method == "card")
        return l.methodCard();
    if (method == "mobile_money")
        return l.methodMobileMoney();
    return field(method);
}

// Stored JSON documents: absent numbers and nulls count as 0, as the screens show them; a value
// of another kind is an error.

[[noreturn]] void wrongType(std::string_view key, std::string_view expected)
{
    throw core::TypeError("\"" + std::string(key) + "\" is not " + std::string(expected) + ".");
}

const Json& objectOf(const Json& value)
{
    if (!value.is_object())
        throw core::TypeError("The document is not an object.");
    return value;
}

std::int64_t numberOr0(const Json& object, std::string_view key)
{
    const Json* found = core::findMember(object, key);
    if (!found || found->is_null())
        return 0;
    if (!found->is_number())
        wrongType(key, "a number");
    const auto number = core::truncatedInt(*found);
    if (!number)
        wrongType(key, "a whole number");
    return *number;
}

const Json& requiredList(const Json& object, std::string_view key)
{
    const Json* found = core::findMember(object, key);
    if (!found)
        throw core::TypeError("\"" + std::string(key) + "\" is missing.");
    if (!found->is_array())
        wrongType(key, "a list");
    return *found;
}

const Json& optionalList(const Json& object, std::string_view key)
{
    static const Json none = Json::array();
    const Json* found = core::findMember(object, key);
    if (!found)
        return none;
    if (!found->is_array())
        wrongType(key, "a list");
    return *found;
}

std::string requiredText(const Json& object, std::string_view key)
{
    const Json* found = core::findMember(object, key);
    if (!found)
        throw core::TypeError("\"" + std::string(key) + "\" is missing.");
    if (!found->is_string())
        wrongType(key, "a text");
    return found->get<std::string>();
}

std::optional<std::string> optionalText(const Json& object, std::string_view key)
{
    return core::textMember(object, key);
}

// The product, variant and pack names that are texts, in this order.
QString lineName(const Json& line)
{
    QStringList names;
    for (const char* key : {"product_name", "variant_name", "pack_name"})
        if (const auto name = optionalText(line, key))
            names << field(*name);
    return names.join(QStringLiteral(" · "));
}

QString jsonQuantity(const Json& line)
{
    const Json* found = core::findMember(line, "quantity");
    if (!found || found->is_null())
        return receiptQuantity("0");
    return receiptQuantity(found->is_string() ? found->get<std::string>() : found->dump());
}

// The sold lines of a stored document (a store's sale, a quotation): name and total, then the
// quantity at its price and the line's discount. These carry no batches.
void documentLines(Body& body, const Writing& w, const Json& lines)
{
    for (const Json& entry : lines) {
        const Json& line = objectOf(entry);
        body.columns(lineName(line), w.t.money(numberOr0(line, "line_total")));
        body.indented(w.l.lineQuantity({.quantity = w.t.embedded(jsonQuantity(line)),
                                        .price = w.t.money(numberOr0(line, "unit_price"))}));
        if (const std::int64_t discount = numberOr0(line, "line_discount"); discount > 0)
            body.indented(w.l.amountOff(w.t.money(discount)));
    }
}

struct Totals {
    std::int64_t subtotal = 0;
    std::int64_t discount = 0;
    std::int64_t tax = 0;
    std::int64_t total = 0;
};

void totalsBlock(Body& body, const Writing& w, const Totals& totals)
{
    body.rule();
    body.columns(w.l.subtotal(), w.t.money(totals.subtotal));
    if (totals.discount > 0)
        body.columns(w.l.discountButton(), w.t.deduction(totals.discount));
    body.columns(w.l.taxLabel(), w.t.money(totals.tax));
    body.columns(w.l.total(), w.t.money(totals.total), true);
}

Totals documentTotals(const Json& document, std::int64_t total)
{
    return {numberOr0(document, "subtotal"), numberOr0(document, "discount_total"),
            numberOr0(document, "tax_total"), total};
}

std::optional<std::string> staffName(AppDatabase& database, SqliteConnection& connection,
                                     const std::optional<std::string>& staffId)
{
    if (!staffId)
        return std::nullopt;
    const auto& staff = database.staffMembers();
    const auto member = select(connection, staff).where(staff.id() == *staffId).getSingleOrNull();
    if (!member)
        return std::nullopt;
    return member->name();
}

// What a sale receipt is made from, read in one job.
struct SaleRecords {
    std::optional<Sale> local;
    std::vector<SaleLine> lines;
    std::vector<SalePayment> payments;
    std::map<std::int64_t, core::LineLot> lots;
    std::optional<std::string> approver;
    std::optional<StoreSale> store;
    bool voided = false;
};

SaleRecords readSale(AppDatabase& database, SqliteConnection& connection, const std::string& saleId)
{
    SaleRecords records;
    const auto& sales = database.sales();
    records.local = select(connection, sales).where(sales.id() == saleId).getSingleOrNull();
    const auto& storeSales = database.storeSales();
    records.store =
        select(connection, storeSales).where(storeSales.id() == saleId).getSingleOrNull();
    if (records.local) {
        const auto& lines = database.saleLines();
        records.lines =
            select(connection, lines).where(lines.saleId() == saleId).orderBy(lines.lineNo()).get();
        const auto& payments = database.salePayments();
        records.payments = select(connection, payments)
                               .where(payments.saleId() == saleId)
                               .orderBy(OrderTerm("rowid"))
                               .get();
        records.lots = saleLots(connection, saleId);
        records.approver = staffName(database, connection, records.local->approverId());
    }
    // A void made here, or the store's word that the sale was voided elsewhere.
    const auto& voids = database.saleVoids();
    records.voided =
        select(connection, voids).where(voids.saleId() == saleId).getSingleOrNull().has_value() ||
        (records.store && records.store->voided());
    return records;
}

void localSaleBody(Body& body, const Writing& w, const SaleRecords& records)
{
    const Sale& sale = *records.local;
    for (const SaleLine& line : records.lines) {
        body.columns(field(line.name()), w.t.money(line.lineTotal()));
        body.indented(w.l.lineQuantity({.quantity = w.t.embedded(receiptQuantity(line.quantity())),
                                        .price = w.t.money(line.unitPrice())}));
        if (line.lineDiscountAmount() > 0)
            body.indented(w.l.amountOff(w.t.money(line.lineDiscountAmount())));
        if (const auto lot = records.lots.find(line.lineNo()); lot != records.lots.end())
            body.indented(w.l.rvBatchLine({.number = w.t.code(lot->second.lotNumber),
                                           .date = w.t.code(lot->second.expiresOn)}));
    }
    totalsBlock(body, w, {sale.subtotal(), sale.discountTotal(), sale.taxTotal(), sale.total()});
    if (records.approver)
        body.text(w.l.approvedBy(field(*records.approver)));
    body.rule();
    for (const SalePayment& payment : records.payments)
        body.columns(methodLabel(w.l, payment.method()), w.t.money(payment.amount()));
    if (const auto tendered = sale.tendered())
        body.columns(w.l.receiptTendered(), w.t.money(*tendered));
    body.columns(w.l.change(), w.t.money(sale.changeGiven()));
}

// A sale of another register of the store, from the document the server sent.
void storeSaleBody(Body& body, const Writing& w, const StoreSale& sale)
{
    const Json document = objectOf(core::parseJson(sale.document()));
    documentLines(body, w, requiredList(document, "lines"));
    totalsBlock(body, w, documentTotals(document, sale.total()));
    body.rule();
    for (const Json& entry : optionalList(document, "payments")) {
        const Json& payment = objectOf(entry);
        body.columns(methodLabel(w.l, requiredText(payment, "method")),
                     w.t.money(numberOr0(payment, "amount")));
    }
    body.columns(w.l.change(), w.t.money(numberOr0(document, "change_given")));
}

struct ReturnRecords {
    SaleReturn row;
    std::vector<ReturnLine> lines;
    std::vector<ReturnRefund> refunds;
    std::optional<std::string> approver;
};

struct ShiftRecords {
    std::optional<Shift> row;
};

std::vector<core::Denomination> storedDenominations(const std::optional<std::string>& text)
{
    std::vector<core::Denomination> denominations;
    if (!text)
        return denominations;
    const Json stored = core::parseJson(*text);
    if (!stored.is_array())
        wrongType("denominations", "a list");
    for (const Json& entry : stored) {
        const Json& denomination = objectOf(entry);
        for (const char* key : {"value", "count"})
            if (!denomination.contains(key))
                throw core::TypeError("\"" + std::string(key) + "\" is missing.");
        denominations.push_back(
            {numberOr0(denomination, "value"), numberOr0(denomination, "count")});
    }
    return denominations;
}

// A stored count is text from the device's file: beyond 64 bits it is refused, never wrapped.
std::int64_t denominationAmount(const core::Denomination& denomination)
{
    std::int64_t amount = 0;
    if (__builtin_mul_overflow(denomination.value, denomination.count, &amount))
        throw core::StateError("A denomination's amount is beyond 64 bits.");
    return amount;
}

} // namespace

QString receiptQuantity(std::string_view stored)
{
    std::string text = core::Decimal::parse(stored).truncate(quantityScale).toString();
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return QString::fromStdString(text);
}

QString receiptTime(DateTime time, const QString& language)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(language.toStdString().c_str());
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // Read afresh each time: a till whose time zone is changed prints the new local time.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    const UDate at = static_cast<UDate>(time.time_since_epoch().count());
    icu::UnicodeString written;
    for (const char* skeleton : {"yMd", "Hm"}) {
        if (U_FAILURE(status))
            break;
        const icu::UnicodeString pattern =
            patterns->getBestPattern(icu::UnicodeString(skeleton), status);
        icu::SimpleDateFormat format(pattern, locale, status);
        if (U_FAILURE(status))
            break;
        format.setTimeZone(*zone);
        if (!written.isEmpty())
            written += u' ';
        format.format(at, written);
    }
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Cannot write a date: ") + u_errorName(status));
    return QString(reinterpret_cast<const QChar*>(written.getBuffer()), written.length());
}

PrintDocuments::PrintDocuments(AppDatabase& database, AppLocalizations localizations, WallClock now)
    : m_database(database), m_l(std::move(localizations)), m_text(m_l.localeName()),
      m_now(std::move(now))
{
}

DateTime PrintDocuments::now() const
{
    return std::chrono::floor<std::chrono::milliseconds>(m_now());
}

QString PrintDocuments::when(DateTime time) const
{
    return receiptTime(time, m_l.localeName());
}

QCoro::Task<Letterhead> PrintDocuments::letterhead() const
{
    co_return co_await m_database.run(
        [](SqliteConnection& connection) { return storedLetterhead(connection); });
}

std::vector<hw::ReceiptElement> PrintDocuments::header(const Letterhead& letterhead,
                                                       const QString& title, DateTime time) const
{
    Body body;
    if (letterhead.businessName)
        body.centred(m_text.ownLines(*letterhead.businessName), true, true);
    for (const auto& text : {letterhead.header, letterhead.taxNumber})
        if (text)
            body.centred(m_text.ownLines(*text));
    body.centred(m_text.ownLines(letterhead.locationName.value_or("")) + QStringLiteral(" · ") +
                 m_text.ownLines(letterhead.registerName.value_or("")));
    body.centred(when(time));
    body.rule();
    body.centred(title, true);
    body.rule();
    return std::move(body).document({}).elements;
}

std::vector<hw::ReceiptElement> PrintDocuments::footer(const Letterhead& letterhead) const
{
    Body body;
    if (letterhead.footer) {
        body.feed();
        body.centred(m_text.ownLines(*letterhead.footer));
    }
    return std::move(body).document({}).elements;
}

QCoro::Task<std::optional<hw::ReceiptDocument>> PrintDocuments::sale(std::string saleId,
                                                                     bool reprint) const
{
    const SaleRecords records =
        co_await m_database.run([this, &saleId](SqliteConnection& connection) {
            return readSale(m_database, connection, saleId);
        });
    if (!records.local && !records.store)
        co_return std::nullopt;
    const Letterhead top = co_await letterhead();

    Body body;
    Body saleBody;
    if (records.local)
        localSaleBody(saleBody, {m_l, m_text}, records);
    else
        storeSaleBody(saleBody, {m_l, m_text}, *records.store);
    const std::string number = records.local ? records.local->number() : records.store->number();
    const DateTime at = records.local ? records.local->occurredAt() : records.store->occurredAt();
    body.append(header(top, m_l.receiptTitle(m_text.code(number)), at));
    if (reprint)
        body.centred(m_l.printReprint(), true);
    if (records.voided)
        body.centred(m_l.saleVoided(), true);
    body.append(std::move(saleBody).document({}).elements);
    body.append(footer(top));
    co_return std::move(body).document(m_l.localeName());
}

QCoro::Task<hw::ReceiptDocument> PrintDocuments::testPage(HardwareSettings settings) const
{
    const Letterhead top = co_await letterhead();
    Body body;
    body.append(header(top, m_l.printTestTitle(), now()));
    body.text(m_l.printTestBody());
    body.text(m_l.printTestWidth(settings.paper.charsPerLine()));
    // The digits run past the line, so where they wrap shows the printer's real width.
    body.text(QStringLiteral("1234567890").repeated(5));
    body.centred(m_l.printTestCenter());
    body.text(m_l.printTestEnd(), hw::LineAlign::end);
    body.text(m_l.printTestBold(), hw::LineAlign::start, true);
    body.text(m_l.printTestLarge(), hw::LineAlign::start, false, true);
    body.columns(m_l.total(), m_text.money(123'456));
    // All in the printer's own code page: shows whether the printer uses the right one.
    body.text(QStringLiteral("ÀÉÍÓÚ àéíóú ÇÑÜ çñü € £"));
    body.append(footer(top));
    co_return std::move(body).document(m_l.localeName());
}

QCoro::Task<hw::ReceiptDocument> PrintDocuments::saleReturn(std::string returnId) const
{
    const ReturnRecords records =
        co_await m_database.run([this, &returnId](SqliteConnection& connection) {
            const auto& returns = m_database.returns();
            SaleReturn row =
                select(connection, returns).where(returns.id() == returnId).getSingle();
            const auto& lines = m_database.returnLines();
            const auto& refunds = m_database.returnRefunds();
            return ReturnRecords{
                row,
                select(connection, lines)
                    .where(lines.returnId() == returnId)
                    .orderBy(lines.lineNo())
                    .get(),
                select(connection, refunds)
                    .where(refunds.returnId() == returnId)
                    .orderBy(OrderTerm("rowid"))
                    .get(),
                staffName(m_database, connection, row.approverId()),
            };
        });
    const Letterhead top = co_await letterhead();
    const SaleReturn& row = records.row;

    Body body;
    body.append(header(top, m_l.printReturnTitle(m_text.code(row.number())), row.occurredAt()));
    body.text(m_l.printReturnOf(m_text.code(row.saleNumber())));
    body.text(field(row.reason()));
    body.rule();
    for (const ReturnLine& line : records.lines) {
        body.columns(field(line.name()), m_text.money(line.amount()));
        const QString disposition =
            line.disposition() == "restock" ? m_l.returnRestock() : m_l.printWrittenOff();
        body.indented(m_text.embedded(receiptQuantity(line.quantity())) + QStringLiteral(" · ") +
                      disposition);
    }
    body.rule();
    body.columns(m_l.taxLabel(), m_text.money(row.taxTotal()));
    body.columns(m_l.refundTotal(), m_text.money(row.total()), true);
    for (const ReturnRefund& refund : records.refunds)
        body.columns(methodLabel(m_l, refund.method()), m_text.money(refund.amount()));
    if (records.approver)
        body.text(m_l.approvedBy(field(*records.approver)));
    body.append(footer(top));
    co_return std::move(body).document(m_l.localeName());
}

QCoro::Task<hw::ReceiptDocument> PrintDocuments::quotation(QuotationView view) const
{
    const Json& document = objectOf(view.document);
    const std::string number = requiredText(document, "number");
    const core::CalendarDate validUntil =
        core::CalendarDate::parse(requiredText(document, "valid_until"));
    const std::vector<Json> lines = view.lines();
    // A null total prints as 0; a missing one is still refused.
    const Json* storedTotal = core::findMember(document, "total");
    const std::int64_t total = storedTotal && storedTotal->is_null() ? 0 : view.total();
    DateTime createdAt = now();
    if (const auto created = optionalText(document, "created_at")) {
        const QDateTime parsed =
            QDateTime::fromString(QString::fromStdString(*created), Qt::ISODateWithMs);
        if (parsed.isValid())
            createdAt = DateTime(std::chrono::milliseconds(parsed.toMSecsSinceEpoch()));
    }
    const Letterhead top = co_await letterhead();

    Body body;
    body.append(header(top, m_l.quotationTitle(m_text.code(number)), createdAt));
    if (const auto customer = optionalText(document, "customer_name"))
        body.text(field(*customer));
    if (const auto phone = optionalText(document, "customer_phone"))
        body.text(m_text.code(*phone));
    body.text(m_l.quotationValidUntil(m_text.code(validUntil.toString())), hw::LineAlign::start,
              true);
    body.rule();
    documentLines(body, {m_l, m_text}, Json(lines));
    totalsBlock(body, {m_l, m_text}, documentTotals(document, total));
    body.text(m_l.printQuotationNote());
    body.append(footer(top));
    co_return std::move(body).document(m_l.localeName());
}

QCoro::Task<hw::ReceiptDocument> PrintDocuments::zReport(ClosedShift shift) const
{
    const ShiftRecords records =
        co_await m_database.run([this, &shift](SqliteConnection& connection) {
            const auto& shifts = m_database.shifts();
            auto rows =
                select(connection, shifts).where(shifts.zNumber() == shift.number).limit(1).get();
            return ShiftRecords{rows.empty() ? std::nullopt : std::optional<Shift>(rows.front())};
        });
    const std::vector<core::Denomination> denominations =
        storedDenominations(records.row ? records.row->denominations() : std::nullopt);
    const Letterhead top = co_await letterhead();
    const core::ShiftSummary& summary = shift.report.summary;
    const std::optional<DateTime> closedAt = records.row ? records.row->closedAt() : std::nullopt;

    Body body;
    body.append(header(top, m_l.zReportTitle(m_text.code(shift.number)), closedAt.value_or(now())));
    if (records.row) {
        const DateTime openedAt = records.row->openedAt();
        body.text(m_l.printShiftPeriod(
            {.opened = when(openedAt), .closed = when(closedAt.value_or(openedAt))}));
    }
    body.columns(m_l.shiftOpeningCash(), m_text.money(summary.openingCash));
    body.columns(m_l.shiftSales(), m_text.count(summary.saleCount));
    body.columns(m_l.printGross(), m_text.money(summary.grossSales));
    body.columns(m_l.discountButton(), m_text.deduction(summary.discountTotal));
    body.columns(m_l.taxLabel(), m_text.money(summary.taxTotal));
    body.columns(m_l.todayNetSales(), m_text.money(summary.netSales), true);
    body.columns(m_l.shiftReturns(summary.returnCount), m_text.deduction(summary.returnTotal));
    body.columns(m_l.shiftVoids(summary.voidCount), m_text.deduction(summary.voidTotal));

    body.rule();
    for (const auto& [method, taken] : summary.byMethod)
        body.columns(methodLabel(m_l, method), m_text.money(taken.amount));
    for (const auto& [method, refunded] : summary.refundsByMethod)
        body.columns(m_l.refundTotal() + QStringLiteral(" · ") + methodLabel(m_l, method),
                     m_text.deduction(refunded.amount));
    body.columns(m_l.cashInButton(), m_text.money(summary.cashIn));
    body.columns(m_l.cashOutButton(), m_text.deduction(summary.cashOut));

    body.rule();
    for (const core::Denomination& denomination : denominations)
        body.columns(m_text.money(denomination.value) + QStringLiteral(" × ") +
                         m_text.count(denomination.count),
                     m_text.money(denominationAmount(denomination)));
    body.columns(m_l.shiftExpectedCash(), m_text.money(summary.expectedCash));
    body.columns(m_l.zCounted(), m_text.money(shift.report.countedCash), true);
    body.columns(m_l.zDifference(), m_text.money(shift.report.variance), true);
    if (records.row)
        if (const auto note = records.row->note())
            body.text(field(*note));
    co_return std::move(body).document(m_l.localeName());
}

} // namespace pos::app
