// Catalogue screen blocks with sample rows and a sample job, in English and in Arabic.
#include "tools/ui_gallery/catalog_blocks.h"

#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"
#include "pos_app/screens/back_office/catalog/product_import_screen.h"
#include "tools/ui_gallery/gallery_sample.h"
#include "tools/ui_gallery/kit_blocks.h"

#include <QTabWidget>

#include <nlohmann/json.hpp>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Draws two catalogue screens by handing them their data directly. The tax tab gets a fetch
// function that ignores the API client and returns these rows, and the import screen is given a
// finished job. Lists other than taxes share one plain row, enough to fill the tabs that are not
// on show.
AllPages<CatalogueEntry> sampleRows(Language language, CatalogueList list)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    if (list != CatalogueList::taxes)
        return {{{.id = "1", .name = t("Pain relief", "مسكنات الألم")}}};
    return {
        {{.id = "tax-1", .name = t("Standard VAT", "ضريبة القيمة المضافة القياسية"), .rate = "16"},
         {.id = "tax-2", .name = t("Reduced rate", "النسبة المخفضة"), .rate = "8.5"},
         {.id = "tax-3", .name = t("Exempt medicines", "أدوية معفاة"), .rate = "0"}}};
}

QWidget* taxesTab(Language language)
{
    auto* sample = new Sample(language);
    idleClient(sample->providers());
    // The language is captured by value because the screen may call the fetch function after this
    // one has returned.
    auto* screen = new CatalogListsScreen(
        sample->providers(),
        [language](const ManagerApi&, CatalogueList list) -> QCoro::Task<AllPages<CatalogueEntry>> {
            co_return sampleRows(language, list);
        });
    // The enum value doubles as the tab index, so the tabs must stay in the order of
    // CatalogueList.
    screen->tabs()->setCurrentIndex(static_cast<int>(CatalogueList::taxes));
    return sample->hold(screen);
}

QWidget* importResult(Language language)
{
    auto* sample = new Sample(language);
    auto* screen = new ProductImportScreen(sample->providers());
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    // The counts are text and are not worked out from the errors: "3" refused has to match the
    // three entries listed below.
    ImportJob job{.id = "import-7", .status = "completed", .imported = "120", .refused = "3"};
    job.errors = {{"14", t("The price is not a number.", "السعر ليس رقماً.")},
                  {"57", t("The name is missing.", "الاسم مفقود.")},
                  {"98", t("The barcode is already in use.", "الباركود مستخدم بالفعل.")}};
    screen->showJob(job);
    return sample->hold(screen);
}

} // namespace

// Both functions take just a language, so they serve as block factories without a wrapper.
QList<GalleryBlock> catalogBlocks()
{
    return {
        {QStringLiteral("catalog-lists-taxes"), QSize(900, 520), taxesTab},
        {QStringLiteral("product-import-result"), QSize(900, 560), importResult},
    };
}

} // namespace pos::gallery
