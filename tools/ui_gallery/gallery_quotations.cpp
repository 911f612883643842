// Sample open quotations, one expired, in English and in Arabic.
#include "tools/ui_gallery/gallery_quotations.h"

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/screens/quotations/quotation_dialog.h"
#include "pos_app/screens/quotations/quotation_today.h"
#include "pos_app/screens/quotations/quotations_screen.h"
#include "pos_app/state/pos_state.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>

#include <nlohmann/json.hpp>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Builds four sample quotations as JSON documents and shows them in the list screen or in a single
// quotation's form. Both makers start from quotationSample, which puts the quotations and a fixed
// day into a container before a view is built over it. The screen then gets its selection through
// a click queued for later, while the form takes its quotation directly by index. quotationBlocks
// pairs these makers with the canvas sizes at which each layout is drawn.
QuotationView sampleQuotation(Language language, const char* id, const char* number,
                              const char* validUntil, std::optional<std::string> customer,
                              std::int64_t discount)
{
    // Quantities come both as text and as numbers, so both forms of the field are drawn. The line
    // totals follow from them: 4 x 12000 = 48000, 6 x 2500 = 15000 and 2.5 x 1800 = 4500.
    Json lines = Json::array(
        {{{"product_name", sampleString(language, "Paracetamol 500 mg", "باراسيتامول 500 ملغ")},
          {"pack_name", sampleString(language, "Pack of 10", "علبة 10")},
          {"quantity", "4.000"},
          {"unit_price", 12000},
          {"line_total", 48000}},
         {{"product_name", sampleString(language, "Baby soap", "صابون أطفال")},
          {"variant_name", sampleString(language, "Lavender", "لافندر")},
          {"quantity", 6},
          {"unit_price", 2500},
          {"line_total", 15000}},
         {{"product_name", sampleString(language, "Cotton wool", "قطن طبي")},
          {"quantity", "2.5"},
          {"unit_price", 1800},
          {"line_total", 4500}}});
    // The subtotal is the sum of the three lines, 48000 + 15000 + 4500 = 67500, so it has to
    // change with them. With a discount of 1500 the total is 67500 - 1500 + 9450 = 75450; without
    // one it is 76950.
    Json document{{"id", id},
                  {"number", number},
                  {"valid_until", validUntil},
                  {"lines", lines},
                  {"subtotal", 67500},
                  {"discount_total", discount},
                  {"tax_total", 9450},
                  {"total", 67500 - discount + 9450}};
    // Without a customer both keys are left out of the document instead of being set to null.
    if (customer) {
        document["customer_name"] = *customer;
        document["customer_phone"] = "+254 712 345 678";
    }
    return QuotationView{document, "open"};
}

std::vector<QuotationView> sampleQuotations(Language language)
{
    // The order matters, as quotationForm picks by index: 0 is the one past its date and 1 the one
    // with a discount. The third has no customer, and the fourth a long name.
    return {
        sampleQuotation(language, "q-1", "Q1-000041", "2026-03-08",
                        sampleString(language, "Mercy Achieng", "مرسي أشينغ"), 0),
        sampleQuotation(language, "q-2", "Q1-000044", "2026-03-12",
                        sampleString(language, "Grace Wanjiru", "غريس وانجيرو"), 1500),
        sampleQuotation(language, "q-3", "Q1-000045", "2026-03-20", std::nullopt, 0),
        sampleQuotation(language, "q-4", "B2-000107", "2026-03-24",
                        sampleString(language, "Corner Clinic, Westlands branch",
                                     "عيادة الزاوية، فرع ويستلاندز"),
                        0),
    };
}

Sample* quotationSample(Language language)
{
    auto* sample = new Sample(language);
    Providers& providers = sample->providers();
    providers.overrideWith(quotationsProvider, fixed(sampleQuotations(language)));
    providers.overrideWith(
        quotationTodayProvider,
        FutureProvider<core::CalendarDate>([](Ref) -> QCoro::Task<core::CalendarDate> {
            // The day is fixed so the picture does not change with the clock: against 10 March,
            // the quotation valid until 8 March has expired and the one valid until 12 March has
            // not.
            co_return core::CalendarDate(2026, 3, 10);
        }));
    return sample;
}

// The screen with the second quotation chosen; wide enough, it shows beside the list.
QWidget* quotationsScreen(Language language)
{
    auto* sample = quotationSample(language);
    auto* screen = new QuotationsScreen(sample->providers());
    sample->hold(screen);
    // Queued, the click waits until control is back in the event loop, when the window can have
    // its final width; a narrow window gets no click and keeps the list. With the screen as
    // context, the call is dropped if the screen is deleted first.
    QMetaObject::invokeMethod(
        screen,
        [screen] {
            if (auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("quotation-q-2")))
                if (screen->window()->width() >= expandedFromWidth)
                    row->click();
        },
        Qt::QueuedConnection);
    return sample;
}

// The quotation at `index` of the samples in its dialog or full-screen form, over a window of
// `size`.
QWidget* quotationForm(Language language, std::size_t index, bool fullScreen, QSize size)
{
    auto* sample = quotationSample(language);
    // The size is set before the dialog is made, so the dialog finds its owner already as large as
    // the window it stands for.
    sample->resize(size);
    auto* dialog =
        new QuotationDialog(sample, sample->providers(), sampleQuotations(language)[index],
                            core::CalendarDate(2026, 3, 10), fullScreen);
    // The dialog leaves its owner and loses its window flag; otherwise it would stay a window of
    // its own instead of being laid out inside the sample.
    dialog->setParent(nullptr);
    dialog->setWindowFlags(Qt::Widget);
    return sample->hold(dialog);
}

} // namespace

QList<GalleryBlock> quotationBlocks()
{
    return {
        {QStringLiteral("quotations-desktop"), QSize(1200, 640), quotationsScreen,
         BlockKind::screen},
        {QStringLiteral("quotations-beside-sidebar"), QSize(1280, 720),
         [](Language l) { return besideTheSidebar(quotationsScreen(l)); }, BlockKind::screen, 1280},
        {QStringLiteral("quotations-tablet"), QSize(760, 640), quotationsScreen, BlockKind::screen},
        {QStringLiteral("quotations-phone"), QSize(420, 720), quotationsScreen, BlockKind::screen},
        {QStringLiteral("quotations-dialog"), QSize(560, 720),
         [](Language l) { return quotationForm(l, 1, false, QSize(560, 720)); }, BlockKind::dialog,
         app::mediumFromWidth},
        {QStringLiteral("quotations-expired-dialog"), QSize(560, 720),
         [](Language l) { return quotationForm(l, 0, false, QSize(560, 720)); }, BlockKind::dialog,
         app::mediumFromWidth},
        // The phone's whole window, inside the gallery's 16-pixel frame.
        {QStringLiteral("quotations-full-screen"), QSize(432, 812),
         [](Language l) { return quotationForm(l, 1, true, QSize(400, 780)); }, BlockKind::dialog},
    };
}

} // namespace pos::gallery
