// The catalogue search's statement for each plan, and the plan chosen for a search and category.
#include "pos_app/pos/catalog_query.h"

#include "pos_app/pos/catalog_kept_answers.h"
#include "pos_app/pos/full_text_query.h"

#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/pos/catalog_item.h"

#include <algorithm>
#include <utility>

namespace pos::app {

namespace {

constexpr std::string_view columns =
    "SELECT v.id AS variant_id, p.name AS product_name, v.name AS variant_name, v.price, "
    "p.category_id, p.tax_id, t.rate AS tax_rate, p.tax_inclusive, s.quantity AS stock ";
// What ordering the matches needs: their rows and names, so only the first 200 are joined to
// the rest.
constexpr std::string_view rowColumns =
    "SELECT v.rowid AS variant_row, p.rowid AS product_row, p.name AS product_name, "
    "v.name AS variant_name ";
constexpr std::string_view variantsFirst =
    "FROM variants v JOIN products p ON p.id = v.product_id ";
// Where the variants lead, each one's product is read from the index of the sellable products by
// id, which holds every column a listing reads of it (SQLite, knowing the table's key unique,
// would rather read the key's index and then the row).
constexpr std::string_view productOfVariant =
    "CROSS JOIN products p INDEXED BY products_sellable_by_id ON p.id = v.product_id ";
// The variants found first lead (their rowids or ids are known), so a category is tested on
// each rather than walked.
const std::string foundFirst = "FROM variants v " + std::string(productOfVariant);
// The variant of each full-text match: the index's rowid is its own key, not the variant's.
const std::string matchedVariant = catalogSearchVariantRow("rowid");
// The full-text matches lead, so a category is tested on each match rather than walked.
const std::string fullTextFirst = "FROM catalog_search cs CROSS JOIN variants v ON v.rowid = " +
    catalogSearchVariantRow("cs.rowid") + " " + std::string(productOfVariant);
// SQLite keeps the written order of a CROSS JOIN: products are the outer loop, read in name
// order through their index, so the listing stops after 200 rows; only variants of products
// of one name are sorted among themselves.
constexpr std::string_view productsFirst =
    "FROM products p CROSS JOIN variants v ON v.product_id = p.id ";
// A variant's stock is read from the index that holds its quantity, not the key's index and the
// row.
constexpr std::string_view joins =
    "LEFT JOIN taxes t ON t.id = p.tax_id "
    "LEFT JOIN stock_levels s INDEXED BY stock_levels_quantity ON s.variant_id = v.id ";
constexpr std::string_view sellable =
    "WHERE v.is_active = 1 AND p.is_active = 1 AND p.approval_status = 'approved'";
constexpr std::string_view inCategory = " AND p.category_id = ?";
// The same where the variants lead: tested on each product they lead to, never a way to find
// products (SQLite would read the category's products for every variant).
constexpr std::string_view ofCategory = " AND +p.category_id = ?";
// One or two characters in the product's name, the variant's name or its SKU.
constexpr std::string_view shortLike =
    " AND (p.name LIKE ? ESCAPE '\\' OR v.name LIKE ? ESCAPE '\\' OR v.sku LIKE ? ESCAPE '\\' OR ";
constexpr std::string_view barcodeOfVariant =
    "EXISTS (SELECT 1 FROM barcodes b WHERE b.variant_id = v.id AND b.code = ?))";
// The variants of the barcode, looked up once for the statement, not once per variant it
// passes; and tested on each variant only when there is such a barcode at all. Binds the code
// twice.
constexpr std::string_view barcodeVariants =
    "(SELECT 1 FROM barcodes b WHERE b.code = ?) AND "
    "v.id IN (SELECT b.variant_id FROM barcodes b WHERE b.code = ?))";
constexpr std::string_view fullTextMatch = " AND catalog_search MATCH ?";
// The variants of the barcode that the full-text match does not list already; their matches
// are only found when the barcode has a variant to test.
const std::string barcodeNotMatched =
    " AND v.id IN (SELECT b.variant_id FROM barcodes b WHERE b.code = ?) AND v.rowid NOT IN "
    "(SELECT " +
    matchedVariant + " FROM catalog_search WHERE catalog_search MATCH ?)";
const std::string fullTextOrBarcode = "rowid IN (SELECT " + matchedVariant +
    " FROM catalog_search WHERE catalog_search MATCH ? "
    "UNION SELECT bv.rowid FROM barcodes b JOIN variants bv ON bv.id = b.variant_id WHERE b.code = "
    "?)";
const std::string fullTextSearch = " AND v." + fullTextOrBarcode;
// The same condition as a test of each variant the walk reaches: without the unary plus SQLite
// would seek every match in every product's variants.
const std::string walkedFullTextSearch = " AND +v." + fullTextOrBarcode;
// The full-text match of printable ASCII text as a LIKE on the same texts: the index folds the
// case of ASCII letters as LIKE does, so a variant whose names and SKU are ASCII matches by
// both or neither. Only a variant with other characters (which the index may fold onto ASCII
// letters) is looked up in the index, whose matches are then found once for the statement.
// Unlike the index, the LIKE needs no match of every variant before the walk starts.
const std::string asciiLike =
    " AND ((p.name || ' ' || coalesce(v.name, '')) LIKE ? ESCAPE '\\' OR "
    "coalesce(v.sku, '') LIKE ? ESCAPE '\\' OR "
    "(octet_length(p.name || coalesce(v.name, '') || coalesce(v.sku, '')) <> "
    "length(p.name || coalesce(v.name, '') || coalesce(v.sku, '')) AND "
    "+v.rowid IN (SELECT " +
    matchedVariant + " FROM catalog_search WHERE catalog_search MATCH ?)) OR ";
// A product's variants in the order a person counts them ("Design 2" before "Design 10"); the
// products keep their index's order, which the listing walks.
constexpr std::string_view order = " ORDER BY p.name, v.name COLLATE natural_order LIMIT 200";
constexpr std::string_view rowOrder =
    " ORDER BY product_name, variant_name COLLATE natural_order LIMIT 200";
constexpr std::string_view listedOrder = " ORDER BY p.name, v.name COLLATE natural_order";
// The matches read in the index's order (the variants' rowids as a JSON array), and the
// barcode's variants among the rest: the index is not read again.
constexpr std::string_view streamedMatch = " AND v.rowid IN (SELECT value FROM json_each(?))";
constexpr std::string_view notStreamed = " AND v.rowid NOT IN (SELECT value FROM json_each(?))";
constexpr std::string_view barcodeOnly =
    " AND v.id IN (SELECT b.variant_id FROM barcodes b WHERE b.code = ?)";
// The matches of the full-text query in the index's order, with their keys: the index holds the
// sellable variants alone, so only a condition on their names or a category needs their rows.
const std::string streamedKeys = "SELECT rowid, " + matchedVariant +
    " FROM catalog_search WHERE catalog_search MATCH ? ORDER BY rowid";
// The same with each match's variant and product, for a condition or a category; a category is
// first told by the bits of the match's key, so only the matches that may be of it are joined.
const std::string streamedMatches = "SELECT cs.rowid, v.rowid FROM catalog_search cs CROSS JOIN "
                                    "variants v ON v.rowid = " +
    catalogSearchVariantRow("cs.rowid") + " " + std::string(productOfVariant) +
    std::string(sellable) + " AND catalog_search MATCH ?";
// The same matches where the condition may fail only on those of texts that are not plain: only
// they are joined to their variant and product to test it.
const std::string streamedUnlessPlain = "SELECT cs.rowid, " + catalogSearchVariantRow("cs.rowid") +
    " FROM catalog_search cs WHERE catalog_search MATCH ? AND (" +
    catalogSearchIsPlain("cs.rowid") + " OR EXISTS (SELECT 1 " + std::string(foundFirst) +
    std::string(sellable) + " AND v.rowid = " + catalogSearchVariantRow("cs.rowid");
const std::string streamedOfCategory =
    " AND " + catalogSearchMayBeOf("cs.rowid", "?") + std::string(inCategory);
// The bits of a category in the search index's keys.
const std::string categoryBitsOf = "SELECT " + catalogSearchCategoryOf("?1");
constexpr std::string_view inIndexOrder = " ORDER BY cs.rowid";
// The same matches with the barcode's variants, for a listing that reads every match whole.
constexpr std::string_view streamedOrBarcode =
    " AND v.rowid IN (SELECT value FROM json_each(?) UNION SELECT bv.rowid FROM barcodes b "
    "JOIN variants bv ON bv.id = b.variant_id WHERE b.code = ?)";
// The index's terms that begin with one or two characters.
constexpr std::string_view termsBeginningWith =
    "SELECT term, doc FROM temp.catalog_search_term_rows WHERE term >= ? AND term < ? LIMIT ?";
// The search index's terms with the variants that hold them, and with how many variants hold
// each (counting those of a range reads a row a term, not one an instance), for this
// connection only.
constexpr std::string_view searchTerms =
    "CREATE VIRTUAL TABLE IF NOT EXISTS temp.catalog_search_terms USING "
    "fts5vocab(main, catalog_search, instance); "
    "CREATE VIRTUAL TABLE IF NOT EXISTS temp.catalog_search_term_rows USING "
    "fts5vocab(main, catalog_search, row)";

// What a listing holds at most (the statements' LIMIT).
constexpr std::size_t listedAtMost = 200;
// Longer texts are matched through the index alone: their LIKE pattern would grow towards
// SQLite's limit on patterns, and such texts match few variants anyway.
constexpr std::size_t longestLikeText = 200;
// A text of this many digits or more is a scanned or typed code: it matches few variants.
constexpr std::size_t shortestCode = 8;

enum Column {
    variantId,
    productName,
    variantName,
    price,
    categoryId,
    taxId,
    taxRate,
    taxInclusive,
    stock
};

// The stored tax rate as a decimal. A listing's rows share a few rates, so the last one read on
// this thread is kept rather than parsed again for every row.
std::optional<core::Decimal> taxRateOf(const std::string& text)
{
    thread_local std::string lastText;
    thread_local std::optional<core::Decimal> lastRate;
    if (!lastRate || text != lastText) {
        lastRate = core::Decimal::tryParse(text);
        lastText = text;
        if (!lastRate)
            return std::nullopt;
    }
    return lastRate;
}

// The text matched as itself inside a LIKE pattern: "1%" finds "1%", not every name with a 1.
std::string likeLiteral(std::string_view text)
{
    std::string literal;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal;
}

std::string containing(std::string_view text)
{
    return "%" + likeLiteral(text) + "%";
}

// Printable ASCII only: LIKE and the search index agree on how such a text's case folds.
bool printableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool isCode(std::string_view text)
{
    return text.size() >= shortestCode &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How the statement finds its rows: which table leads, and the search's condition with its
// values.
struct Search {
    std::string_view source;
    std::string condition;
    std::vector<SqlValue> args;
};

bool isShort(std::string_view search)
{
    return characterCount(search) <= 2;
}

// Where the index's terms cannot reach, one or two characters are found through the indexes
// of the variants' name and SKU ends and the products' name ends (folded as LIKE does).
// The terms: every three characters of the search row, which holds the product's name, a
// blank and the variant's name, and apart the SKU.
const std::string termsFrom = "SELECT " + catalogSearchVariantRow("doc") +
    " FROM temp.catalog_search_terms WHERE term >= ? AND term < ?";
constexpr std::string_view termCountsFrom =
    "SELECT doc FROM temp.catalog_search_term_rows WHERE term >= ? AND term < ?";
// Two characters begin a term unless they end the variant's name or SKU.
constexpr std::string_view nameEndIs =
    "SELECT rowid FROM variants WHERE is_active = 1 AND lower(substr(name, -2)) = ?";
constexpr std::string_view skuEndIs =
    "SELECT rowid FROM variants WHERE is_active = 1 AND lower(substr(sku, -2)) = ?";
// One character begins a term unless it is one of the last two of the variant's name or SKU,
// or the last of a product's name that a variant without a name follows.
constexpr std::string_view nameEndFrom = "SELECT rowid FROM variants WHERE is_active = 1 AND "
                                         "lower(substr(name, -2)) >= ? AND "
                                         "lower(substr(name, -2)) < ?";
constexpr std::string_view skuEndFrom = "SELECT rowid FROM variants WHERE is_active = 1 AND "
                                        "lower(substr(sku, -2)) >= ? AND "
                                        "lower(substr(sku, -2)) < ?";
constexpr std::string_view nameLastIs =
    "SELECT rowid FROM variants WHERE is_active = 1 AND lower(substr(name, -1)) = ?";
constexpr std::string_view skuLastIs =
    "SELECT rowid FROM variants WHERE is_active = 1 AND lower(substr(sku, -1)) = ?";
constexpr std::string_view productNameLastIs =
    "SELECT ev.rowid FROM products ep JOIN variants ev ON ev.product_id = ep.id "
    "WHERE ep.is_active = 1 AND lower(substr(ep.name, -1)) = ? AND ev.is_active = 1 AND "
    "coalesce(ev.name, '') = ''";
constexpr std::string_view barcodeIs = "SELECT bv.rowid FROM barcodes b JOIN variants bv ON "
                                       "bv.id = b.variant_id WHERE b.code = ?";

// One source of candidates with its values, and where its rows are many, a statement with the
// same values whose rows' first column adds up to at least their number.
struct CandidateSource {
    std::string_view select;
    std::vector<SqlValue> args;
    std::string_view countedBy = {};
};

// Texts from `text` up to, not including, the next text of as many bytes: every text that
// begins with it lies between.
std::pair<std::string, std::string> beginningWith(std::string text)
{
    std::string next = text;
    ++next.back(); // no byte of UTF-8 is 0xFF, so this never wraps
    return {std::move(text), std::move(next)};
}

// Every variant a LIKE of one or two characters can match, and the barcode's; nothing when the
// index cannot fold the text (not UTF-8).
std::optional<std::vector<CandidateSource>> shortCandidateSources(SqliteConnection& connection,
                                                                  std::string_view search)
{
    const auto folded = trigramFold(connection, search);
    if (!folded)
        return std::nullopt;
    openCatalogSearchTerms(connection);
    const auto [termFrom, termTo] = beginningWith(*folded);
    const std::string lower = asciiLower(search);
    std::vector<CandidateSource> sources = {{termsFrom, {termFrom, termTo}, termCountsFrom}};
    if (characterCount(search) == 2) {
        sources.push_back({nameEndIs, {lower}});
        sources.push_back({skuEndIs, {lower}});
    } else {
        const auto [endFrom, endTo] = beginningWith(lower);
        sources.push_back({nameEndFrom, {endFrom, endTo}});
        sources.push_back({nameLastIs, {lower}});
        sources.push_back({skuEndFrom, {endFrom, endTo}});
        sources.push_back({skuLastIs, {lower}});
        sources.push_back({productNameLastIs, {lower}});
    }
    sources.push_back({barcodeIs, {std::string(search)}});
    return sources;
}

// The candidates as a condition on the variant.
Search candidatesOf(const std::vector<CandidateSource>& sources)
{
    Search search{foundFirst, " AND v.rowid IN (", {}};
    for (const auto& source : sources) {
        search.condition.append(&source == &sources.front() ? "" : " UNION ").append(source.select);
        search.args.insert(search.args.end(), source.args.begin(), source.args.end());
    }
    search.condition += ")";
    return search;
}

// The source's candidates, counted until there are `atMost`.
std::int64_t countOf(SqliteConnection& connection, const CandidateSource& source,
                     std::int64_t atMost)
{
    const bool summed = !source.countedBy.empty();
    auto statement = connection.prepare(summed ? std::string(source.countedBy)
                                               : "SELECT count(*) FROM (" +
                                                std::string(source.select) + " LIMIT ?)");
    int at = 1;
    for (const auto& value : source.args)
        statement.bindValue(at++, value);
    if (!summed) {
        statement.bind(at, atMost);
        statement.step();
        return statement.int64(0);
    }
    std::int64_t count = 0;
    while (count < atMost && statement.step())
        count += statement.int64(0);
    return count;
}

// The candidates, counted by index entries (the search terms' by the variants each holds),
// source by source until they are more than `limit`.
std::int64_t candidateCount(SqliteConnection& connection,
                            const std::vector<CandidateSource>& sources, std::int64_t limit)
{
    std::int64_t count = 0;
    for (const auto& source : sources) {
        count += countOf(connection, source, limit - count + 1);
        if (count > limit)
            break;
    }
    return count;
}

bool candidatesAtMost(SqliteConnection& connection, const std::vector<CandidateSource>& sources,
                      std::int64_t limit)
{
    return candidateCount(connection, sources, limit) <= limit;
}

std::vector<SqlValue> shortArgs(std::string_view search)
{
    const std::string pattern = containing(search);
    return {pattern, pattern, pattern, std::string(search)};
}

// shortLike with the barcode tested as barcodeVariants does: a walk passes many variants.
std::string plannedShortSearch()
{
    return std::string(shortLike) + std::string(barcodeVariants);
}

std::vector<SqlValue> plannedShortArgs(std::string_view search)
{
    auto args = shortArgs(search);
    args.emplace_back(std::string(search));
    return args;
}

std::vector<SqlValue> fullTextArgs(std::string_view search)
{
    return {fullTextPhrase(search), std::string(search)};
}

Search plainSearch(std::string_view search)
{
    if (search.empty())
        return {productsFirst, {}, {}};
    if (isShort(search))
        return {variantsFirst, std::string(shortLike) + std::string(barcodeOfVariant),
                shortArgs(search)};
    return {variantsFirst, std::string(fullTextSearch), fullTextArgs(search)};
}

Search walkedSearch(std::string_view search)
{
    if (search.empty())
        return {productsFirst, {}, {}};
    if (isShort(search))
        return {productsFirst, plannedShortSearch(), plannedShortArgs(search)};
    if (printableAscii(search) && search.size() <= longestLikeText) {
        const std::string pattern = containing(search);
        return {
            productsFirst,
            std::string(asciiLike) + std::string(barcodeVariants),
            {pattern, pattern, fullTextPhrase(search), std::string(search), std::string(search)}};
    }
    return {productsFirst, std::string(walkedFullTextSearch), fullTextArgs(search)};
}

// The matches found first of three characters or more: the full-text ones and the barcode's.
std::vector<Search> fullTextMatched(std::string_view search)
{
    return {{fullTextFirst, std::string(fullTextMatch), {fullTextPhrase(search)}},
            {foundFirst,
             std::string(barcodeNotMatched),
             {std::string(search), fullTextPhrase(search)}}};
}

// The candidates of one or two characters, tested as the plain statement tests them.
Search shortMatched(const std::vector<CandidateSource>& sources, std::string_view search)
{
    Search matched = candidatesOf(sources);
    matched.condition += plannedShortSearch();
    const auto exact = plannedShortArgs(search);
    matched.args.insert(matched.args.end(), exact.begin(), exact.end());
    return matched;
}

// select, source, joins when every column is read, the sellable rows of the category that
// meet the search; the values are appended to args in statement order.
std::string filtered(std::string_view select, const Search& search,
                     const std::optional<std::string>& categoryId, std::vector<SqlValue>& args)
{
    std::string sql;
    sql.reserve(1200);
    sql.append(select).append(search.source);
    if (select == columns)
        sql.append(joins);
    sql.append(sellable);
    if (categoryId) {
        const bool productsMayLead =
            search.source == productsFirst || search.source == variantsFirst;
        sql.append(productsMayLead ? inCategory : ofCategory);
        args.emplace_back(*categoryId);
    }
    sql.append(search.condition);
    args.insert(args.end(), search.args.begin(), search.args.end());
    return sql;
}

CatalogStatement listing(const Search& search, const std::optional<std::string>& categoryId)
{
    CatalogStatement statement;
    statement.sql = filtered(columns, search, categoryId, statement.args);
    statement.sql.append(order);
    return statement;
}

// The rows of every search, one after the other; the values are appended to args.
std::string allOf(std::string_view select, const std::vector<Search>& searches,
                  const std::optional<std::string>& categoryId, std::vector<SqlValue>& args)
{
    std::string sql;
    for (const Search& search : searches) {
        if (&search != &searches.front())
            sql.append(" UNION ALL ");
        sql.append(filtered(select, search, categoryId, args));
    }
    return sql;
}

// The matches ordered by their names alone; only the first 200 are then joined to their
// taxes and stock and read whole.
CatalogStatement namesFirst(const std::vector<Search>& searches,
                            const std::optional<std::string>& categoryId)
{
    CatalogStatement statement;
    statement.sql = "WITH listed AS (";
    statement.sql.append(allOf(rowColumns, searches, categoryId, statement.args));
    statement.sql.append(rowOrder).append(") ").append(columns);
    statement.sql
        .append("FROM listed CROSS JOIN variants v ON v.rowid = listed.variant_row "
                "CROSS JOIN products p ON p.rowid = listed.product_row ")
        .append(joins)
        .append(listedOrder);
    return statement;
}

// The matches joined whole to their taxes and stock and ordered once. While they are no more
// than twice the listing this reads fewer rows than namesFirst, which reads the 200 listed twice.
CatalogStatement joinedWhole(const std::vector<Search>& searches,
                             const std::optional<std::string>& categoryId)
{
    CatalogStatement statement;
    statement.sql = allOf(columns, searches, categoryId, statement.args);
    statement.sql.append(rowOrder);
    return statement;
}

// The listing of the matches of `searches`, of which there are at most `matches`.
CatalogStatement listingOf(const std::vector<Search>& searches,
                           const std::optional<std::string>& categoryId, std::size_t matches)
{
    return matches <= 2 * listedAtMost ? joinedWhole(searches, categoryId)
                                       : namesFirst(searches, categoryId);
}

// The index's terms that begin with the folded text of one or two characters, read until there
// are more than streamedTermsAtMost or they are held by more than manyCandidates variants (each
// term's row counts its whole list).
struct Terms {
    std::vector<std::string> terms;
    bool many = false;       // held by more than manyCandidates: walked
    bool streamable = false; // no more than streamedTermsAtMost, each a phrase (no NUL)
};

Terms termsOf(SqliteConnection& connection, const std::string& folded)
{
    const auto [from, to] = beginningWith(folded);
    auto statement = connection.prepare(termsBeginningWith);
    statement.bind(1, from).bind(2, to).bind(3, static_cast<std::int64_t>(streamedTermsAtMost) + 1);
    Terms found{{}, false, true};
    std::int64_t holders = 0;
    while (statement.step()) {
        found.terms.push_back(statement.text(0));
        holders += statement.int64(1);
        found.many = holders > static_cast<std::int64_t>(manyCandidates);
        if (found.many || found.terms.size() > streamedTermsAtMost ||
            found.terms.back().find('\0') != std::string::npos) {
            found.streamable = false;
            return found;
        }
    }
    return found;
}

// Any of the terms, each as a phrase: a variant that holds one of them may hold the text.
std::string anyOf(const std::vector<std::string>& terms)
{
    std::string query;
    for (const auto& term : terms)
        query.append(query.empty() ? "" : " OR ").append(fullTextPhrase(term));
    return query;
}

// What the index matches, in the index's order: sellable variants of the category that meet the
// condition as well (the match narrows, the condition decides), which every match of plain texts
// meets when `plainMeet` (a LIKE of printable ASCII text).
struct Stream {
    std::string match;
    std::string condition = {};
    std::vector<SqlValue> args = {};
    bool plainMeet = false;
};

// Variants' rowids as a JSON array, as the statements bind them.
class RowList {
public:
    void add(std::int64_t row)
    {
        m_text.append(m_text.size() > 1 ? "," : "").append(std::to_string(row));
        ++m_size;
    }
    std::string text() const { return m_text + "]"; }
    std::size_t size() const { return m_size; }

private:
    std::string m_text = "[";
    std::size_t m_size = 0;
};

// Where a stream of the index's matches, read in key order, may end: after the first 200 in the
// order of their product names' leading bytes and the rest of those that share the leading bytes
// of the 200th, since among them any may come first by name; every variant keyed apart comes
// first and is kept. So the 200 listed are among the matches before the end, however many the
// index holds.
class StreamEnd {
public:
    // Whether the match of the key comes before the end; once one does not, none after it does.
    bool before(std::int64_t key)
    {
        const std::int64_t lead = key >> catalogSearchLeadShift;
        if (key >= 0 && m_inOrder >= listedAtMost && lead != m_lastLead)
            return false;
        if (key >= 0 && ++m_inOrder == listedAtMost)
            m_lastLead = lead;
        return true;
    }

private:
    std::size_t m_inOrder = 0;
    std::int64_t m_lastLead = -1;
};

// The streamed variants: those before the stream's end.
RowList streamed(SqliteConnection& connection, const Stream& stream,
                 const std::optional<std::string>& categoryId)
{
    std::vector<SqlValue> args = {stream.match};
    std::string sql = streamedKeys;
    if (!categoryId && !stream.condition.empty() && stream.plainMeet) {
        sql = streamedUnlessPlain;
        sql.append(stream.condition).append("))").append(inIndexOrder);
        args.insert(args.end(), stream.args.begin(), stream.args.end());
    } else if (categoryId || !stream.condition.empty()) {
        sql = streamedMatches;
        if (categoryId) {
            sql.append(streamedOfCategory);
            auto bits = connection.prepare(categoryBitsOf);
            bits.bind(1, *categoryId).step();
            args.emplace_back(bits.int64(0));
            args.emplace_back(*categoryId);
        }
        sql.append(stream.condition).append(inIndexOrder);
        args.insert(args.end(), stream.args.begin(), stream.args.end());
    }
    auto statement = connection.prepare(sql);
    for (std::size_t i = 0; i < args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), args[i]);
    RowList rows;
    StreamEnd end;
    while (statement.step() && end.before(statement.int64(0)))
        rows.add(statement.int64(1));
    return rows;
}

// The variants of the full-text matches of three characters or more, read once in key order:
// every one when they are no more than twice the listing, since they are then listed whole as
// the plain statement lists them (setting the rest aside would cost a second read of the 200
// listed); else, when `streaming`, the streamed ones.
struct FullTextRows {
    RowList rows;
    bool whole = false;
};

FullTextRows fullTextRows(SqliteConnection& connection, std::string_view search, bool streaming)
{
    auto statement = connection.prepare(streamedKeys);
    statement.bind(1, fullTextPhrase(search));
    RowList all;
    RowList beforeEnd;
    StreamEnd end;
    bool ended = !streaming;
    std::size_t count = 0;
    while ((count <= 2 * listedAtMost || !ended) && statement.step()) {
        const std::int64_t variant = statement.int64(1);
        if (++count <= 2 * listedAtMost)
            all.add(variant);
        ended = ended || !end.before(statement.int64(0));
        if (!ended)
            beforeEnd.add(variant);
    }
    if (count <= 2 * listedAtMost)
        return {all, true};
    return {beforeEnd, false};
}

// What the probe of the search found: the plan, and for one or two characters their candidate
// sources and the index's terms that begin with them, so the statement does not read them again.
struct Probe {
    CatalogPlan plan;
    std::optional<std::vector<CandidateSource>> shortSources = std::nullopt;
    std::optional<std::vector<std::string>> terms = std::nullopt;
    // Streamed: the candidates among the ends, at most fewMatches + 1.
    std::int64_t endCandidates = 0;
};

// One or two characters are walked when their candidates are many; else streamed when few terms
// begin with them and few variants end with them (read whole), else found first.
Probe shortProbe(SqliteConnection& connection, std::string_view search)
{
    auto sources = shortCandidateSources(connection, search);
    if (!sources)
        return {CatalogPlan::inNameOrder};
    const auto limit = static_cast<std::int64_t>(fewMatches);
    Terms terms = termsOf(connection, *trigramFold(connection, search));
    if (terms.many)
        return {CatalogPlan::inNameOrder};
    const std::vector<CandidateSource> ends(sources->begin() + 1, sources->end());
    if (terms.streamable)
        if (const auto endCandidates = candidateCount(connection, ends, limit);
            endCandidates <= limit)
            return {CatalogPlan::inSearchOrder, std::move(sources), std::move(terms.terms),
                    endCandidates};
    const bool few = candidatesAtMost(connection, *sources, limit);
    return {few ? CatalogPlan::matchesFirst : CatalogPlan::inNameOrder, std::move(sources)};
}

// What the probe of one or two characters reads: the index's terms, the ends of the variants' and
// products' names and SKUs, the barcodes.
const std::vector<std::string_view> probeReads = {"catalog_search", "variants", "products",
                                                  "barcodes"};

// The probe of one or two characters reads the index's terms and ends: its answer is kept on the
// connection until one of the tables it reads changes, since few such texts are typed again and
// again.
Probe probe(SqliteConnection& connection, std::string_view search)
{
    if (search.empty())
        return {CatalogPlan::inNameOrder};
    if (isCode(search))
        return {CatalogPlan::matchesFirst};
    if (isShort(search))
        return KeptAnswers<Probe>::on(connection, "pos.catalog.shortProbes", probeReads)
            .answer(connection, std::string(search),
                    [&connection, search] { return shortProbe(connection, search); });
    return {CatalogPlan::inSearchOrder};
}

// The listing of the streamed variants and of those the index does not hand over: for three
// characters or more the barcode's, for one or two those that end with them, and the barcode's.
CatalogStatement inSearchOrder(SqliteConnection& connection, std::string_view search,
                               const std::optional<std::string>& categoryId, const Probe& probed)
{
    const std::string text(search);
    if (!isShort(search)) {
        const FullTextRows found = fullTextRows(connection, search, !categoryId);
        if (found.whole)
            return listing({foundFirst, std::string(streamedOrBarcode), {found.rows.text(), text}},
                           categoryId);
        const RowList rows =
            categoryId ? streamed(connection, {fullTextPhrase(search)}, categoryId) : found.rows;
        // The barcode's variants are a few at most.
        return listingOf({{foundFirst, std::string(streamedMatch), {rows.text()}},
                          {foundFirst,
                           std::string(barcodeOnly) + std::string(notStreamed),
                           {text, rows.text()}}},
                         categoryId, rows.size());
    }
    const RowList rows = probed.terms->empty()
        ? RowList()
        : streamed(connection,
                   {anyOf(*probed.terms), plannedShortSearch(), plannedShortArgs(search),
                    printableAscii(search)},
                   categoryId);
    Search ends =
        shortMatched({probed.shortSources->begin() + 1, probed.shortSources->end()}, search);
    ends.condition += notStreamed;
    ends.args.emplace_back(rows.text());
    return listingOf({{foundFirst, std::string(streamedMatch), {rows.text()}}, ends}, categoryId,
                     rows.size() + static_cast<std::size_t>(probed.endCandidates));
}

// The listing by the plan; one or two characters are found first through their candidate
// sources, when there are any.
CatalogStatement plannedStatement(SqliteConnection& connection, std::string_view search,
                                  const std::optional<std::string>& categoryId, const Probe& probed)
{
    if (probed.plan == CatalogPlan::inSearchOrder)
        return inSearchOrder(connection, search, categoryId, probed);
    if (probed.plan == CatalogPlan::matchesFirst && !search.empty()) {
        // A code has a match or two: sorting them all is cheaper than setting the rest aside.
        if (isCode(search))
            return catalogItemsStatement(search, categoryId);
        if (!isShort(search))
            return namesFirst(fullTextMatched(search), categoryId);
        if (probed.shortSources)
            return namesFirst({shortMatched(*probed.shortSources, search)}, categoryId);
    }
    return listing(walkedSearch(search), categoryId);
}

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80; // every byte but a continuation byte starts a character
    return count;
}

void openCatalogSearchTerms(SqliteConnection& connection)
{
    connection.exec(searchTerms);
}

CatalogStatement catalogItemsStatement(std::string_view search,
                                       const std::optional<std::string>& categoryId)
{
    return listing(plainSearch(search), categoryId);
}

CatalogStatement plannedItemsStatement(SqliteConnection& connection, std::string_view search,
                                       const std::optional<std::string>& categoryId,
                                       CatalogPlan plan)
{
    Probe probed{plan};
    if (!search.empty() && !isCode(search) && isShort(search) && plan != CatalogPlan::inNameOrder) {
        probed.shortSources = shortCandidateSources(connection, search);
        if (probed.shortSources && plan == CatalogPlan::inSearchOrder)
            if (auto terms = termsOf(connection, *trigramFold(connection, search));
                terms.streamable) {
                probed.terms = std::move(terms.terms);
                probed.endCandidates = candidateCount(
                    connection, {probed.shortSources->begin() + 1, probed.shortSources->end()},
                    static_cast<std::int64_t>(fewMatches));
            }
        // Text the index cannot fold, or with too many terms to stream, is walked.
        if (!probed.shortSources || (plan == CatalogPlan::inSearchOrder && !probed.terms))
            probed.plan = CatalogPlan::inNameOrder;
    }
    if (plan == CatalogPlan::inSearchOrder && (search.empty() || isCode(search)))
        probed.plan = CatalogPlan::matchesFirst;
    return plannedStatement(connection, search, categoryId, probed);
}

CatalogPlan chooseCatalogPlan(SqliteConnection& connection, std::string_view search)
{
    return probe(connection, search).plan;
}

CatalogStatement chosenItemsStatement(SqliteConnection& connection, std::string_view search,
                                      const std::optional<std::string>& categoryId)
{
    return plannedStatement(connection, search, categoryId, probe(connection, search));
}

CatalogStatement catalogVariantStatement(const std::string& variantId)
{
    CatalogStatement statement;
    statement.sql = filtered(columns, {variantsFirst, " AND v.id = ?", {variantId}}, std::nullopt,
                             statement.args);
    return statement;
}

std::optional<CatalogItem> catalogItemFrom(const Statement& row)
{
    const auto optionalText = [&row](int column) {
        return row.isNull(column) ? std::nullopt : std::optional<std::string>(row.text(column));
    };
    const auto rate = taxRateOf(row.isNull(taxRate) ? std::string("0") : row.text(taxRate));
    if (!rate)
        return std::nullopt;
    const std::optional<std::string> variant = optionalText(variantName);
    const std::optional<std::string> stockText = optionalText(stock);
    std::string name = row.text(productName);
    if (variant && !variant->empty()) {
        name.reserve(name.size() + 1 + variant->size());
        name.append(" ").append(*variant);
    }
    return CatalogItem{
        .variantId = row.text(variantId),
        .name = std::move(name),
        .price = row.int64(price),
        .taxId = optionalText(taxId),
        .taxRate = *rate,
        .taxInclusive = row.int64(taxInclusive) != 0,
        .stock = stockText ? core::Decimal::tryParse(*stockText) : std::nullopt,
    };
}

} // namespace pos::app
