// The catalogue calls of the back office.
#include "pos_app/manager/catalogue_client.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/manager/catalogue_requests.h"
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"

namespace pos::app::catalogue_api {
namespace {

using namespace client_calls;

// Builds the path and body of each catalogue call, hands them to ManagerJson and passes the task
// on to a small adaptor that reads the answer: fromData for one record, resultPage for a page,
// allRecords for a whole list, jobOf for an import and ignoringAnswer for writes whose answer is
// not used. Ids enter paths through ManagerApi::resourcePath, and the bodies come from the
// builders here or in catalogue_requests. Functions without co_await are plain functions that
// return the adaptor's task, so their own parameters end when they return.
QString productPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("products/"), id, suffix);
}

QString variantPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("variants/"), id, suffix);
}

QString entryPath(CatalogueList list, const std::string& id)
{
    return ManagerApi::resourcePath(listPath(list) + u'/', id);
}

// Shared by the upload and the poll, so both answers are read and checked alike. The call is taken
// by value and lives in this coroutine's frame while it is awaited.
QCoro::Task<ImportJob> jobOf(QCoro::Task<Json> call)
{
    co_return ImportJob::fromAnswer(co_await std::move(call));
}

QCoro::Task<std::optional<BarcodeHit>> hitUnlessUnknown(QCoro::Task<Json> call)
{
    try {
        const Json answer = co_await std::move(call);
        co_return BarcodeHit::fromJson(server_object::dataObject(answer));
    } catch (const ApiException& error) {
        // Only "not found" means an unknown code; an ApiException of another kind is rethrown, so
        // a failed request is not mistaken for a code the server does not have.
        if (error.kind() != ApiErrorKind::notFound)
            throw;
    }
    co_return std::nullopt;
}

AllPages<NamedEntry> namedEntriesOf(const AllPages<CatalogueEntry>& entries)
{
    // cutShort is carried over with the items, so a chooser's list keeps the mark the catalogue's
    // list was read with.
    AllPages<NamedEntry> named{.items = {}, .cutShort = entries.cutShort};
    named.items.reserve(entries.items.size());
    for (const CatalogueEntry& entry : entries.items)
        named.items.push_back({entry.id, entry.name, entry.rate});
    return named;
}

} // namespace

QCoro::Task<ResultPage<ProductInfo>> products(const ManagerApi& api, std::string search, int page)
{
    // The page number goes both into the query and to resultPage, and the two must be the same.
    return resultPage<ProductInfo>(
        ManagerJson::getJson(api, QStringLiteral("products"),
                             catalogue_requests::productsQuery(search, page)),
        page);
}

QCoro::Task<ProductInfo> product(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, productPath(id)), ProductInfo::fromJson);
}

QCoro::Task<ProductInfo> createProduct(const ManagerApi& api, NewProduct newProduct)
{
    return fromData(ManagerJson::postJson(api, QStringLiteral("products"),
                                          catalogue_requests::newProductBody(newProduct)),
                    ProductInfo::fromJson);
}

QCoro::Task<std::string> generateBarcode(const ManagerApi& api)
{
    // The answer's "data" is an object, and the new code is its text "code".
    return fromData(ManagerJson::postJson(api, QStringLiteral("barcodes/generate")),
                    [](const Json& data) { return pulled::text(data, "code"); });
}

// A coroutine of its own because it must be able to finish with none before a request is made; the
// other outcomes are left to hitUnlessUnknown.
QCoro::Task<std::optional<BarcodeHit>> lookup(const ManagerApi& api, std::string code)
{
    // The check and the path must see the same text, so the code is trimmed once, before both: "
    // 4006 " is asked for as "4006".
    const std::string trimmed = trimmedText(code);
    if (!ManagerApi::isPathSegment(trimmed))
        co_return std::nullopt;
    auto call = hitUnlessUnknown(
        ManagerJson::getJson(api, ManagerApi::resourcePath(QStringLiteral("barcodes/"), trimmed)));
    co_return co_await std::move(call);
}

QCoro::Task<ResultPage<PendingProduct>> pendingProducts(const ManagerApi& api, int page)
{
    const ApiTexts query{{QStringLiteral("approval"), QStringLiteral("pending")},
                         {QStringLiteral("per_page"), QStringLiteral("100")}};
    return resultPage<PendingProduct>(
        ManagerJson::getJson(api, QStringLiteral("products"), withPage(query, page)), page);
}

