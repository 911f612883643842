// Settings blocks over canned answers.
#include "tools/ui_gallery/business_settings_blocks.h"

#include "pos_app/screens/back_office/settings/business_settings_screen.h"
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"

namespace pos::gallery {
namespace {

using namespace pos::app;

// Builds screens of the back office's settings over one shared set of answers keyed by API path.
// Each block calls a factory made by loaded, which builds the answers for the language, hands them
// to loadedSample and gets back a sample whose screen has been given its turns to load. Registers
// refer to locations by id, so those two answers must agree. Lists go through listOf, which wraps
// them as page 1 of 1; the other answers hold their data without paging details.
Json listOf(Json rows)
{
    return {{"data", std::move(rows)}, {"meta", {{"current_page", 1}, {"last_page", 1}}}};
}

// The three places vary what may be missing: the second has no address, and the third is an
// inactive warehouse without code or phone.
Json locations(Language language)
{
    const auto place = [&](const char* id, const char* name, const char* arabic, const char* type,
                           bool active, Json code, Json address, Json phone) {
        return Json{{"id", id},
                    {"name", sampleString(language, name, arabic)},
                    {"type", type},
                    {"is_active", active},
                    {"code", std::move(code)},
                    {"address", std::move(address)},
                    {"phone", std::move(phone)}};
    };
    return {
        place("loc-1", "Main Street", "الشارع الرئيسي", "store", true, "MS",
              sampleString(language, "12 Main Street, Springfield", "12 الشارع الرئيسي"),
              "555 0100"),
        place("loc-2", "Harbour Road", "طريق الميناء", "store", true, "HR", nullptr, "555 0142"),
        place("loc-3", "Riverside depot", "مستودع النهر", "warehouse", false, nullptr,
              sampleString(language, "Unit 3, Riverside Park", "الوحدة 3، حديقة النهر"), nullptr)};
}

// One map serves every screen here, and each screen takes the paths it asks for. A path not listed
// is answered with 404, so a screen that starts to load something new needs an entry. Just the
// currency answer depends on currencyLocked.
CannedAnswers answers(Language language, bool currencyLocked)
{
    // A null device makes the whole activation null instead of an object holding a null device.
    // For r1 the result is activation.device.name "Front till"; for r2 activation itself is null.
    const auto reg = [&](const char* id, const char* name, const char* arabic, const char* location,
                         Json prefix, bool active, Json device) {
        return Json{
            {"id", id},
            {"name", sampleString(language, name, arabic)},
            {"location_id", location},
            {"receipt_prefix", std::move(prefix)},
            {"is_active", active},
            {"activation", device.is_null() ? Json() : Json{{"device", std::move(device)}}}};
    };
    const Json frontTill = {{"name", sampleString(language, "Front till", "نقطة البيع الأمامية")}};
    // Register r4 points at "loc-gone", which is not among the sample locations, so the registers
    // screen is also drawn with a location it cannot look up. The manager's discount limit is a
    // string, "25.50", beside whole numbers for the other roles.
    return {
        {QStringLiteral("registers"),
         listOf({reg("r1", "Front counter", "الكاونتر الأمامي", "loc-1", "FC", true, frontTill),
                 reg("r2", "Pharmacy counter", "كاونتر الصيدلية", "loc-1", "PC", true, nullptr),
                 reg("r3", "Old counter", "الكاونتر القديم", "loc-1", "OC", false, nullptr),
                 reg("r4", "Market stall", "كشك السوق", "loc-gone", "MK", true, nullptr)})},
        {QStringLiteral("locations"), listOf(locations(language))},
        {QStringLiteral("pos-settings"),
         {{"data",
           {{"discount_limits",
             {{"owner", 100}, {"manager", "25.50"}, {"stock_clerk", 0}, {"cashier", 10}}},
            {"refund_approval_threshold", 5000},
            {"quotation_validity_days", 30}}}}},
        {QStringLiteral("receipt-templates"),
         {{"data",
           {{{"paper_width", 58},
             {"header",
              sampleString(language, "Corner Pharmacy\nMain Street",
                           "صيدلية الزاوية\nالشارع الرئيسي")},
             {"footer", sampleString(language, "Get well soon", "نتمنى لكم الشفاء العاجل")},
             {"tax_number", "VAT 4402 1187"},
             {"show_logo", false}},
            {{"paper_width", 80},
             {"header", sampleString(language, "12 Main Street, Springfield", "12 الشارع الرئيسي")},
             {"footer", nullptr},
             {"tax_number", "VAT 4402 1187"},
             {"show_logo", true}}}}}},
        {QStringLiteral("business/currency"),
         {{"data", {{"code", "USD"}, {"locked", currencyLocked}}}}},
    };
}

// Returns a factory and builds nothing until the gallery calls it with a language. The flag is
// captured by value because the factory outlives this call.
template <class Screen>
std::function<QWidget*(Language)> loaded(bool currencyLocked = false)
{
    return [currencyLocked](Language language) {
        return loadedSample(language, answers(language, currencyLocked),
                            [](Providers& providers) { return new Screen(providers); });
    };
}

} // namespace

// The last two blocks use the same screen and differ just in the currency flag: left at its
// default of false it is open, and with true it is locked.
QList<GalleryBlock> businessSettingsBlocks()
{
    return {
        {QStringLiteral("registers"), QSize(960, 520), loaded<RegistersScreen>(),
         BlockKind::screen},
        {QStringLiteral("pos-settings"), QSize(960, 720), loaded<PosSettingsScreen>(),
         BlockKind::screen},
        {QStringLiteral("receipt-settings"), QSize(960, 1000), loaded<ReceiptSettingsScreen>(),
         BlockKind::screen},
        {QStringLiteral("business-settings-open"), QSize(960, 560),
         loaded<BusinessSettingsScreen>(), BlockKind::screen},
        {QStringLiteral("business-settings-locked"), QSize(960, 560),
         loaded<BusinessSettingsScreen>(true), BlockKind::screen},
    };
}

} // namespace pos::gallery
