// The back office's catalogue as the till's catalogue streams send it.
#include "tests/support/till_catalogue_feed.h"

#include "pos_core/json.h"
#include "tests/support/server_rows.h"

namespace pos::test {
namespace {

// The streams adopt() reads and refresh() sweeps for rows that are gone. A stream of another name
// among the seeded ones is passed over: its rows are neither remembered nor sent as deleted.
constexpr const char* fedStreams[] = {"taxes",    "units",      "categories", "products",
                                      "variants", "pack_sizes", "barcodes"};

// `row` with the keys of `from` that `from` has, each taken as it stands there.
void overlay(Json& row, const Json& from, std::initializer_list<const char*> keys)
{
    // A key that is missing in `from` leaves the row's value alone, while a key that is there with
    // null overwrites it with null. So a product moved out of its category loses the category on
    // the till too.
    for (const char* key : keys)
        if (const auto found = from.find(key); found != from.end())
            row[key] = *found;
}

} // namespace

struct TillCatalogueFeed::Pass {
    Streams& streams;
    // The ids offered so far in this pass, by stream. What m_sent holds beyond them at the end is
    // no longer in the catalogue.
    std::map<std::string, std::set<std::string>> live;
};

void TillCatalogueFeed::adopt(const Streams& streams)
{
    for (const char* stream : fedStreams) {
        const auto rows = streams.find(stream);
        if (rows == streams.end())
            continue;
        // Rows are replayed in stream order, so the last one of an id decides. A row followed by
        // its deletion leaves nothing remembered, and a row sent twice is remembered as it was the
        // second time.
        for (const Json& row : rows->second) {
            const std::string id = row.value("id", "");
            if (row.value("deleted_at", Json()).is_null())
                m_sent[stream][id] = row;
            else
                m_sent[stream].erase(id);
        }
    }
}

// The pointer leads into m_sent and is null for an id never sent or since deleted. Callers copy
// the row before they change it; writing through to the stored one would hide the difference
// offer() looks for.
const Json* TillCatalogueFeed::sent(const char* stream, const std::string& id) const
{
    const auto rows = m_sent.find(stream);
    if (rows == m_sent.end())
        return nullptr;
    const auto row = rows->second.find(id);
    return row == rows->second.end() ? nullptr : &row->second;
}

// What the till keeps of a product and the back office does not show (its unit) stays as sent.
Json TillCatalogueFeed::productRow(const Json& product) const
{
    const std::string id = product.value("id", "");
    const Json* was = sent("products", id);
    Json row = was ? *was : ProductRow{.id = id, .name = ""}.toJson();
    overlay(row, product,
            {"name", "category_id", "unit_id", "tax_id", "tax_inclusive", "is_active",
             "approval_status"});
    return row;
}

Json TillCatalogueFeed::variantRow(const Json& product, const Json& variant) const
{
    const std::string id = variant.value("id", "");
    const Json* was = sent("variants", id);
    Json row = was ? *was : VariantRow{.id = id, .productId = ""}.toJson();
    // The link comes from the product the variant is listed under, not from the variant's own
    // keys, and replaces the empty one of a new row.
    row["product_id"] = product.value("id", Json());
    overlay(row, variant, {"name", "sku", "price", "is_active"});
    return row;
}

// The back office shows a pack's barcode by its code alone; the till's row keeps the id it was
// sent under.
std::string TillCatalogueFeed::packCodeId(const std::string& packId) const
{
    // Searches the sent barcodes for the one that belongs to this pack. For a pack without one,
    // the id is derived from the pack's, \"k1\" giving \"bc-k1\", so later refreshes arrive at the
    // same id and do not send the barcode again under another.
    if (const auto codes = m_sent.find("barcodes"); codes != m_sent.end())
        for (const auto& [id, row] : codes->second)
            if (row.value("pack_size_id", Json()) == Json(packId))
                return id;
    return "bc-" + packId;
}

void TillCatalogueFeed::offer(Pass& pass, const char* stream, Json row)
{
    const std::string id = row.value("id", "");
    // Marked live before the comparison: an unchanged row is not sent, but must still be kept from
    // the sweep in refresh().
    pass.live[stream].insert(id);
    // For a new id this inserts a null value, which equals no row object, so a new row takes the
    // same path as a changed one.
    Json& was = m_sent[stream][id];
    if (was == row)
        return;
    // Copied here first, because the next line moves the row away.
    was = row;
    pass.streams[stream].push_back(std::move(row));
}

// An entry of a list as the till keeps it: what it was sent, or a blank row, with the keys the
// back office holds taken from there.
void TillCatalogueFeed::offerList(Pass& pass, const char* stream, const Json& rows,
                                  const Json& blank, std::initializer_list<const char*> keys)
{
    for (const Json& entry : rows) {
        const std::string id = entry.value("id", "");
        const Json* was = sent(stream, id);
        Json row = was ? *was : blank;
        // Set apart from the overlay, since a blank row does not carry the entry's id.
        row["id"] = id;
        overlay(row, entry, keys);
        offer(pass, stream, std::move(row));
    }
}

void TillCatalogueFeed::offerProducts(Pass& pass, const Json& products)
{
    // Walks down from product to variant to barcodes and packs. Anything below a removed product
    // or variant is not offered either, so the sweep deletes it along with its parent.
    for (const Json& product : products) {
        offer(pass, "products", productRow(product));
        for (const Json& variant : product.value("variants", Json::array())) {
            const std::string variantId = variant.value("id", "");
            offer(pass, "variants", variantRow(product, variant));
            for (const Json& code : variant.value("barcodes", Json::array()))
                offer(pass, "barcodes",
                      BarcodeRow{code.value("id", ""), variantId, code.value("code", "")}.toJson());
            for (const Json& pack : variant.value("pack_sizes", Json::array())) {
                const std::string packId = pack.value("id", "");
                Json row = {{"id", packId},
                            {"variant_id", variantId},
                            {"name", pack.value("name", Json())},
                            {"quantity", pack.value("quantity", Json())}};
                // A pack without a price has no such key at all, so clearing a price makes the row
                // differ from the one sent and it goes out again.
                if (const Json price = pack.value("price", Json()); !price.is_null())
                    row["price"] = price;
                offer(pass, "pack_sizes", std::move(row));
                // A pack whose code was taken away offers no barcode here, which lets the sweep
                // delete the one sent before.
                if (const Json code = pack.value("barcode", Json()); code.is_string())
                    offer(pass, "barcodes",
                          BarcodeRow{packCodeId(packId), variantId, code.get<std::string>(), packId}
                              .toJson());
            }
        }
    }
}

void TillCatalogueFeed::refresh(const Catalogue& catalogue, Streams& streams)
{
    Pass pass{streams, {}};
    offerList(pass, "taxes", catalogue.taxes, TaxRow{}.toJson(), {"name", "rate"});
    offerList(pass, "units", catalogue.units, UnitRow{}.toJson(),
              {"name", "short_name", "allows_decimal"});
    offerList(pass, "categories", catalogue.categories, CategoryRow{}.toJson(),
              {"name", "parent_id"});
    offerProducts(pass, catalogue.products);
    // Must come after all the offers, or rows not yet offered would count as gone. An empty
    // catalogue therefore deletes each remembered row.
    for (const char* stream : fedStreams) {
        auto& rows = m_sent[stream];
        for (auto row = rows.begin(); row != rows.end();)
            if (pass.live[stream].contains(row->first)) {
                ++row;
            } else {
                streams[stream].push_back(deletedRow(row->first));
                // Forgetting the row sends its deletion once only, and an id that comes back later
                // is sent as new. The deleted row above is built first because erasing ends the
                // life of its key.
                row = rows.erase(row);
            }
    }
}

} // namespace pos::test