QString listPath(CatalogueList list)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a list is added. The empty path below is reached only by a value outside the enum.
    switch (list) {
    case CatalogueList::categories:
        return QStringLiteral("categories");
    case CatalogueList::brands:
        return QStringLiteral("brands");
    case CatalogueList::units:
        return QStringLiteral("units");
    case CatalogueList::taxes:
        return QStringLiteral("taxes");
    }
    return {};
}

Json entryBody(CatalogueList list, const EntryFields& fields)
{
    // Keys that do not belong to the list are left out even when the form's fields hold something,
    // so a category sends its name alone. A unit "Box" without a short name sends
    // {"name":"Box","short_name":null}.
    Json body = {{"name", fields.name}};
    if (list == CatalogueList::units)
        body["short_name"] = fields.shortName.empty() ? Json() : Json(fields.shortName);
    if (list == CatalogueList::taxes)
        body["rate"] = fields.rate;
    return body;
}

QCoro::Task<AllPages<CatalogueEntry>> entries(const ManagerApi& api, CatalogueList list)
{
    // everyPage gathers the list's pages and allRecords turns their rows into entries.
    return allRecords<CatalogueEntry>(everyPage(api, listPath(list)));
}

// The catalogue's one reader of its lists, so the product forms and the lists' screen read a
// category or a tax alike.
QCoro::Task<AllPages<NamedEntry>> namedEntries(const ManagerApi& api, CatalogueList list)
{
    co_return namedEntriesOf(co_await entries(api, list));
}

QCoro::Task<> addEntry(const ManagerApi& api, CatalogueList list, EntryFields fields)
{
    // entryBody copies the fields into a Json of its own, which matters because fields does not
    // outlive this function.
    return ignoringAnswer(ManagerJson::postJson(api, listPath(list), entryBody(list, fields)));
}

QCoro::Task<> editEntry(const ManagerApi& api, CatalogueList list, std::string id,
                        EntryFields fields)
{
    return ignoringAnswer(
        ManagerJson::patchJson(api, entryPath(list, id), entryBody(list, fields)));
}

QCoro::Task<> deleteEntry(const ManagerApi& api, CatalogueList list, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, entryPath(list, id)));
}

QCoro::Task<EditedProduct> productForEditing(const ManagerApi& api, std::string id)
{
    // Asks the same address as product() but keeps what the editor needs, so the two readers must
    // both fit the one answer.
    return fromData(ManagerJson::getJson(api, productPath(id)), EditedProduct::fromJson);
}

QCoro::Task<> saveProductDetails(const ManagerApi& api, std::string id, ProductDetails details)
{
    return ignoringAnswer(ManagerJson::patchJson(api, productPath(id), detailsBody(details)));
}

QCoro::Task<> approveProduct(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::postJson(api, productPath(id, QStringLiteral("/approve"))));
}

QCoro::Task<> rejectProduct(const ManagerApi& api, std::string id, std::string reason)
{
    return ignoringAnswer(ManagerJson::postJson(api, productPath(id, QStringLiteral("/reject")),
                                                Json{{"reason", reason}}));
}

QCoro::Task<> deleteProduct(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, productPath(id)));
}

Json variantBody(const VariantFields& fields)
{
    // The test is on the optional, not on its value, so a price of 0 is sent as 0 and only a
    // missing one as null.
    const auto orNull = [](const auto& value) { return value ? Json(*value) : Json(); };
    Json body = {{"name", orNull(fields.name)},
                 {"sku", orNull(fields.sku)},
                 {"price", orNull(fields.price)}};
    // Without a barcode the key is left out rather than sent as null or an empty list. Json::array
    // makes the single code a list: ["4006"].
    if (fields.barcode)
        body["barcodes"] = Json::array({*fields.barcode});
    return body;
}

Json barcodeBody(const std::optional<std::string>& code)
{
    // An empty code that is set is still sent as "code"; only none asks the server to make one up.
    return code ? Json{{"code", *code}} : Json{{"generate", true}};
}

Json detailsBody(const ProductDetails& details)
{
    // Text of spaces alone becomes null, and " Tea " becomes "Tea".
    const auto textOrNull = [](const QString& text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
    };
    // Ids are sent as they are: one that is set but empty goes out as "" and not as null.
    const auto idOrNull = [](const std::optional<QString>& id) {
        return id ? Json(id->toStdString()) : Json();
    };
    // Every save carries all eight keys, so the form must hold the current value of each; an id it
    // leaves unset goes out as null.
    return {{"name", details.name.trimmed().toStdString()},
            {"description", textOrNull(details.description)},
            {"category_id", idOrNull(details.categoryId)},
            {"brand_id", idOrNull(details.brandId)},
            {"unit_id", idOrNull(details.unitId)},
            {"tax_id", idOrNull(details.taxId)},
            {"tax_inclusive", details.taxInclusive},
            {"is_active", details.active}};
}

