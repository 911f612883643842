// Writes and reads the product file.
#include "tests/support/product_csv.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace pos::test {
namespace {

using core::Decimal;

// Turns the fake catalogue into CSV text and takes such text back into it. Going out, each variant
// becomes a line whose amounts are divided into major units. Coming in, csvRows splits the text,
// the first row and the mapping fields settle where each column sits, and every further row is
// matched to a variant, checked, and then either changes it or adds a product. The check must come
// before the change, because the money conversions after it rely on the amounts being readable.
// Rows work on the live catalogue in order, so a row can match a product that an earlier one
// added.
std::string csvField(const std::string& text)
{
    // Text without a special character goes out bare. Otherwise it is wrapped and inner quotes are
    // doubled: Tea, 5" becomes "Tea, 5""", which csvRows reads back unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Ten to the power of digits, the minor units in one major unit: 2 gives 100, and 0 gives 1
// because the loop does not run. Above 18 digits the 64-bit integer would overflow.
Decimal scaleOf(int digits)
{
    std::int64_t scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    return Decimal::fromInt(scale);
}

std::string majorUnits(const Json& minor, int digits)
{
    // A null or missing amount becomes an empty cell, which keeps an unknown cost apart from a
    // cost of zero.
    if (!minor.is_number_integer())
        return {};
    return Decimal::fromInt(minor.get<std::int64_t>()).divide(scaleOf(digits), digits).toString();
}

// Minor units of a money text in major units; none when it is no amount, negative or finer than
// the currency.
std::optional<std::int64_t> minorUnits(const std::string& text, int digits)
{
    const auto amount = Decimal::tryParse(text);
    if (!amount || amount->isNegative() || amount->scale() > digits)
        return std::nullopt;
    // "12.5" at two digits becomes 1250. Amounts finer than the currency are already refused, so
    // bringing the product to scale 0 rounds nothing away.
    return amount->multiply(scaleOf(digits), 0).toInt();
}

std::string nameOf(const Json& rows, const Json& id)
{
    // Without this, a null id would equal the null default of a row that has no id and return that
    // row's name.
    if (!id.is_string())
        return {};
    for (const Json& row : rows)
        if (row.value("id", Json()) == id)
            return row.value("name", "");
    return {};
}

// The first exact match wins, case included. An unknown name gives null, so an import leaves the
// product without a category rather than making a new one.
Json idNamed(const Json& rows, const std::string& name)
{
    for (const Json& row : rows)
        if (!name.empty() && row.value("name", "") == name)
            return row["id"];
    return nullptr;
}

// Looks through unit barcodes and pack barcodes alike, so a new product's code may not repeat
// either kind.
bool codeTaken(const FakeCatalogue& catalogue, const std::string& code)
{
    for (const Json& product : catalogue.products)
        for (const Json& variant : product["variants"]) {
            for (const Json& barcode : variant.value("barcodes", Json::array()))
                if (barcode.value("code", "") == code)
                    return true;
            for (const Json& pack : variant.value("pack_sizes", Json::array()))
                if (pack.value("barcode", Json()) == code)
                    return true;
        }
    return false;
}

// The product and variant of that SKU, else of that unit barcode; none when neither is known.
std::pair<Json*, Json*> variantOf(FakeCatalogue& catalogue, const std::string& sku,
                                  const std::string& code)
{
    // The SKU is tried on the whole catalogue before any barcode, so when the two cells point at
    // different variants the SKU decides. The pointers lead into catalogue.products and may dangle
    // once another product is added.
    for (Json& product : catalogue.products)
        for (Json& variant : product["variants"])
            if (!sku.empty() && variant.value("sku", Json()) == sku)
                return {&product, &variant};
    // Also reached when the row has a SKU that nothing carries. Pack barcodes are not searched
    // here.
    for (Json& product : catalogue.products)
        for (Json& variant : product["variants"])
            for (const Json& barcode : variant.value("barcodes", Json::array()))
                if (!code.empty() && barcode.value("code", "") == code)
                    return {&product, &variant};
    return {nullptr, nullptr};
}

// The row's cells by column name, as the mapping names the file's columns.
class MappedRow {
public:
    MappedRow(const std::map<std::string, std::size_t>& at, const std::vector<std::string>& cells)
        : m_at(at), m_cells(cells)
    {
    }
    std::string operator[](const std::string& column) const
    {
        // An unmapped column and a row shorter than the header both read as empty, so callers need
        // only one test for a cell that is not given.
        const auto found = m_at.find(column);
        if (found == m_at.end() || found->second >= m_cells.size())
            return {};
        return QString::fromStdString(m_cells[found->second]).trimmed().toStdString();
    }

private:
    // Both are references, so the column map and the cells must outlive the row object.
    const std::map<std::string, std::size_t>& m_at;
    const std::vector<std::string>& m_cells;
};

// The column of the file each known column is read from, by the mapping's fields.
std::map<std::string, std::size_t> columnsOf(const QList<std::pair<QString, QString>>& fields,
                                             const std::vector<std::string>& header)
{
    std::map<std::string, std::size_t> at;
    for (const auto& [field, value] : fields) {
        if (!field.startsWith(QLatin1String("mapping[")) || !field.endsWith(QLatin1Char(']')))
            continue;
        // Cuts the name out of the brackets: "mapping[price]" has 14 characters, so 5 are taken
        // from position 8, giving "price".
        const std::string column = field.mid(8, field.size() - 9).toStdString();
        // Header and mapping are compared trimmed and without regard to case. The loop runs on
        // after a match, so of two equal headers the last is used; a header that is not found
        // leaves the column unmapped.
        for (std::size_t i = 0; i < header.size(); ++i)
            if (QString::fromStdString(header[i]).trimmed().remove(QLatin1Char('"')).toLower() ==
                value.trimmed().toLower())
                at[column] = i;
    }
    return at;
}

// Why the row cannot be taken in; none when it can.
std::optional<std::string> refusalOf(const FakeCatalogue& catalogue, const MappedRow& row,
                                     const Json* known, int digits)
{
    if (row["name"].empty())
        return "The name is missing.";
    // Empty amounts pass, as they mean "not given". A filled one must convert, which is what lets
    // moneyOr and importProducts use the result of minorUnits unchecked.
    for (const char* money : {"price", "cost", "pack_price"})
        if (!row[money].empty() && !minorUnits(row[money], digits))
            return "The " + std::string(money == std::string("pack_price") ? "pack price" : money) +
                " is not an amount.";
    for (const char* quantity : {"opening_quantity", "pack_quantity"})
        if (!row[quantity].empty() && !Decimal::tryParse(row[quantity]))
            return "The " + std::string(quantity) + " is not a number.";
    // Only rows that will add a product are checked. A known variant's own barcode would count as
    // taken and refuse every row that matched by it.
    if (!known)
        for (const char* code : {"barcode", "pack_barcode"})
            if (!row[code].empty() && codeTaken(catalogue, row[code]))
                return "The barcode is already in use.";
    return std::nullopt;
}

Json moneyOr(const std::string& text, int digits, const Json& otherwise)
{
    // The text must have passed refusalOf, since the conversion is dereferenced without a test.
    return text.empty() ? otherwise : Json(*minorUnits(text, digits));
}

// The number goes into every new id. The caller passes the product count before the addition, so
// with five products the next one becomes "prod-imported-5".
void addRowProduct(FakeCatalogue& catalogue, const MappedRow& row, int digits, int number)
{
    const std::string id = std::to_string(number);
    Json variant = {{"id", "var-imported-" + id},
                    {"name", nullptr},
                    {"sku", row["sku"].empty() ? Json() : Json(row["sku"])},
                    {"price", moneyOr(row["price"], digits, 0)},
                    {"cost", moneyOr(row["cost"], digits, nullptr)},
                    {"barcodes", Json::array()},
                    {"pack_sizes", Json::array()},
                    {"stock", Json::array()}};
    if (!row["barcode"].empty())
        variant["barcodes"].push_back({{"id", "bc-imported-" + id}, {"code", row["barcode"]}});
    // The pack's name decides whether there is a pack at all; without it the other pack cells are
    // ignored. A missing quantity counts as 1.
    if (!row["pack_name"].empty())
        variant["pack_sizes"].push_back(
            {{"id", "pack-imported-" + id},
             {"name", row["pack_name"]},
             {"quantity", row["pack_quantity"].empty() ? "1" : row["pack_quantity"]},
             {"price", moneyOr(row["pack_price"], digits, nullptr)},
             {"barcode", row["pack_barcode"].empty() ? Json() : Json(row["pack_barcode"])}});
    catalogue.products.push_back({{"id", "prod-imported-" + id},
                                  {"name", row["name"]},
                                  {"description", row["description"]},
                                  {"is_active", true},
                                  {"category_id", idNamed(catalogue.categories, row["category"])},
                                  {"variants", Json::array({variant})}});
    // Stock is added after the push because addStock must get the variant held by the catalogue;
    // the local one was only copied into it. With no location the opening quantity is dropped.
    const std::string opening = row["opening_quantity"];
    if (!opening.empty() && !catalogue.locations.empty())
        catalogue.addStock(catalogue.products.back()["variants"][0],
                           catalogue.locations[0].value("id", ""), opening,
                           {"adjustment", "Import"});
}

} // namespace

// productsCsv fills its cells by position in this list, so a column added or moved here needs the
// same change there.
const std::vector<std::string>& productColumns()
{
    static const std::vector<std::string> columns = {
        "name",      "description",   "category",   "brand",       "unit",
        "sku",       "barcode",       "price",      "cost",        "opening_quantity",
        "pack_name", "pack_quantity", "pack_price", "pack_barcode"};
    return columns;
}

std::vector<std::vector<std::string>> csvRows(const QByteArray& text)
{
    std::string_view rest(text.constData(), static_cast<std::size_t>(text.size()));
    // Left in place, the mark would become part of the first header and that column would no
    // longer match its mapping.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // Closes the current cell and row. A row of one empty cell is a blank line and is dropped. The
    // clears put the moved-from strings and vectors back into a known empty state.
    const auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        if (row.size() > 1 || !row[0].empty())
            rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quoted) {
            // Inside quotes everything but a quote is kept, commas and line breaks included. A
            // doubled quote adds one and skips the second; a single one ends the quoted part.
            if (c != '"')
                cell += c;
            else if (i + 1 < rest.size() && rest[i + 1] == '"')
                cell += rest[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            endRow();
        } else if (c != '\r') {
            cell += c;
        }
    }
    // Takes in a last line that has no line break. After a closing line break both are empty and
    // no extra row is made.
    if (!cell.empty() || !row.empty())
        endRow();
    return rows;
}

