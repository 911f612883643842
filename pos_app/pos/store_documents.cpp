// Merging the till's own sales and quotations with the store's pulled documents.
#include "pos_app/pos/store_documents.h"

#include "pos_app/pos/full_text_query.h"
#include "pos_core/json.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_core/json_member.h"
#include "pos_core/json_number.h"
#include "pos_app/pos/sale_lots.h"
#include "pos_app/pos/text_trim.h"
#include "pos_core/calendar_date.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"

#include <algorithm>
#include <optional>
#include <set>

namespace pos::app {

namespace {

constexpr int quantityScale = 3;

[[noreturn]] void wrongType(std::string_view key, std::string_view expected)
{
    throw core::TypeError("\"" + std::string(key) + "\" is not " + std::string(expected) + ".");
}

const Json& requiredMember(const Json& object, std::string_view key)
{
    if (!object.is_object())
        throw core::TypeError("The document is not an object.");
    const Json* found = core::findMember(object, key);
    if (!found)
        throw core::TypeError("\"" + std::string(key) + "\" is missing.");
    return *found;
}

std::string requiredText(const Json& object, std::string_view key)
{
    const Json& value = requiredMember(object, key);
    if (!value.is_string())
        wrongType(key, "a text");
    return value.get<std::string>();
}

std::optional<core::CalendarDate> validUntilOf(const Json& quotation)
{
    const auto text = core::textMember(quotation, "valid_until");
    return text ? core::CalendarDate::tryParse(*text) : std::nullopt;
}

std::int64_t integerOf(const Json& value, std::string_view key)
{
    const auto number = core::truncatedInt(value);
    if (!number)
        wrongType(key, "a whole number");
    return *number;
}

std::int64_t requiredInteger(const Json& object, std::string_view key)
{
    return integerOf(requiredMember(object, key), key);
}

// 0 when the key is absent.
std::int64_t integerOr0(const Json& object, std::string_view key)
{
    const Json* found = core::findMember(object, key);
    return found ? integerOf(*found, key) : 0;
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

// A quantity sent as text or as a number, at scale 3.
core::Decimal decimalOf(const Json& value)
{
    return core::Decimal::parse(value.is_string() ? value.get<std::string>() : value.dump())
        .truncate(quantityScale);
}

core::Decimal storedDecimal(const std::string& text)
{
    return core::Decimal::parse(text).truncate(quantityScale);
}

Json documentOf(const std::string& text)
{
    Json document = core::parseJson(text);
    if (!document.is_object())
        throw core::TypeError("The document is not an object.");
    return document;
}

// What was returned of a line so far.
struct Returned {
    core::Decimal baseQuantity = core::Decimal::zero.truncate(quantityScale);
    std::int64_t refunded = 0;
    std::int64_t refundedTax = 0;
};

// The product, variant and pack names that are texts, in this order.
std::string lineName(const Json& line)
{
    std::string name;
    for (const char* key : {"product_name", "variant_name", "pack_name"}) {
        const auto text = core::textMember(line, key);
        if (!text)
            continue;
        if (!name.empty())
            name += " · ";
        name += *text;
    }
    return name;
}

// How many of a source's matches its index hands over, newest first, before the read gives up
// on it and walks the source instead: reading 1,000 rows by rowid costs about 1 ms. Only
// matches the condition refuses (sales pulled back from the store, a wildcard's misses) take it
// that far; a page of true matches comes in the first hand or two. The first hand is one page:
// when all of it passes, the index stops at the page's last match instead of looking on for
// matches that would not be listed.
constexpr std::int64_t indexedAtMost = 1000;
constexpr std::int64_t firstHand = StoreDocuments::recentLimit;

// A source of the list: its rows as the list's summaries, and its number index. The index's
// keys are newest first (see salesSearchStatements); a key below 0 is a sale whose time or rowid
// the key could not hold.
struct SaleSource {
    SqlText summaries; // the columns of a SaleSummary, in its order, from the source
    SqlText newest; // (rowid, key) of the query's matches after a key, newest first, up to a limit
    SqlText unordered; // the rowids of the matches keyed below 0, up to a limit
    SqlText listed;    // the source's rows among a JSON list of rowids
    SqlText unkeyed;   // one index row keyed below 0, if any
};
constexpr SaleSource storeSalesSource{
    "SELECT id, number, register_name, occurred_at, total, voided FROM store_sales",
    "SELECT rowid & 2147483647, rowid FROM store_sales_search WHERE store_sales_search MATCH ? "
    "AND rowid > ? ORDER BY rowid LIMIT ?",
    "SELECT -rowid FROM store_sales_search WHERE store_sales_search MATCH ? AND rowid < 0 LIMIT ?",
    "store_sales.rowid IN (SELECT value FROM json_each(?))",
    "SELECT 1 FROM store_sales_search WHERE rowid < 0 LIMIT 1"};
// The till's own register and voids are added by the read.
constexpr SaleSource salesSource{
    "SELECT id, number, '', occurred_at, total, 0 FROM sales",
    "SELECT rowid & 2147483647, rowid FROM sales_search WHERE sales_search MATCH ? "
    "AND rowid > ? ORDER BY rowid LIMIT ?",
    "SELECT -rowid FROM sales_search WHERE sales_search MATCH ? AND rowid < 0 LIMIT ?",
    "sales.rowid IN (SELECT value FROM json_each(?))",
    "SELECT 1 FROM sales_search WHERE rowid < 0 LIMIT 1"};

// The source's summaries that pass `where`, followed by `rest` (an order and a limit). Only the
// six columns listed are read: a pulled sale's document stays where it is.
std::vector<SaleSummary> summariesWhere(SqliteConnection& connection, const SaleSource& source,
                                        const Expr& where, const Expr& rest = {})
{
    auto statement =
        connection.prepare(std::string(source.summaries.text()) + " WHERE " + where.sql + rest.sql);
    int parameter = 0;
    for (const Expr* part : {&where, &rest})
        for (const SqlValue& value : part->args)
            statement.bindValue(++parameter, value);
    std::vector<SaleSummary> rows;
    while (statement.step())
        rows.push_back(SaleSummary{SqlTraits<std::string>::fromSql(statement.value(0)),
                                   SqlTraits<std::string>::fromSql(statement.value(1)),
                                   SqlTraits<std::string>::fromSql(statement.value(2)),
                                   SqlTraits<DateTime>::fromSql(statement.value(3)),
                                   SqlTraits<std::int64_t>::fromSql(statement.value(4)),
                                   SqlTraits<bool>::fromSql(statement.value(5))});
    return rows;
}

// Newest first, ties in the order of the (occurred_at, number, id) index; each sale once.
void sortNewestFirst(std::vector<SaleSummary>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const SaleSummary& a, const SaleSummary& b) {
        if (a.occurredAt != b.occurredAt)
            return a.occurredAt > b.occurredAt;
        if (a.number != b.number)
            return a.number > b.number;
        return a.id > b.id;
    });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const SaleSummary& a, const SaleSummary& b) { return a.id == b.id; }),
               rows.end());
}