Json packBody(const PackFields& fields)
{
    // The quantity stays a JSON text, so "0.1" travels as typed and never passes through a binary
    // floating-point number.
    return {{"name", fields.name},
            {"quantity", fields.quantity},
            {"price", fields.price ? Json(*fields.price) : Json()}};
}

Json reorderRulesBody(const std::vector<ReorderRule>& rules)
{
    // Starting from an explicit array makes an empty vector send {"rules":[]}; a default Json
    // would send null.
    Json listed = Json::array();
    for (const ReorderRule& rule : rules)
        listed.push_back({{"location_id", rule.locationId},
                          {"reorder_level", rule.level},
                          {"reorder_quantity", rule.quantity}});
    return {{"rules", std::move(listed)}};
}

QCoro::Task<> addVariant(const ManagerApi& api, std::string productId, VariantFields fields)
{
    return ignoringAnswer(ManagerJson::postJson(
        api, productPath(productId, QStringLiteral("/variants")), variantBody(fields)));
}

QCoro::Task<> editVariant(const ManagerApi& api, std::string variantId, VariantFields fields)
{
    return ignoringAnswer(ManagerJson::patchJson(api, variantPath(variantId), variantBody(fields)));
}

QCoro::Task<> setVariantActive(const ManagerApi& api, std::string variantId, bool active)
{
    // The body names no other field, unlike variantBody, which would send the name, SKU and price
    // along.
    return ignoringAnswer(
        ManagerJson::patchJson(api, variantPath(variantId), Json{{"is_active", active}}));
}

QCoro::Task<> deleteVariant(const ManagerApi& api, std::string variantId)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, variantPath(variantId)));
}

QCoro::Task<> addBarcode(const ManagerApi& api, std::string variantId,
                         std::optional<std::string> code)
{
    return ignoringAnswer(ManagerJson::postJson(
        api, variantPath(variantId, QStringLiteral("/barcodes")), barcodeBody(code)));
}

QCoro::Task<> removeBarcode(const ManagerApi& api, std::string barcodeId)
{
    // Takes the barcode's own id, although lookup() puts the code itself after the same
    // "barcodes/" prefix; the two must not be swapped.
    return ignoringAnswer(ManagerJson::deleteJson(
        api, ManagerApi::resourcePath(QStringLiteral("barcodes/"), barcodeId)));
}

QCoro::Task<> addPack(const ManagerApi& api, std::string variantId, PackFields fields)
{
    return ignoringAnswer(ManagerJson::postJson(
        api, variantPath(variantId, QStringLiteral("/pack-sizes")), packBody(fields)));
}

QCoro::Task<> removePack(const ManagerApi& api, std::string packId)
{
    return ignoringAnswer(ManagerJson::deleteJson(
        api, ManagerApi::resourcePath(QStringLiteral("pack-sizes/"), packId)));
}

QCoro::Task<> setReorderRules(const ManagerApi& api, std::string variantId,
                              std::vector<ReorderRule> rules)
{
    // The whole set goes out in one PUT, so a caller changing one location must pass the other
    // locations' rules too.
    return ignoringAnswer(ManagerJson::putJson(
        api, variantPath(variantId, QStringLiteral("/reorder-rules")), reorderRulesBody(rules)));
}

QCoro::Task<ImportJob> uploadImport(const ManagerApi& api, QByteArray bytes, QString fileName,
                                    ApiTexts mapping)
{
    return jobOf(ManagerJson::uploadFile(api, QStringLiteral("imports/products"), std::move(bytes),
                                         QStringLiteral("file"), std::move(fileName),
                                         std::move(mapping)));
}

QCoro::Task<ImportJob> importJob(const ManagerApi& api, std::string id)
{
    // The caller asks again with the job's id for as long as running() holds;
    // ImportJob::fromAnswer makes sure a running job has one.
    return jobOf(
        ManagerJson::getJson(api, ManagerApi::resourcePath(QStringLiteral("imports/"), id)));
}

QCoro::Task<DownloadedFile> exportProducts(const ManagerApi& api)
{
    return ManagerJson::download(api, QStringLiteral("products-export"));
}

} // namespace pos::app::catalogue_api
