// Product editor blocks over canned answers; nothing is asked of a server.
#include "tools/ui_gallery/product_editor_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/manager/edited_product.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/products/pending_products_screen.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"
#include "pos_app/screens/back_office/products/variant_forms.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <nlohmann/json.hpp>

namespace pos::gallery {
namespace {

using namespace pos::app;

Json named(const char* id, std::string name)
{
    return {{"id", id}, {"name", std::move(name)}};
}

// Both elements are objects, not pairs led by a string, so the outer braces give an array. It
// serves as the locations answer and as the places of the reorder form; product() refers to loc-1.
Json locations(Language language)
{
    return {named("loc-1", sampleString(language, "Main street", "الشارع الرئيسي")),
            named("loc-2", sampleString(language, "Central warehouse", "المستودع المركزي"))};
}

// The first variant has a name, two barcodes, a pack size and a reorder level, while the second
// has a null name, is inactive, and has no pack sizes and no reorder_levels key. The category,
// brand, unit and tax ids must match those in answers(). The empty pack list is written as
// Json::array() because bare braces would not give an array.
Json product(Language language)
{
    return {
        {"id", "p1"},
        {"name", sampleString(language, "Vitamin C 500 mg", "فيتامين سي 500 ملغ")},
        {"description",
         sampleString(language, "Chewable tablets, orange flavour.",
                      "أقراص قابلة للمضغ بنكهة البرتقال.")},
        {"category_id", "cat-1"},
        {"brand_id", "brand-1"},
        {"unit_id", "unit-1"},
        {"tax_id", "tax-1"},
        {"approval_status", "pending"},
        {"variants",
         {{{"id", "v1"},
           {"name", sampleString(language, "30 tablets", "30 قرصاً")},
           {"sku", "VITC-30"},
           {"price", 499},
           {"barcodes",
            {{{"id", "b1"}, {"code", "5011111111116"}}, {{"id", "b2"}, {"code", "5011111111123"}}}},
           {"pack_sizes",
            {{{"id", "k1"},
              {"name", sampleString(language, "Carton", "كرتونة")},
              {"quantity", "6"}}}},
           {"reorder_levels",
            {{{"location_id", "loc-1"}, {"reorder_level", "10"}, {"reorder_quantity", "24"}}}}},
          {{"id", "v2"},
           {"name", nullptr},
           {"sku", "VITC-90"},
           {"price", 1249},
           {"is_active", false},
           {"barcodes", {{{"id", "b3"}, {"code", "5011111111147"}}}},
           {"pack_sizes", Json::array()}}}}};
}

// Wraps the rows as a list answer whose current page is also its last, so it reads as complete.
Json page(Json rows)
{
    return {{"data", std::move(rows)}, {"meta", {{"current_page", 1}, {"last_page", 1}}}};
}

CannedAnswers answers(Language language)
{
    // Json::array makes the single row a list of one; with bare braces around one Json value, some
    // compilers copy the value instead.
    const auto list = [](Json row) { return page(Json::array({std::move(row)})); };
    // Each answer is filed under the path it replies to. Unlike the other lists, products reports
    // page 1 of 2, and its second row has a null submitted_by.
    return {
        {QStringLiteral("products/p1"), {{"data", product(language)}}},
        {QStringLiteral("categories"),
         list(named("cat-1", sampleString(language, "Vitamins", "الفيتامينات")))},
        {QStringLiteral("brands"),
         list(named("brand-1", sampleString(language, "Corner Care", "كورنر كير")))},
        {QStringLiteral("units"), list(named("unit-1", sampleString(language, "Box", "علبة")))},
        {QStringLiteral("taxes"),
         list(named("tax-1", sampleString(language, "VAT 16%", "ضريبة القيمة المضافة 16%")))},
        {QStringLiteral("locations"), page(locations(language))},
        {QStringLiteral("products"),
         {{"data",
           {{{"id", "p1"},
             {"name", sampleString(language, "Vitamin C 500 mg", "فيتامين سي 500 ملغ")},
             {"submitted_by", {{"name", sampleString(language, "Lena Ortiz", "لينا أورتيز")}}}},
            {{"id", "p2"},
             {"name", sampleString(language, "Ginger tea 20 bags", "شاي الزنجبيل 20 كيساً")},
             {"submitted_by", nullptr}}}},
          {"meta", {{"current_page", 1}, {"last_page", 2}}}}},
    };
}

// The screen over canned answers, once its loader shows what it loaded.
QWidget* loadedScreen(Language language, const std::function<QWidget*(Providers&)>& make)
{
    return loadedSample(language, answers(language), make);
}

QWidget* editor(Language language)
{
    // The id given here must have an answer under products/p1.
    return loadedScreen(
        language, [](Providers& providers) { return new ProductEditScreen(providers, "p1"); });
}

QWidget* pendingList(Language language)
{
    return loadedScreen(language,
                        [](Providers& providers) { return new PendingProductsScreen(providers); });
}

QWidget* reorderForm(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    const Json places = locations(language);
    std::vector<Place> shown;
    // The const operator[] needs the key to exist; named() puts both keys into each row.
    for (const Json& place : places)
        shown.push_back({place["id"].get<std::string>(), place["name"].get<std::string>()});
    // product() lists the 30-tablet variant first, with a level of 10 and a reorder quantity of 24
    // at loc-1 and nothing for loc-2, so the form gets one place with values and one without.
    const std::vector<EditedVariant> variants = EditedProduct::fromJson(product(language)).variants;
    // The form builder has the same name as this function, so the app:: prefix makes plain which
    // of the two is called.
    return embedded(makeFormDialog(dialogOwner(language), l.catReorderLevels(),
                                   app::reorderForm(l, variants.front(), shown)),
                    language);
}

} // namespace

QList<GalleryBlock> productEditorBlocks()
{
    return {
        {QStringLiteral("product-editor"), QSize(900, 1320), editor, BlockKind::screen},
        {QStringLiteral("product-reorder-form"), QSize(560, 520), reorderForm},
        {QStringLiteral("pending-products"), QSize(900, 420), pendingList, BlockKind::screen},
    };
}

} // namespace pos::gallery