QByteArray productsCsv(const FakeCatalogue& catalogue, const Json& brands, int digits)
{
    std::string csv;
    for (const std::string& column : productColumns())
        csv += (csv.empty() ? "" : ",") + column;
    csv += "\n";
    for (const Json& product : catalogue.products)
        for (const Json& variant : product["variants"]) {
            // The key must exist on each variant, as operator[] on a const Json does not supply a
            // missing one.
            const Json& codes = variant["barcodes"];
            const Json packs = variant.value("pack_sizes", Json::array());
            // An empty object stands for no pack, so the price lookup below finds null and leaves
            // its cell empty.
            const Json pack = packs.empty() ? Json::object() : packs[0];
            // The order must follow productColumns. Unit and opening quantity are written empty,
            // so importing an export again books no stock.
            const std::vector<std::string> cells = {
                product.value("name", ""),
                textOf(product, "description"),
                nameOf(catalogue.categories, product.value("category_id", Json())),
                nameOf(brands, product.value("brand_id", Json())),
                "",
                textOf(variant, "sku"),
                codes.empty() ? "" : textOf(codes[0], "code"),
                majorUnits(variant.value("price", Json()), digits),
                majorUnits(variant.value("cost", Json()), digits),
                "",
                textOf(pack, "name"),
                textOf(pack, "quantity"),
                majorUnits(pack.value("price", Json()), digits),
                textOf(pack, "barcode")};
            for (std::size_t i = 0; i < cells.size(); ++i)
                csv += (i == 0 ? "" : ",") + csvField(cells[i]);
            csv += "\n";
        }
    return QByteArray::fromStdString(csv);
}

