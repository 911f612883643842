// The sales reports over canned answers.
#include "tools/ui_gallery/sales_report_blocks.h"

#include "pos_app/screens/back_office/reports/sales_reports_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

namespace pos::gallery {
namespace {

using namespace pos::app;

// Draws the real sales reports page from fixed JSON instead of a live back office. answers() pairs
// each request path with the reply it should get, and salesOf() works out the figures of the sales
// reply from a net amount and a count. salesReports() hands those replies to the sample's
// providers, then builds the screen on the same providers and lets its loaders finish.
// salesReportBlocks() registers that builder as one tall screen block.
Json salesOf(int net, int count)
{
    // Integer division drops the fraction: net 1,250,000 over 420 sales gives an average of 2,976,
    // returns of 31,250, discounts of 50,000 and a previous net of 1,125,000. The count must not
    // be zero.
    return {{"data",
             {{"current",
               {{"net", net},
                {"sales", count},
                {"average_sale", net / count},
                {"returns", net / 40},
                {"discounts", net / 25},
                {"tax", net / 6}}},
              {"previous", {{"net", net * 9 / 10}}}}}};
}

CannedAnswers answers(Language language)
{
    // Kept in a variable because the stock values below take their location names from it by
    // index; reordering the stores moves those names to other amounts.
    const Json stores = {
        {{"id", "loc-1"}, {"name", sampleString(language, "Main street", "الشارع الرئيسي")}},
        {{"id", "loc-2"}, {"name", sampleString(language, "Harbour branch", "فرع الميناء")}},
        {{"id", "loc-3"},
         {"name", sampleString(language, "Central warehouse", "المستودع المركزي")}}};
    // The figures agree with each other, so change them together: 1,250,000 less 775,000 leaves
    // 475,000, which is 38 percent, and the three stock values add up to 5,400,000.
    return {{QStringLiteral("locations"),
             {{"data", stores}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}},
            {QStringLiteral("reports/sales"), salesOf(1'250'000, 420)},
            {QStringLiteral("reports/profit"),
             {{"data",
               {{"revenue", 1'250'000},
                {"cost", 775'000},
                {"profit", 475'000},
                {"margin_percent", 38}}}}},
            {QStringLiteral("reports/best-sellers"),
             {{"data",
               {{{"name", sampleString(language, "Paracetamol 500 mg", "باراسيتامول 500 ملغ")},
                 {"quantity", "120.500"},
                 {"revenue", 90'000}},
                {{"name", sampleString(language, "Plasters, 20 pack", "لصقات، عبوة 20")},
                 {"quantity", "64.000"},
                 {"revenue", 41'000}},
                {{"name", sampleString(language, "Vitamin C", "فيتامين سي")},
                 {"quantity", "30.000"},
                 {"revenue", 27'500}}}}}},
            {QStringLiteral("reports/inventory-value"),
             {{"data",
               {{"total", 5'400'000},
                {"locations",
                 {{{"location", stores[0]["name"]}, {"value", 3'100'000}},
                  {{"location", stores[1]["name"]}, {"value", 1'550'000}},
                  {{"location", stores[2]["name"]}, {"value", 750'000}}}}}}}}};
}

QWidget* salesReports(Language language)
{
    auto* sample = new Sample(language);
    // The canned replies go in before the screen exists, so they are in place for whatever it
    // loads as it is built.
    cannedBackOffice(sample->providers(), answers(language), sample);
    QWidget* screen = sample->hold(new SalesReportsScreen(sample->providers()));
    settleLoaders(screen, 2);
    return sample;
}

} // namespace

QList<GalleryBlock> salesReportBlocks()
{
    return {{QStringLiteral("sales-reports"), QSize(1100, 1400), salesReports, BlockKind::screen}};
}

} // namespace pos::gallery
