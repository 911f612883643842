// The order list, an order with its steps, the payment on delivery, the store form and the
// online catalogue, in English and in Arabic.
#include "tools/ui_gallery/online_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/online/collect_dialog.h"
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/screens/back_office/online/online_orders_screen.h"
#include "pos_app/screens/back_office/online/store_form.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The number decides the rest of the order: an odd one gets the first customer, an even one the
// second, 4 is the paid one, and the amounts grow with it. The two item lines add up to the total,
// as for number 1, where 900 + 1350 gives 2250, so a change to one amount needs the same change in
// the other.
Json sampleOrder(Language language, const char* status, int number)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleString(language, english, arabic);
    };
    return {{"id", "ord-" + std::to_string(number)},
            {"reference", "WEB-10" + std::to_string(number)},
            {"customer_name",
             number % 2 ? t("Amina Odhiambo", "أمينة عودة") : t("Brian Mwangi", "براين موانغي")},
            {"customer_phone", "+254 700 000 101"},
            {"delivery_address", t("12 Riverside Drive, flat 3", "12 طريق النهر، شقة 3")},
            {"customer_notes", t("Please ring twice.", "يُرجى الرنين مرتين.")},
            {"status", status},
            {"payment_status", number == 4 ? "paid" : "unpaid"},
            {"total", 2150 + number * 100},
            {"items",
             Json::array({{{"product_name", t("Paracetamol 500 mg", "باراسيتامول 500 ملغ")},
                           {"variant_name", t("20 tablets", "20 قرصاً")},
                           {"quantity", "2"},
                           {"line_total", 900}},
                          {{"product_name", t("Vitamin C 1000 mg", "فيتامين سي 1000 ملغ")},
                           {"variant_name", nullptr},
                           {"quantity", "1"},
                           {"line_total", 1250 + number * 100}}})}};
}

QWidget* orderList(Language language)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    ResultPage<OnlineOrder> page;
    int number = 0;
    // The counter goes up before each order is built, so the four are numbered 1 to 4. Number 4
    // falls on the delivered order, which makes it the paid one; a status put in ahead of it would
    // move that mark to another order.
    for (const char* status : {"pending", "pending", "ready", "delivered"})
        page.items.push_back(OnlineOrder::fromJson(sampleOrder(language, status, ++number)));
    page.hasMore = true;
    // The tap handler is empty, so the rows can be drawn without a screen to open.
    return sample->hold(paddedSample(
        OnlineOrdersScreen::ordersView(sample->providers(), l, page, {}, [](QString) {})));
}

QWidget* order(Language language)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    // Order 1 is unpaid, which fits a payment still to be collected; its total is 2250.
    Json shown = sampleOrder(language, "out_for_delivery", 1);
    // Two plain strings in braces make a JSON array. They would make an object only if each
    // element were itself a pair that starts with a string.
    shown["actions"] = {"deliver", "cancel"};
    shown["can_collect"] = true;
    return sample->hold(paddedSample(OnlineOrderScreen::orderView(
        l, OnlineOrder::fromJson(shown), {.step = [](const OrderStep&) {}, .collect = [] {}})));
}

QWidget* collecting(Language language)
{
    auto* dialog = makeCollectDialog(dialogOwner(language), 2500);
    // The refusal of cash given that does not read, under its field.
    dialog->findChild<QLineEdit*>(QStringLiteral("collect-amount"))->setText(QStringLiteral("2O"));
    // The text has to be in place before the click, which acts on what the field holds at that
    // moment. Both widgets are found by object name, so these names must stay the same as in the
    // dialog.
    dialog->findChild<QPushButton*>(QStringLiteral("collect-save"))->click();
    return embedded(dialog, language);
}

// The form gets its data as one row in two parts, the location and its store. It is held without
// paddedSample, unlike the list, the order and the catalogue here.
QWidget* storeForm(Language language)
{
    auto* sample = new Sample(language);
    const Json location = {{"id", "loc-1"},
                           {"name", sampleString(language, "Main street", "الشارع الرئيسي")}};
    const Json store = {
        {"slug", "corner-pharmacy"},
        {"name", sampleString(language, "Corner Pharmacy online", "صيدلية الزاوية أونلاين")},
        {"country", "KE"},
        {"contact_phone", "+254 700 123 456"},
        {"about",
         sampleString(language, "Medicines delivered the same day.", "أدوية تُوصَل في اليوم نفسه.")},
        {"is_published", true},
        {"discount_enabled", true},
        {"discount_percent", 5}};
    return sample->hold(new StoreForm(
        sample->providers(), OnlineStoreRow::fromJson({{"location", location}, {"store", store}})));
}

QWidget* catalog(Language language)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    ResultPage<OnlineProduct> page;
    const std::pair<const char*, const char*> names[] = {
        {"Paracetamol 500 mg", "باراسيتامول 500 ملغ"},
        {"Ibuprofen 200 mg", "إيبوبروفين 200 ملغ"},
        {"Vitamin C 1000 mg", "فيتامين سي 1000 ملغ"},
        {"Cough syrup", "شراب السعال"},
    };
    int number = 0;
    for (const auto& [english, arabic] : names) {
        ++number;
        // The number sets each product's state: 1 is published with an image, 2 is active but not
        // published, 3 is published without an image, and 4 is neither active nor published.
        // Prices go up in steps of 350, from 350 to 1400, so a new name in the middle shifts all
        // of these.
        page.items.push_back(
            OnlineProduct::fromJson({{"id", "p" + std::to_string(number)},
                                     {"name", sampleString(language, english, arabic)},
                                     {"price", 350 * number},
                                     {"has_image", number == 1},
                                     {"is_active", number != 4},
                                     {"online_published", number % 2 == 1}}));
    }
    page.hasMore = true;
    return sample->hold(paddedSample(OnlineCatalogScreen::catalogView(
        sample->providers(), l, page, {},
        {.publish = [](const OnlineProduct&) {}, .photo = [](const OnlineProduct&) {}})));
}

} // namespace

// The builders are stored here, not called, so the widgets of a block come into being when its
// function is run with a language. An entry with no BlockKind takes the default of GalleryBlock.
QList<GalleryBlock> onlineBlocks()
{
    return {
        {QStringLiteral("online-orders"), QSize(720, 420), orderList},
        {QStringLiteral("online-order"), QSize(720, 640), order},
        {QStringLiteral("online-collect"), QSize(480, 380), collecting, BlockKind::dialog},
        {QStringLiteral("online-store-form"), QSize(720, 900), storeForm, BlockKind::screen},
        {QStringLiteral("online-catalog"), QSize(720, 420), catalog},
    };
}

} // namespace pos::gallery