ImportOutcome importProducts(FakeCatalogue& catalogue,
                             const QList<std::pair<QString, QString>>& fields,
                             const QByteArray& file, int digits)
{
    ImportOutcome outcome;
    const auto rows = csvRows(file);
    if (rows.empty())
        return outcome;
    const auto at = columnsOf(fields, rows[0]);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const MappedRow row(at, rows[i]);
        // Looked up afresh for each row, since adding a product may move the others. If two rows
        // share a new SKU, the first adds the product and the second changes it.
        auto [product, variant] = variantOf(catalogue, row["sku"], row["barcode"]);
        // Refusal comes before any change, so a refused row leaves the catalogue untouched and the
        // import goes on with the next.
        if (const auto refusal = refusalOf(catalogue, row, variant, digits)) {
            ++outcome.failed;
            // Rows are counted from 1 with the header as row 1, so the first product row is
            // reported as 2. Blank lines, dropped by csvRows, are not counted.
            outcome.errors.push_back({{"row", i + 1}, {"message", *refusal}});
            continue;
        }
        ++outcome.imported;
        if (!variant) {
            addRowProduct(catalogue, row, digits, static_cast<int>(catalogue.products.size()));
            continue;
        }
        (*product)["name"] = row["name"];
        // An empty cell keeps the old price, and likewise the cost below, so an import cannot
        // clear either. The name needs no such test because refusalOf turns away rows without one.
        if (!row["price"].empty())
            (*variant)["price"] = *minorUnits(row["price"], digits);
        if (!row["cost"].empty())
            (*variant)["cost"] = *minorUnits(row["cost"], digits);
    }
    return outcome;
}

} // namespace pos::test