void append(std::vector<SaleSummary>& to, std::vector<SaleSummary> more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<SaleSummary> listedRows(SqliteConnection& connection, const SaleSource& source,
                                    const Expr& condition, const std::vector<std::int64_t>& rowids)
{
    if (rowids.empty())
        return {};
    std::string list;
    for (const std::int64_t rowid : rowids)
        list += (list.empty() ? "[" : ",") + std::to_string(rowid);
    return summariesWhere(connection, source, condition && customExpr(source.listed, {list + "]"}));
}

// The rowids of the matches whose time or rowid the keys could not hold; nothing when there are
// more than indexedAtMost.
std::optional<std::vector<std::int64_t>>
unkeyedMatches(SqliteConnection& connection, const SaleSource& source, const std::string& query)
{
    // Matching costs as much as the newest matches did, and there is seldom a row to match: a
    // scan of the keys below 0, which are the index's first rows, says whether there is one.
    if (!connection.prepare(source.unkeyed.text()).step())
        return std::vector<std::int64_t>{};
    auto unordered = connection.prepare(source.unordered.text());
    unordered.bind(1, query).bind(2, indexedAtMost + 1);
    std::vector<std::int64_t> rowids;
    while (unordered.step())
        rowids.push_back(unordered.int64(0));
    if (static_cast<std::int64_t>(rowids.size()) > indexedAtMost)
        return std::nullopt;
    return rowids;
}

// The source's newest rows that pass the condition, read from the index's matches in time
// order: a hand of matches at a time until a page passes, then every row of the page's last
// second, whose numbers decide the ties, and the matches the keys could not order. Nothing when
// the index hands over indexedAtMost matches without a page passing.
std::optional<std::vector<SaleSummary>> newestIndexed(SqliteConnection& connection,
                                                      const SaleSource& source,
                                                      const std::string& query,
                                                      const Expr& condition)
{
    std::vector<SaleSummary> rows;
    std::int64_t handedOver = 0;
    std::int64_t after = 0;
    for (std::int64_t hand = firstHand; rows.size() < StoreDocuments::recentLimit;
         hand = std::min(2 * hand, indexedAtMost - handedOver)) {
        if (hand <= 0)
            return std::nullopt;
        auto newest = connection.prepare(source.newest.text());
        newest.bind(1, query).bind(2, after).bind(3, hand);
        std::vector<std::int64_t> rowids;
        for (; newest.step(); after = newest.int64(1))
            rowids.push_back(newest.int64(0));
        handedOver += static_cast<std::int64_t>(rowids.size());
        append(rows, listedRows(connection, source, condition, rowids));
        if (static_cast<std::int64_t>(rowids.size()) < hand)
            break;
    }
    if (rows.size() >= StoreDocuments::recentLimit) {
        sortNewestFirst(rows);
        const DateTime last = rows[StoreDocuments::recentLimit - 1].occurredAt;
        append(rows,
               summariesWhere(connection, source,
                              condition && customExpr("occurred_at = ?", {toSql(last)})));
    }

    const auto unkeyed = unkeyedMatches(connection, source, query);
    if (!unkeyed)
        return std::nullopt;
    append(rows, listedRows(connection, source, condition, *unkeyed));

    sortNewestFirst(rows);
    if (rows.size() > StoreDocuments::recentLimit)
        rows.erase(rows.begin() + StoreDocuments::recentLimit, rows.end());
    return rows;
}

// The source's newest rows that pass the condition (a LIKE of the number, and more), newest
// first, ties in the order of the (occurred_at, number, id) index. The index query
// (fullTextQueryOfLike) only narrows what is read; the condition still decides, as the index
// folds more than ASCII letter case. Without one, or when the index gives up, the source is
// walked newest first until a page passes.
std::vector<SaleSummary> newestMatches(SqliteConnection& connection, const SaleSource& source,
                                       const std::string& query, const Expr& condition)
{
    if (!query.empty()) {
        if (auto rows = newestIndexed(connection, source, query, condition))
            return std::move(*rows);
    }
    return summariesWhere(connection, source, condition,
                          customExpr(" ORDER BY occurred_at DESC, number DESC, id DESC LIMIT ?",
                                     {static_cast<std::int64_t>(StoreDocuments::recentLimit)}));
}

} // namespace

