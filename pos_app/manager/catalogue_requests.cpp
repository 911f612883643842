// What the catalogue and stock calls send.
#include "pos_app/manager/catalogue_requests.h"

#include "pos_app/manager/typed_text.h"
#include "pos_core/json.h"
#include "pos_core/pricing.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pos::app::catalogue_requests {
namespace {

// Builds the queries and JSON bodies of the catalogue and stock calls from typed text and scanned
// lines. Typed text is trimmed, and optional text that is blank is left out. Quantities go out as
// text through wireQuantity, cut to this many decimals. A goods receipt sends its lines one by one
// under their barcodes, while a transfer first has unitsPerVariant add them up per variant.
constexpr int quantityScale = 3;

void addWhenNotBlank(Json& body, const char* key, const std::string& text)
{
    if (!isBlank(text))
        body[key] = trimmedText(text);
}

// Keeps the key with a null when there is no id, where addWhenNotBlank would drop the key.
Json idOrNull(const std::optional<std::string>& id)
{
    return id ? Json(*id) : Json(nullptr);
}

// Base units per variant id, in the order each variant first appears.
std::vector<std::pair<std::string, core::Decimal>>
unitsPerVariant(const std::vector<ScannedLine>& lines)
{
    std::vector<std::pair<std::string, core::Decimal>> sums;
    for (const ScannedLine& line : lines) {
        const std::string& variant = line.hit().variantId;
        auto sum = std::find_if(sums.begin(), sums.end(),
                                [&](const auto& entry) { return entry.first == variant; });
        // insert may move the vector's storage, so the iterator is taken anew from its result
        // before it is used below.
        if (sum == sums.end())
            sum = sums.insert(sums.end(), {variant, core::Decimal::zero});
        // Lines are converted to base units before they are added: 2 packs of 6 and 3 single units
        // of one variant give 12 + 3 = 15.
        sum->second = sum->second.add(core::baseQuantityOf(line.quantity, line.hit().packQuantity),
                                      quantityScale);
    }
    return sums;
}

} // namespace

std::string wireQuantity(const core::Decimal& quantity)
{
    // Cuts and does not round, so 1.2349 becomes 1.234 and no more is sent than was counted.
    return quantity.truncate(quantityScale).toString();
}

ApiTexts productsQuery(const std::string& search, int page)
{
    ApiTexts query{{QStringLiteral("page"), QString::number(page)},
                   {QStringLiteral("per_page"), QStringLiteral("25")}};
    if (!isBlank(search))
        query.append({QStringLiteral("search"), QString::fromStdString(trimmedText(search))});
    return query;
}

ApiTexts transfersQuery(const std::optional<std::string>& status, int page)
{
    ApiTexts query{{QStringLiteral("page"), QString::number(page)}};
    // Only a missing status is left out; an empty one that is set is still sent.
    if (status)
        query.append({QStringLiteral("status"), QString::fromStdString(*status)});
    return query;
}

Json newProductBody(const catalogue_api::NewProduct& product)
{
    Json variant = {{"price", product.price}};
    addWhenNotBlank(variant, "sku", product.sku);
    if (!isBlank(product.barcode))
        variant["barcodes"] = Json::array({trimmedText(product.barcode)});
    // A blank name is sent as an empty text, as nothing here refuses it.
    return {{"name", trimmedText(product.name)},
            {"tax_id", idOrNull(product.taxId)},
            {"tax_inclusive", product.taxInclusive},
            {"category_id", idOrNull(product.categoryId)},
            {"variants", Json::array({variant})}};
}

Json goodsReceiptBody(const stock_api::GoodsReceipt& receipt)
{
    Json body = {{"supplier_id", receipt.supplierId}, {"location_id", receipt.locationId}};
    addWhenNotBlank(body, "supplier_reference", receipt.supplierReference);
    Json items = Json::array();
    // The quantity is not converted: 2 of a pack of 6 goes out as 2 under the pack's own code, and
    // repeated codes stay separate items.
    for (const ScannedLine& line : receipt.lines)
        items.push_back({{"barcode", line.hit().code}, {"quantity", wireQuantity(line.quantity)}});
    body["items"] = std::move(items);
    return body;
}

Json newTransferBody(const stock_api::NewTransfer& transfer)
{
    Json body = {{"from_location_id", transfer.fromLocationId},
                 {"to_location_id", transfer.toLocationId}};
    addWhenNotBlank(body, "note", transfer.note);
    Json items = Json::array();
    // The variant id does not say which pack was scanned, so the quantity must be in base units.
    // Unit and pack scans of one variant become a single item.
    for (const auto& [variant, units] : unitsPerVariant(transfer.lines))
        items.push_back({{"variant_id", variant}, {"quantity", wireQuantity(units)}});
    body["items"] = std::move(items);
    return body;
}

} // namespace pos::app::catalogue_requests
