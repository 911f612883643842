// Products blocks with sample data; nothing is asked of a server.
#include "tools/ui_gallery/products_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/products/add_product_form.h"
#include "pos_app/screens/back_office/products/product_cards.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/product_row.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The name and sku are Json so that a caller can pass nullptr, which is stored as a JSON null. The
// sku key is there even when no sku is given.
Json variant(const char* id, Json name, int price, Json sku = nullptr)
{
    return {{"id", id}, {"name", std::move(name)}, {"price", price}, {"sku", std::move(sku)}};
}

// Puts the content under a framed title; the stretch of 1 gives it the height the body has to
// spare.
QWidget* page(const QString& title, QWidget* content)
{
    auto* box = new QWidget;
    framePage(box, title).body->addWidget(content, 1);
    return box;
}

QWidget* productList(Language language)
{
    auto* sampleView = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    // Each row is another case: a single unnamed variant, a pending product with two variants
    // priced 850 and 1990, an inactive product, and one with no variants and so no price.
    const Json products = {
        {{"id", "p1"},
         {"name", sampleString(language, "Ibuprofen 200 mg", "إيبوبروفين 200 ملغ")},
         {"variants", {variant("v1", nullptr, 450, "IBU-200")}}},
        {{"id", "p2"},
         {"name", sampleString(language, "Sunscreen SPF 50", "واقي شمس SPF 50")},
         {"approval_status", "pending"},
         {"variants", {variant("v2", "50 ml", 850, "SUN-50"), variant("v3", "200 ml", 1990)}}},
        {{"id", "p3"},
         {"name", sampleString(language, "Cough syrup", "شراب السعال")},
         {"is_active", false},
         {"variants", {variant("v4", nullptr, 675)}}},
        {{"id", "p4"},
         {"name", sampleString(language, "Home delivery", "توصيل إلى المنزل")},
         {"variants", Json::array()}},
    };
    std::vector<RowEntry> rows;
    // The rows go through ProductInfo::fromJson instead of being filled in by hand, so the sample
    // has to keep to the JSON keys it reads. The tap handler is empty.
    for (const Json& product : products)
        rows.push_back(productRow(l, ProductInfo::fromJson(product), [] {}));
    auto* list = new RowList(QStringLiteral("products-list"));
    list->setRows(rows, QString());
    auto* scan = new ScanField(
        sampleView->providers(), [](const QString&) {}, l.productSearchLabel());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 8);
    column->setSpacing(8);
    column->addWidget(scan);
    // The card is put in directly. The code 7701234 is not looked up, so the card appears whatever
    // the list holds.
    column->addWidget(unknownBarcodeCard(l, QStringLiteral("7701234"), [] {}));
    // The list alone sits in the scroll area and has the stretch, so the scan field and the card
    // stay in view above it.
    column->addWidget(scrolledBody(list, unpadded()), 1);
    return sampleView->hold(page(l.productsTitle(), content));
}

QWidget* addForm(Language language)
{
    auto* sampleView = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    const auto nothing = [](const QString&) {};
    // The form takes two handlers with a string and four with no argument; all six are empty, so
    // its actions lead nowhere in the gallery.
    auto* form =
        new AddProductForm(sampleView->providers(), {nothing, nothing, [] {}, [] {}, [] {}, [] {}});
    form->setBarcode(QStringLiteral("5000001"));
    // The state is filled in by hand, as though the lists had loaded, the barcode had been found
    // on a product and the name and price had been refused. None of that work runs here.
    AddProductState state;
    state.taxes = AllPages<NamedEntry>{
        .items = {{"tax-1", sampleString(language, "VAT", "ضريبة القيمة المضافة"), "16"}}};
    state.categories = AllPages<NamedEntry>{
        .items = {{"cat-1", sampleString(language, "Pain relief", "مسكنات الألم"), std::nullopt}}};
    // The code must equal the one passed to setBarcode, so that the hit speaks of the barcode in
    // the field.
    state.hit = BarcodeHit::fromJson(
        {{"code", "5000001"},
         {"variant",
          {{"id", "v1"},
           {"name", nullptr},
           {"product",
            {{"id", "p1"},
             {"name", sampleString(language, "Ibuprofen 200 mg", "إيبوبروفين 200 ملغ")}}}}}});
    state.fieldErrors = {{"name", l.productNameRequired()}, {"price", l.amountInvalid()}};
    form->showState(state);
    return sampleView->hold(page(l.addProductTitle(), scrolledBody(form, {.maxWidth = 640})));
}

QWidget* detail(Language language)
{
    auto* sampleView = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    // Quantities are strings with three decimals, so 1.500 and 48.500 keep their fraction as text.
    // One pack has a price of its own, 4800 against 5400 for twelve singles at 450, and the other
    // has a null price. Stock at loc-1 is below zero.
    const Json product = {
        {"id", "p1"},
        {"name", sampleString(language, "Ibuprofen 200 mg", "إيبوبروفين 200 ملغ")},
        {"approval_status", "pending"},
        {"variants",
         {{{"id", "v1"},
           {"name", sampleString(language, "Tablets", "أقراص")},
           {"price", 450},
           {"sku", "IBU-200"},
           {"barcodes", {{{"code", "5000001"}}, {{"code", "5000002"}}}},
           {"pack_sizes",
            {{{"id", "k1"},
              {"name", sampleString(language, "Box", "علبة")},
              {"quantity", "12.000"},
              {"price", 4800}},
             {{"id", "k2"},
              {"name", sampleString(language, "Tray", "صينية")},
              {"quantity", "1.500"},
              {"price", nullptr}}}},
           {"stock",
            {{{"location_id", "loc-1"}, {"quantity", "-3.000"}},
             {{"location_id", "loc-2"}, {"quantity", "48.500"}}}}}}}};
    // The stock rows hold location ids alone, so each id used above needs a place here to give it
    // a name.
    const std::vector<Place> places = {
        {"loc-1", sampleString(language, "Main street", "الشارع الرئيسي")},
        {"loc-2", sampleString(language, "Central warehouse", "المستودع المركزي")}};
    return sampleView->hold(page(l.productDetailTitle(),
                                 new ProductDetailView(ProductInfo::fromJson(product), places)));
}

} // namespace

QList<GalleryBlock> productsBlocks()
{
    return {
        {QStringLiteral("products-list"), QSize(900, 560), productList, BlockKind::screen},
        {QStringLiteral("products-add-form"), QSize(900, 1000), addForm, BlockKind::screen},
        {QStringLiteral("products-detail"), QSize(900, 720), detail, BlockKind::screen},
    };
}

} // namespace pos::gallery