core::LineReturns ReturnableLine::returns() const
{
    return core::LineReturns(core::SoldLine{quantity, baseQuantity, lineTotal, taxAmount},
                             returnedBaseQuantity, refunded, refundedTax);
}

bool StoreSaleView::hasReturns() const
{
    return std::any_of(lines.begin(), lines.end(), [](const ReturnableLine& line) {
        return !line.returnedBaseQuantity.isZero();
    });
}

QuotationView::QuotationView(Json document, std::string status)
    : document(std::move(document)), status(std::move(status)),
      shown(readQuotationRecord(this->document))
{
}

std::string QuotationView::id() const
{
    return requiredText(document, "id");
}

std::int64_t QuotationView::total() const
{
    return requiredInteger(document, "total");
}

std::vector<Json> QuotationView::lines() const
{
    const Json& list = requiredMember(document, "lines");
    if (!list.is_array())
        wrongType("lines", "a list");
    std::vector<Json> lines;
    for (const Json& line : list) {
        if (!line.is_object())
            wrongType("lines", "a list of objects");
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> QuotationView::approvedBy() const
{
    return core::textMember(document, "approved_by");
}

std::string StoreDocuments::registerName(SqliteConnection& connection) const
{
    const auto stored = DeviceValueAccess::jsonValue(connection, DeviceKeys::cashRegister);
    return stored ? core::textMember(*stored, "name").value_or("") : "";
}

std::vector<SaleSummary> StoreDocuments::recentSales(SqliteConnection& connection,
                                                     const std::string& search) const
{
    // Bound as a value: a "%" or "_" typed in the search is a wildcard, never SQL. LIKE ignores
    // the case of ASCII letters, as the search does, and the number is matched straight from
    // the index, without a function called for every row.
    const std::string text = trimmed(search);
    const std::string pattern = "%" + text + "%";
    const std::string query = fullTextQueryOfLike(text);
    const std::string ownRegister = registerName(connection);
    const Expr matches = customExpr("number LIKE ?", {pattern});

    // Each source gives only its newest matches, so a search over a long history reads a page
    // of rows rather than all of them. A sale known both ways is listed as the store's document.
    std::vector<SaleSummary> summaries =
        newestMatches(connection, storeSalesSource, query, matches);
    // Asked of each local sale the walk reaches, through the store's key, rather than by
    // gathering every matching store sale first.
    const Expr notPulled = customExpr("NOT EXISTS (SELECT 1 FROM store_sales s WHERE s.id = "
                                      "sales.id AND s.number LIKE ?)",
                                      {pattern});
    for (SaleSummary& sale : newestMatches(connection, salesSource, query, matches && notPulled)) {
        sale.registerName = ownRegister;
        summaries.push_back(std::move(sale));
    }

    std::stable_sort(
        summaries.begin(), summaries.end(),
        [](const SaleSummary& a, const SaleSummary& b) { return a.occurredAt > b.occurredAt; });
    if (summaries.size() > recentLimit)
        summaries.resize(recentLimit);

    std::vector<std::string> ids;
    ids.reserve(summaries.size());
    for (const SaleSummary& summary : summaries)
        ids.push_back(summary.id);
    const auto& voids = m_database.saleVoids();
    std::set<std::string> voided;
    for (const SaleVoid& row : select(connection, voids).where(isIn(voids.saleId(), ids)).get())
        voided.insert(row.saleId());
    for (SaleSummary& summary : summaries)
        summary.voided = summary.voided || voided.contains(summary.id);
    return summaries;
}

std::optional<StoreSaleView> StoreDocuments::sale(SqliteConnection& connection,
                                                  const std::string& saleId) const
{
    const auto& storeSales = m_database.storeSales();
    const auto& sales = m_database.sales();
    const auto storeRow =
        select(connection, storeSales).where(storeSales.id() == saleId).getSingleOrNull();
    const auto localRow = select(connection, sales).where(sales.id() == saleId).getSingleOrNull();
    if (!storeRow && !localRow)
        return std::nullopt;

    StoreSaleView view;
    view.saleId = saleId;
    if (storeRow && storeRow->voided()) {
        view.voided = true;
    } else {
        const auto& voids = m_database.saleVoids();
        view.voided =
            select(connection, voids).where(voids.saleId() == saleId).getSingleOrNull().has_value();
    }

    // The store's document already counts the returns the server has taken in.
    const auto& returns = m_database.returns();
    std::vector<std::string> countedReturns;
    for (const SaleReturn& row :
         select(connection, returns).where(returns.saleId() == saleId).get()) {
        if (!storeRow || !row.reflected())
            countedReturns.push_back(row.id());
    }
    const auto& returnLines = m_database.returnLines();
    const auto localReturnLines =
        select(connection, returnLines).where(isIn(returnLines.returnId(), countedReturns)).get();
    const auto lots = saleLots(connection, saleId);

    std::map<std::int64_t, Returned> returned;
    if (storeRow) {
        const Json document = documentOf(storeRow->document());
        for (const Json& entry : optionalList(document, "returned")) {
            Returned& figures = returned[requiredInteger(entry, "line_no")];
            if (const Json* base = core::findMember(entry, "returned_base_quantity"))
                figures.baseQuantity = decimalOf(*base);
            figures.refunded = integerOr0(entry, "refunded");
            figures.refundedTax = integerOr0(entry, "refunded_tax");
        }
        const Json& lines = requiredMember(document, "lines");
        if (!lines.is_array())
            wrongType("lines", "a list");
        for (const Json& line : lines) {
            ReturnableLine sold{
                .lineNo = requiredInteger(line, "line_no"),
                .variantId = requiredText(line, "variant_id"),
                .name = lineName(line),
                .quantity = decimalOf(requiredMember(line, "quantity")),
                .baseQuantity = decimalOf(requiredMember(line, "base_quantity")),
                .lineTotal = requiredInteger(line, "line_total"),
                .taxAmount = requiredInteger(line, "tax_amount"),
            };
            const Json* lot = core::findMember(line, "lot");
            sold.lot = lot ? core::LineLot::fromJson(*lot) : std::nullopt;
            view.lines.push_back(std::move(sold));
        }
        for (const Json& payment : optionalList(document, "payments"))
            view.payments.push_back(
                core::Payment{requiredText(payment, "method"), requiredInteger(payment, "amount")});
        view.number = storeRow->number();
        view.registerName = storeRow->registerName();
        view.occurredAt = storeRow->occurredAt();
        view.total = storeRow->total();
        if (localRow)
            view.shiftId = localRow->shiftId();
    } else {
        const auto& saleLines = m_database.saleLines();
        for (const SaleLine& line :
             select(connection, saleLines).where(saleLines.saleId() == saleId).get())
            view.lines.push_back(ReturnableLine{
                .lineNo = line.lineNo(),
                .variantId = line.variantId(),
                .name = line.name(),
                .quantity = storedDecimal(line.quantity()),
                .baseQuantity = storedDecimal(line.baseQuantity()),
                .lineTotal = line.lineTotal(),
                .taxAmount = line.taxAmount(),
            });
        const auto& payments = m_database.salePayments();
        for (const SalePayment& payment :
             select(connection, payments).where(payments.saleId() == saleId).get())
            view.payments.push_back(core::Payment{payment.method(), payment.amount()});
        view.number = localRow->number();
        view.registerName = registerName(connection);
        view.occurredAt = localRow->occurredAt();
        view.total = localRow->total();
        view.shiftId = localRow->shiftId();
    }

    for (const ReturnLine& line : localReturnLines) {
        Returned& figures = returned[line.lineNo()];
        figures.baseQuantity =
            figures.baseQuantity.add(storedDecimal(line.baseQuantity()), quantityScale);
        figures.refunded += line.amount();
        figures.refundedTax += line.taxAmount();
    }

    std::vector<std::string> variantIds;
    for (const ReturnableLine& line : view.lines)
        variantIds.push_back(line.variantId);
    const auto decimals = allowsDecimal(connection, variantIds);
    for (ReturnableLine& line : view.lines) {
        const auto allows = decimals.find(line.variantId);
        line.allowsDecimal = allows == decimals.end() || allows->second;
        if (!line.lot) {
            const auto lot = lots.find(line.lineNo);
            if (lot != lots.end())
                line.lot = lot->second;
        }
        const auto figures = returned.find(line.lineNo);
        if (figures != returned.end()) {
            line.returnedBaseQuantity = figures->second.baseQuantity;
            line.refunded = figures->second.refunded;
            line.refundedTax = figures->second.refundedTax;
        } else {
            line.returnedBaseQuantity = Returned{}.baseQuantity;
        }
    }
    return view;
}

std::map<std::string, bool>
StoreDocuments::allowsDecimal(SqliteConnection& connection,
                              const std::vector<std::string>& variantIds) const
{
    const auto& variants = m_database.variants();
    const auto& products = m_database.products();
    const auto& units = m_database.units();
    std::map<std::string, bool> allows;
    const auto rows = select(connection, variants)
                          .join(products, products.id() == variants.productId())
                          .leftJoin(units, units.id() == products.unitId())
                          .where(isIn(variants.id(), variantIds))
                          .get();
    for (const JoinedRow& row : rows) {
        const auto unit = row.readOrNull(units);
        allows.insert_or_assign(row.read(variants).id(), !unit || unit->allowsDecimal());
    }
    return allows;
}

std::vector<QuotationView> StoreDocuments::openQuotations(SqliteConnection& connection) const
{
    std::vector<QuotationView> views;
    std::set<std::string> localIds;
    for (const LocalQuotation& row : select(connection, m_database.quotations()).get()) {
        localIds.insert(row.id());
        if (row.state() == "open")
            views.push_back(QuotationView{documentOf(row.document()), "open"});
    }
    // A quotation converted or cancelled here stays hidden while the store's copy is open.
    for (const OpenQuotation& row : select(connection, m_database.openQuotations()).get()) {
        if (!localIds.contains(row.id()))
            views.push_back(QuotationView{documentOf(row.document()), "open"});
    }
    std::vector<std::pair<core::CalendarDate, QuotationView>> dated;
    dated.reserve(views.size());
    // A copy without a readable day cannot be sorted or honoured; the pull logs and refuses
    // such rows, so only a file written before can still hold one.
    for (QuotationView& view : views)
        if (const auto day = validUntilOf(view.document))
            dated.emplace_back(*day, std::move(view));
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first.isBefore(b.first); });
    views.clear();
    for (auto& [day, view] : dated)
        views.push_back(std::move(view));
    return views;
}

