// The product editor's endpoints of the fake business server over the catalogue's products.
#include "tests/support/fake_product_editor.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/fake_catalog_lists.h"

#include <algorithm>
#include <functional>

namespace pos::test {
namespace {

// Answers the product editing routes by changing the catalogue's own JSON rows in place, so
// whatever else reads the same catalogue sees an edit at once. The constructor binds each route to
// a handler, which finds its row from the id in the path, checks the request and then writes. A
// row or action that is not there answers 404, and a refused value answers with a field error
// before the row is touched. Ids for new entries come from one counter, while photos and
// rejections are also kept in lists the tests can read.
const char* const detailKeys[] = {"name",    "description", "category_id",   "brand_id",
                                  "unit_id", "tax_id",      "tax_inclusive", "is_active"};

// Zero passes. A price sent as text, as null or with a decimal point (12.0 is a float in JSON)
// does not.
bool isWholeAmount(const Json& price)
{
    return price.is_number_integer() && price.get<std::int64_t>() >= 0;
}

// The caller must have checked that "price" is there: `body` is const, and operator[] on a const
// Json may not be used with a missing key. A missing name or sku becomes null. The lists start
// empty, and addVariant() fills the barcodes.
Json variantRow(const std::string& id, const Json& body)
{
    Json codes = Json::array();
    return {{"id", id},
            {"name", body.value("name", Json())},
            {"sku", body.value("sku", Json())},
            {"price", body["price"]},
            {"is_active", true},
            {"barcodes", codes},
            {"pack_sizes", Json::array()},
            {"reorder_levels", Json::array()},
            {"stock", Json::array()}};
}

} // namespace

FakeProductEditor::FakeProductEditor(FakeBusinessServer& server,
                                     const FakeBackOffice& /*signedInBy*/, FakeCatalogue& catalogue)
    : m_catalogue(catalogue)
{
    // A wildcard route also brings the longer paths, such as products/p1/approve, so the handlers
    // count the segments or read the third one to tell them apart.
    on(server, "PATCH", QStringLiteral("products/*"), &FakeProductEditor::changeProduct);
    on(server, "DELETE", QStringLiteral("products/*"), &FakeProductEditor::deleteProduct);
    on(server, "POST", QStringLiteral("products/*"), &FakeProductEditor::productAction);
    on(server, "PATCH", QStringLiteral("variants/*"), &FakeProductEditor::changeVariant);
    on(server, "DELETE", QStringLiteral("variants/*"), &FakeProductEditor::deleteVariant);
    on(server, "POST", QStringLiteral("variants/*"), &FakeProductEditor::variantAction);
    on(server, "PUT", QStringLiteral("variants/*"), &FakeProductEditor::setReorderRules);
    on(server, "DELETE", QStringLiteral("barcodes/*"), &FakeProductEditor::deleteBarcode);
    on(server, "DELETE", QStringLiteral("pack-sizes/*"), &FakeProductEditor::deletePack);
}

void FakeProductEditor::on(FakeBusinessServer& server, const QByteArray& method,
                           const QString& path, Handler handler)
{
    // The bound handler holds a bare `this`, so this object has to live for as long as the server
    // may call its routes.
    server.on(method, path, std::bind_front(handler, this));
}

// One counter serves all prefixes, so numbers are not consecutive within a kind: a first variant
// sent with two barcodes makes var-made-1, bc-made-2 and bc-made-3.
std::string FakeProductEditor::made(const char* prefix)
{
    return prefix + std::to_string(++m_made);
}

// The pointer leads into the catalogue's array, so it must not be used after a product is added or
// erased.
Json* FakeProductEditor::productById(const std::string& id)
{
    return rowById(m_catalogue.products, id);
}

Json* FakeProductEditor::variantById(const std::string& id, Json** product)
{
    // Reading "variants" from a product without that key adds it as null, which the array check
    // then skips. `product` is written only when the variant is found.
    for (Json& row : m_catalogue.products)
        if (row["variants"].is_array())
            if (Json* variant = rowById(row["variants"], id)) {
                if (product)
                    *product = &row;
                return variant;
            }
    return nullptr;
}

FakeAnswer FakeProductEditor::changeProduct(const RecordedRequest& request)
{
    Json* product = productById(pathSegment(request, 1));
    if (!product || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    // A name left out keeps the old one; only a name that is sent has to hold text.
    if (body.contains("name") && textOf(body, "name").empty())
        return fieldError("name", "The name is required.");
    // Only the listed keys are copied, so an "id", "variants" or "approval_status" in the body
    // changes nothing. A null that is sent is stored, which is how a brand or category is cleared.
    for (const char* key : detailKeys)
        if (body.contains(key))
            (*product)[key] = body[key];
    return data(200, *product);
}

FakeAnswer FakeProductEditor::deleteProduct(const RecordedRequest& request)
{
    const std::string id = pathSegment(request, 1);
    Json& products = m_catalogue.products;
    // Searched by hand and not through productById(), because erase() needs an iterator.
    const auto found = std::find_if(products.begin(), products.end(),
                                    [&](const Json& row) { return row.value("id", "") == id; });
    if (found == products.end() || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    products.erase(found);
    return FakeAnswer::empty(204);
}

FakeAnswer FakeProductEditor::productAction(const RecordedRequest& request)
{
    const std::string id = pathSegment(request, 1);
    Json* product = productById(id);
    const std::string action = pathSegment(request, 2);
    if (!product || segmentsOf(request).size() != 3)
        return FakeAnswer::error(404, "not_found");
    // Approval and rejection both work from any earlier status, so a rejected product can still be
    // approved.
    if (action == "approve") {
        (*product)["approval_status"] = "approved";
        return data(200, *product);
    }
    if (action == "reject") {
        const Json body = BodyFields(request).body();
        // Checked before the status changes, so a rejection without a reason leaves the product as
        // it was and adds nothing to `rejections`.
        if (textOf(body, "reason").empty())
            return fieldError("reason", "A reason is required.");
        (*product)["approval_status"] = "rejected";
        rejections.push_back({{"id", id}, {"reason", body["reason"]}});
        return data(200, *product);
    }
    if (action == "variants")
        return addVariant(*product, BodyFields(request).body());
    if (action == "image")
        return takePhoto(id, request);
    return FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeProductEditor::addVariant(Json& product, const Json& body)
{
    // A missing price reads as null and is refused here, which is what lets variantRow() read
    // "price" without a check.
    if (!isWholeAmount(body.value("price", Json())))
        return fieldError("price", "The price must be a whole number of minor units.");
    Json variant = variantRow(made("var-made-"), body);
    for (const Json& code : body.value("barcodes", Json::array()))
        variant["barcodes"].push_back({{"id", made("bc-made-")}, {"code", code}});
    // Growing the array may move its rows, so pointers from an earlier variantById() for this
    // product are no longer valid after this.
    product["variants"].push_back(variant);
    return data(201, variant);
}

FakeAnswer FakeProductEditor::takePhoto(const std::string& productId,
                                        const RecordedRequest& request)
{
    // The file must come in the part named "image". Only its size and names are recorded; the
    // bytes are dropped, and the product row does not change.
    const auto upload = uploadOf(request);
    if (!upload || upload->fileField != QLatin1String("image"))
        return fieldError("image", "A photo is required.");
    photos.push_back({productId, upload->fileField, upload->fileName, upload->file.size()});
    return data(200, {{"image_url", "https://images.test/" + productId + ".png"}});
}

FakeAnswer FakeProductEditor::changeVariant(const RecordedRequest& request)
{
    Json* variant = variantById(pathSegment(request, 1));
    if (!variant || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    // Checked before the loop writes anything, so a bad price does not leave the name or sku half
    // changed.
    if (body.contains("price") && !isWholeAmount(body["price"]))
        return fieldError("price", "The price must be a whole number of minor units.");
    for (const char* key : {"name", "sku", "price", "is_active"})
        if (body.contains(key))
            (*variant)[key] = body[key];
    return data(200, *variant);
}

FakeAnswer FakeProductEditor::deleteVariant(const RecordedRequest& request)
{
    Json* product = nullptr;
    const std::string id = pathSegment(request, 1);
    if (!variantById(id, &product) || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    Json& variants = (*product)["variants"];
    // The last variant cannot be deleted; with two, one may go.
    if (variants.size() < 2)
        return fieldError("variant", "A product keeps at least one variant.");
    // The search cannot end at end(), since variantById() has just found this id in this product.
    variants.erase(std::find_if(variants.begin(), variants.end(),
                                [&](const Json& row) { return row.value("id", "") == id; }));
    return FakeAnswer::empty(204);
}

FakeAnswer FakeProductEditor::variantAction(const RecordedRequest& request)
{
    Json* variant = variantById(pathSegment(request, 1));
    const std::string action = pathSegment(request, 2);
    if (!variant || segmentsOf(request).size() != 3)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    if (action == "barcodes") {
        std::string code = textOf(body, "code");
        // A code that was sent wins over "generate". With the counter at 0 the generated code is
        // 291000000001, and the barcode's id then takes the next number, bc-made-2.
        if (code.empty() && body.value("generate", false) == true)
            code = "29" + std::to_string(1'000'000'000 + ++m_made);
        if (code.empty())
            return fieldError("code", "A code is required.");
        const Json barcode = {{"id", made("bc-made-")}, {"code", code}};
        (*variant)["barcodes"].push_back(barcode);
        return data(201, barcode);
    }
    if (action == "pack-sizes") {
        if (textOf(body, "name").empty())
            return fieldError("name", "The name is required.");
        // Only the name is required; a quantity or price left out is stored as null.
        const Json pack = {{"id", made("pack-made-")},
                           {"name", body["name"]},
                           {"quantity", body.value("quantity", Json())},
                           {"price", body.value("price", Json())}};
        (*variant)["pack_sizes"].push_back(pack);
        return data(201, pack);
    }
    return FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeProductEditor::setReorderRules(const RecordedRequest& request)
{
    Json* variant = variantById(pathSegment(request, 1));
    if (!variant || pathSegment(request, 2) != "reorder-rules")
        return FakeAnswer::error(404, "not_found");
    // The rules sent replace the whole list, so a rule left out is gone and an empty list clears
    // them all.
    const Json rules = BodyFields(request).array("rules");
    (*variant)["reorder_levels"] = rules;
    return data(200, rules);
}

bool FakeProductEditor::removeEntry(const char* list, const std::string& id)
{
    for (Json& product : m_catalogue.products)
        for (Json& variant : product["variants"]) {
            // A variant without this list gets it as null here and is passed over.
            Json& entries = variant[list];
            if (!entries.is_array())
                continue;
            // Compared as Json, so a row with a missing or non-text id simply does not match and
            // nothing throws.
            const auto found = std::find_if(entries.begin(), entries.end(), [&](const Json& row) {
                return row.value("id", Json()) == id;
            });
            if (found != entries.end()) {
                entries.erase(found);
                // Returns at once because the erase makes the iterators into the list invalid; at
                // most one entry goes per call.
                return true;
            }
        }
    return false;
}

FakeAnswer FakeProductEditor::deleteBarcode(const RecordedRequest& request)
{
    // The path names the barcode alone, not its variant, so every variant is searched.
    return removeEntry("barcodes", pathSegment(request, 1)) ? FakeAnswer::empty(204)
                                                            : FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeProductEditor::deletePack(const RecordedRequest& request)
{
    return removeEntry("pack_sizes", pathSegment(request, 1)) ? FakeAnswer::empty(204)
                                                              : FakeAnswer::error(404, "not_found");
}

} // namespace pos::test