std::optional<QuotationView> StoreDocuments::quotation(SqliteConnection& connection,
                                                       const std::string& quotationId) const
{
    const auto& local = m_database.quotations();
    if (const auto row =
            select(connection, local).where(local.id() == quotationId).getSingleOrNull())
        return QuotationView{documentOf(row->document()), row->state()};
    const auto& store = m_database.openQuotations();
    if (const auto row =
            select(connection, store).where(store.id() == quotationId).getSingleOrNull())
        return QuotationView{documentOf(row->document()), "open"};
    return std::nullopt;
}

QCoro::Task<std::vector<SaleSummary>> StoreDocuments::recentSales(std::string search) const
{
    co_return co_await m_database.run(
        [this, &search](SqliteConnection& connection) { return recentSales(connection, search); });
}

QCoro::Task<std::optional<StoreSaleView>> StoreDocuments::sale(std::string saleId) const
{
    co_return co_await m_database.run(
        [this, &saleId](SqliteConnection& connection) { return sale(connection, saleId); });
}

QCoro::Task<std::vector<QuotationView>> StoreDocuments::openQuotations() const
{
    co_return co_await m_database.run(
        [this](SqliteConnection& connection) { return openQuotations(connection); });
}

QCoro::Task<std::optional<QuotationView>> StoreDocuments::quotation(std::string quotationId) const
{
    co_return co_await m_database.run([this, &quotationId](SqliteConnection& connection) {
        return quotation(connection, quotationId);
    });
}

} // namespace pos::app
