// Corner Pharmacy: its catalogue, medicines, people and settings as the fake server serves them.
#include "tests/support/demo_business.h"

#include "pos_app/l10n/app_localizations_en.h"
#include "pos_core/json.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_whole_business.h"
#include "tests/support/server_rows.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace pos::test {
namespace {

// How a medicine may be sold; none for an item that is no medicine.
enum class Medicine { none, otc, pharmacy, prescription };

// A larger pack of the same variant. A null name means the item has no pack, and addCatalogue
// looks at nothing else to decide. The price is for the whole pack: the box of 10 strips costs
// 1100 against 10 * 120 = 1200 bought singly.
struct Pack {
    const char* name = nullptr;
    int quantity = 0;
    std::int64_t price = 0;
};

// An item is one variant on sale. Its place in the items table gives it its ids, SKU and barcodes,
// so a row put in the middle renumbers all that follow, while a row at the end leaves the others
// as they are.
struct Item {
    // The id of a row in categories; categoryOf relies on finding it.
    const char* category;
    // Also the key by which batches and demoBarcodes refer to the item, so a change of name has to
    // be made there too.
    const char* product;
    const char* variant; // null: the product's only variant
    std::int64_t price;  // cents
    // In single items; a pack has no stock of its own.
    int stock;
    Pack pack{};
    // An item left at none gets no row among the medicines at all, even when its category is one
    // of remedies, as with the diclofenac gel.
    Medicine medicine = Medicine::none;
    // Goes with rows in batches: a medicine marked here needs batches that add up to its stock.
    bool lotTracked = false;
};

// The tax is set by category and copied to each of its products by addCatalogue, so products of
// one category cannot differ in tax.
struct Category {
    const char* id;
    const char* name;
    // The id of a row in the taxes stream: vat, med or zero.
    const char* tax;
    // True when the price already contains the tax, false when the tax comes on top of it.
    bool taxInclusive;
};

// The row's place in the batches table makes the lot's id, both in addMedicines and in denylistAt,
// so the two agree as long as both number the rows alike.
struct Batch {
    // Looked up with itemOf, which gives the first item of that name. A batch of a product with
    // several variants would therefore belong to the first variant.
    const char* product;
    const char* lotNumber;
    // Counted from the server's date at seeding, so the demo does not go stale as the calendar
    // moves on.
    int monthsToExpiry;
    int available;
    // A recalled batch stays in the list of lots with its stock; the recall reaches the till
    // through the denylist.
    bool recalled = false;
};

// The categories are served in this order, and their ids go out as written here, unlike the
// 26-character ids of the products.
const Category categories[] = {
    {"pain", "Pain and fever", "med", true},
    {"cold", "Cough, cold and allergy", "med", true},
    {"digestive", "Digestive health", "med", true},
    {"rx", "Prescription medicines", "med", true},
    {"vitamins", "Vitamins and supplements", "vat", true},
    {"firstaid", "First aid", "vat", true},
    // Shelf prices before tax: the till adds it.
    {"personal", "Personal care", "vat", false},
    {"baby", "Baby care", "zero", true},
};

// Later fields may be left off and then take the defaults from Item; an empty {} stands in for the
// pack where a medicine class follows. Variants of one product must be next to each other, as the
// two sizes of chesty cough syrup are, since addCatalogue compares a row only with the one before
// it.
const Item items[] = {
    {"pain",
     "Paracetamol 500 mg",
     "tablets, strip of 10",
     120,
     240,
     {"Box of 10 strips", 10, 1100},
     Medicine::otc},
    {"pain", "Paracetamol 1 g effervescent tablets 20", nullptr, 450, 60, {}, Medicine::otc},
    {"pain", "Ibuprofen 200 mg tablets 24", nullptr, 350, 90, {}, Medicine::otc, true},
    {"pain", "Ibuprofen 400 mg tablets 24", nullptr, 520, 40, {}, Medicine::pharmacy},
    {"pain", "Aspirin 300 mg dispersible tablets 32", nullptr, 290, 55, {}, Medicine::otc},
    {"pain", "Naproxen 250 mg tablets 20", nullptr, 640, 25, {}, Medicine::pharmacy},
    {"pain", "Diclofenac gel 1% 50 g", nullptr, 780, 30},
    {"pain", "Paracetamol suspension for children 100 ml", nullptr, 510, 35, {}, Medicine::otc},
    {"pain", "Ibuprofen suspension for children 100 ml", nullptr, 590, 28, {}, Medicine::otc},
    {"pain", "Migraine relief tablets 12", nullptr, 850, 18, {}, Medicine::otc},
    {"cold", "Cetirizine 10 mg tablets 30", nullptr, 460, 120, {}, Medicine::otc, true},
    {"cold", "Loratadine 10 mg tablets 30", nullptr, 480, 70, {}, Medicine::otc},
    {"cold", "Chesty cough syrup", "100 ml", 520, 24},
    {"cold", "Chesty cough syrup", "200 ml", 890, 16},
    {"cold", "Dry cough syrup 150 ml", nullptr, 640, 20},
    {"cold", "Throat lozenges honey and lemon 24", nullptr, 310, 80},
    {"cold", "Nasal decongestant spray 15 ml", nullptr, 560, 33, {}, Medicine::otc},
    {"cold", "Saline nasal spray 30 ml", nullptr, 420, 40},
    {"cold", "Cold and flu capsules 16", nullptr, 590, 45, {}, Medicine::otc},
    {"cold", "Vapour rub 50 g", nullptr, 480, 26},
    {"cold", "Hay fever eye drops 10 ml", nullptr, 690, 15, {}, Medicine::otc},
    {"digestive", "Omeprazole 20 mg capsules 14", nullptr, 650, 100, {}, Medicine::pharmacy, true},
    {"digestive", "Loperamide 2 mg capsules 12", nullptr, 390, 50, {}, Medicine::otc, true},
    {"digestive", "Antacid chewable tablets 48", nullptr, 420, 60},
    {"digestive", "Oral rehydration salts 6 sachets", nullptr, 330, 75},
    {"digestive", "Lactulose solution 300 ml", nullptr, 720, 22, {}, Medicine::otc},
    {"digestive", "Simethicone drops 30 ml", nullptr, 560, 19},
    {"digestive", "Senna tablets 20", nullptr, 280, 44, {}, Medicine::otc},
    {"digestive", "Probiotic capsules 30", nullptr, 1450, 12},
    {"rx", "Amoxicillin 500 mg capsules 21", nullptr, 890, 80, {}, Medicine::prescription, true},
    {"vitamins", "Vitamin C 1000 mg effervescent tablets 20", nullptr, 620, 65},
    {"vitamins", "Vitamin D3 1000 IU tablets 90", nullptr, 890, 48},
    {"vitamins", "Multivitamin for adults 30", nullptr, 1190, 36},
    {"vitamins", "Multivitamin gummies for children 60", nullptr, 1090, 30},
    {"vitamins", "Omega-3 fish oil 1000 mg capsules 60", nullptr, 1490, 27},
    {"vitamins", "Zinc 25 mg tablets 60", nullptr, 650, 40},
    {"vitamins", "Iron 14 mg tablets 30", nullptr, 540, 35},
    {"vitamins", "Magnesium 375 mg tablets 60", nullptr, 780, 32},
    {"vitamins", "Folic acid 400 mcg tablets 90", nullptr, 390, 50},
    {"vitamins", "Calcium and D3 chewable tablets 60", nullptr, 920, 24},
    {"vitamins", "Vitamin B complex tablets 60", nullptr, 720, 29},
    {"firstaid",
     "Adhesive plasters, assorted 20",
     nullptr,
     250,
     150,
     {"Box of 12 packs", 12, 2700}},
    {"firstaid", "Sterile gauze swabs 10", nullptr, 180, 90},
    {"firstaid", "Crepe bandage 7.5 cm", nullptr, 290, 45},
    {"firstaid", "Antiseptic solution 250 ml", nullptr, 560, 30},
    {"firstaid", "Antiseptic cream 30 g", nullptr, 430, 38},
    {"firstaid", "Digital thermometer", nullptr, 990, 14},
    {"firstaid", "Hand sanitiser 500 ml", nullptr, 480, 60},
    {"firstaid", "Disposable face masks 10", nullptr, 350, 200, {"Carton of 50 packs", 50, 16000}},
    {"firstaid", "Instant cold pack", nullptr, 260, 25},
    {"firstaid", "Medical tape 2.5 cm", nullptr, 220, 40},
    {"firstaid", "Burn gel 50 g", nullptr, 540, 20},
    {"firstaid", "Stainless steel tweezers", nullptr, 310, 15},
    {"personal", "Sun cream SPF 50 200 ml", nullptr, 1290, 34},
    {"personal", "Lip balm SPF 15", nullptr, 290, 70},
    {"personal", "Moisturising lotion 400 ml", nullptr, 890, 28},
    {"personal", "Sensitive toothpaste 75 ml", nullptr, 420, 66},
    {"personal", "Soft toothbrush", nullptr, 180, 90},
    {"personal", "Mouthwash 500 ml", nullptr, 560, 31},
    {"personal", "Anti-dandruff shampoo 250 ml", nullptr, 740, 26},
    {"personal", "Roll-on deodorant 50 ml", nullptr, 390, 42},
    {"baby", "Baby wipes 80", nullptr, 290, 120, {"Pack of 3", 3, 790}},
    {"baby", "Nappy cream 100 g", nullptr, 520, 35},
    {"baby", "Baby shampoo 300 ml", nullptr, 480, 30},
    {"baby", "Infant formula, first stage 800 g", nullptr, 2190, 18},
    {"baby", "Nappies, size 3, 44", nullptr, 1190, 24},
    {"baby", "Teething gel 10 g", nullptr, 450, 21},
};

// Every lot-tracked medicine's batches; their sum is the medicine's stock.
const Batch batches[] = {
    {"Ibuprofen 200 mg tablets 24", "IB2311", 10, 30, true},
    {"Ibuprofen 200 mg tablets 24", "IB2402", 18, 60},
    {"Cetirizine 10 mg tablets 30", "CT2409", 22, 120},
    {"Omeprazole 20 mg capsules 14", "OM2405", 6, 40},
    {"Omeprazole 20 mg capsules 14", "OM2501", 20, 60},
    {"Loperamide 2 mg capsules 12", "LP2406", 14, 50},
    {"Amoxicillin 500 mg capsules 21", "AM2408", 12, 80},
};

// 26 letters and digits, as the server's own ids: the pharmacy lists accept no other.
std::string demoId(char kind, std::size_t number)
{
    // One letter, then the number filled up with zeros to 25 places: demoId('v', 1) is v, 24 zeros
    // and 1. The letter keeps the ids of different kinds of row apart when their numbers are
    // equal.
    const std::string digits = std::to_string(number);
    return kind + std::string(25 - digits.size(), '0') + digits;
}

std::string variantId(std::size_t item)
{
    // Items are counted from 0 and ids from 1. The stock, the medicines and the lots all get their
    // variant's id from here, which is what joins them.
    return demoId('v', item + 1);
}

// An EAN-13 with its check digit, from twelve digits.
std::string ean13(const std::string& twelve)
{
    int sum = 0;
    // The digits are weighted 1, 3, 1, 3 from the left. For 600123400001 the first, third and so
    // on add up to 12, and the others to 5, which counts as 15; the sum is 27.
    for (std::size_t i = 0; i < twelve.size(); ++i)
        sum += (twelve[i] - '0') * (i % 2 == 0 ? 1 : 3);
    // The check digit lifts the sum to the next multiple of ten: 27 needs 3, giving 6001234000013.
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten already.
    return twelve + char('0' + (10 - sum % 10) % 10);
}

std::string fourDigits(std::size_t number)
{
    // 7 becomes 0007. The number must have at most four digits, because the count of zeros is
    // unsigned and would wrap round below nought.
    const std::string digits = std::to_string(number);
    return std::string(4 - digits.size(), '0') + digits;
}

std::string itemBarcode(std::size_t item)
{
    // Eight fixed digits and four from the item's place make the twelve that ean13 expects.
    return ean13("60012340" + fourDigits(item + 1));
}

std::string packBarcode(std::size_t item)
{
    // Differs from itemBarcode in the eighth digit, so the code of a pack can never equal that of
    // a single item.
    return ean13("60012349" + fourDigits(item + 1));
}

std::string itemName(const Item& item)
{
    // The size or form follows the product's name, as in "Chesty cough syrup 100 ml".
    return item.variant ? std::string(item.product) + " " + item.variant : item.product;
}

std::size_t itemOf(const char* product)
{
    // Finds the first item of the product. A name that is not in the table gives the number of
    // items, one past the last, and callers use the result as an index without a check, so the
    // names passed in must be in the table.
    const auto found = std::find_if(std::begin(items), std::end(items), [&](const Item& item) {
        // Through string_view the texts are compared; two const char pointers would compare by
        // address.
        return std::string_view(item.product) == product;
    });
    return std::size_t(found - std::begin(items));
}

const Category& categoryOf(const Item& item)
{
    // The result is used without a check for the end, so each item has to name a category from the
    // table.
    return *std::find_if(std::begin(categories), std::end(categories), [&](const Category& c) {
        return std::string_view(c.id) == item.category;
    });
}

// Products in the order of the items; a product of several variants comes once.
void addCatalogue(FakeBusiness& business)
{
    auto& streams = business.streams;
    // The ids here are the ones the tax field of each category refers to.
    streams["taxes"] = Json::array({TaxRow{"vat", "VAT 16%", "16"}.toJson(),
                                    TaxRow{"med", "Medicines 5%", "5"}.toJson(),
                                    TaxRow{"zero", "Zero rated", "0"}.toJson()});
    streams["units"] = Json::array({UnitRow{"each", "Each", "ea"}.toJson()});
    Json& categoryRows = streams["categories"] = Json::array();
    for (const Category& category : categories)
        categoryRows.push_back(CategoryRow{category.id, category.name}.toJson());
    // Each stream starts as an empty array, so it is a list even with no rows, and seeding
    // replaces earlier rows.
    for (const char* stream : {"products", "variants", "pack_sizes", "barcodes", "stock_levels"})
        streams[stream] = Json::array();
    std::string lastProduct;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const Item& item = items[i];
        // Variants of a product share the number of its first item: the two cough syrups are items
        // 13 and 14, and both get product number 13. Product number 14 is then not used, which
        // does no harm, as ids need only be distinct.
        const std::string productId = demoId('p', itemOf(item.product) + 1);
        // Adds the product only when it differs from the row before. The same product further down
        // the table, with others in between, would be added a second time.
        if (productId != lastProduct)
            streams["products"].push_back(ProductRow{.id = productId,
                                                     .name = item.product,
                                                     .categoryId = item.category,
                                                     .taxId = categoryOf(item).tax,
                                                     .taxInclusive = categoryOf(item).taxInclusive,
                                                     .unitId = "each"}
                                              .toJson());
        lastProduct = productId;
        const std::string variant = variantId(i);
        // The price belongs to the variant and the tax to the product. A product's only variant
        // has no name, so the product's name stands alone.
        streams["variants"].push_back(VariantRow{
            .id = variant,
            .productId = productId,
            .name = item.variant ? std::optional<std::string>(item.variant) : std::nullopt,
            .sku = "CP-" + fourDigits(i + 1),
            .price = item.price}
                                          .toJson());
        // This code carries no pack id, which marks it as the single item's.
        streams["barcodes"].push_back(
            BarcodeRow{demoId('b', i + 1), variant, itemBarcode(i)}.toJson());
        // A pack adds a row of its own and a second barcode for the same variant. The pack id in
        // that barcode is what tells a scan of the box from a scan of one item, and packsOf in the
        // back office joins on it.
        if (item.pack.name) {
            const std::string pack = demoId('k', i + 1);
            streams["pack_sizes"].push_back(PackSizeRow{
                pack, variant, item.pack.name, std::to_string(item.pack.quantity), item.pack.price}
                                                .toJson());
            streams["barcodes"].push_back(
                BarcodeRow{demoId('c', i + 1), variant, packBarcode(i), pack}.toJson());
        }
        // The quantity is sent as text, as the pack's is.
        streams["stock_levels"].push_back(StockRow{variant, std::to_string(item.stock)}.toJson());
    }
}

const char* classOf(Medicine medicine)
{
    // There is no default, so a compiler that checks enum switches can point out a class added
    // later and not handled here. None gives an empty text, but addMedicines has passed over such
    // items before it calls this.
    switch (medicine) {
    case Medicine::otc:
        return "otc";
    case Medicine::pharmacy:
        return "p";
    case Medicine::prescription:
        return "pom";
    case Medicine::none:
        break;
    }
    return "";
}

QDateTime utc(std::int64_t ms)
{
    // Working in UTC makes the server's dates and times independent of the time zone of the
    // machine that runs it.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

std::string isoTime(const QDateTime& time)
{
    return time.toString(Qt::ISODateWithMs).toStdString();
}

// Needs business.location to be set already. It does not read the streams, but works out the same
// variant ids from the items table.
void addMedicines(FakeBusiness& business, const QDate& today)
{
    business.pharmacyEnabled = true;
    Json medicines = Json::array();
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const Item& item = items[i];
        // Passing over an item does not shift the ids of the rest, since they come from i and not
        // from the count of medicines so far.
        if (item.medicine == Medicine::none)
            continue;
        // A prescription medicine can be sold neither at the counter nor offline; the other two
        // classes can be sold both ways.
        const bool prescription = item.medicine == Medicine::prescription;
        medicines.push_back({{"variant_id", variantId(i)},
                             {"product_class", classOf(item.medicine)},
                             {"lot_tracked", item.lotTracked},
                             {"counter_sellable", !prescription},
                             {"offline_sellable", !prescription}});
    }
    Json lots = Json::array();
    for (std::size_t i = 0; i < std::size(batches); ++i) {
        const Batch& batch = batches[i];
        // A batch of 30 is sent as "30.000". addMonths keeps to the last day of a shorter month,
        // so six months after 31 August is the end of February.
        lots.push_back({{"id", demoId('l', i + 1)},
                        {"variant_id", variantId(itemOf(batch.product))},
                        {"lot_number", batch.lotNumber},
                        {"expires_on",
                         today.addMonths(batch.monthsToExpiry).toString(Qt::ISODate).toStdString()},
                        {"available", std::to_string(batch.available) + ".000"}});
    }
    // Written in one go, replacing any pharmacy data there was.
    business.pharmacyData = {
        {"location_id", business.location["id"]}, {"medicines", medicines}, {"lots", lots}};
}

// Valid for the next quarter of an hour, the longest a till may use one.
Json denylistAt(std::int64_t serverMs)
{
    // Lot ids are made from the place in batches just as in addMedicines, so a recalled id names a
    // lot the till has been given.
    Json recalled = Json::array();
    for (std::size_t i = 0; i < std::size(batches); ++i)
        if (batches[i].recalled)
            recalled.push_back(demoId('l', i + 1));
    // Both times come from one reading of the server's clock and lie exactly 15 minutes apart, in
    // step with max_age_minutes. The offline classes are the two that addMedicines marks as
    // sellable offline. No lot is listed as expired, since each batch runs out months after the
    // seeding.
    const QDateTime now = utc(serverMs);
    return {{"generated_at", isoTime(now)}, {"valid_until", isoTime(now.addSecs(15 * 60))},
            {"max_age_minutes", 15},        {"offline_classes", Json::array({"otc", "p"})},
            {"recalled_lot_ids", recalled}, {"expired_lot_ids", Json::array()}};
}

void addPeople(FakeBusiness& business, FakeAccounts& accounts)
{
    // Read from the receipt settings, so these must be set before the people are added.
    const auto businessName = business.receipt["business"]["name"].get<std::string>();
    business.staff = Json::array();
    for (const DemoPerson& person : demoPeople()) {
        // The account of a cashier is given the role "pos", while the till's staff list below
        // keeps "cashier"; the other roles have one name in both.
        FakeAccount& account =
            accounts.addAccount("corner", businessName, person.email, demoPassword,
                                person.role == "cashier" ? "pos" : person.role);
        FakeManager& user = accounts.managerOf(account);
        user.user["name"] = person.name;
        // The account's own user id is used for the staff row and the PIN, so signing in by e-mail
        // and by PIN leads to the same person.
        const auto id = user.user["id"].get<std::string>();
        // The PIN is kept out of this row and stored in staffPins under the same id.
        business.staff.push_back({{"id", id},
                                  {"name", person.name},
                                  {"role", person.role},
                                  {"permissions", tillPermissionsOf(person.role)},
                                  {"discount_limit_percent", person.discountLimitPercent},
                                  {"pin_version", 1}});
        business.staffPins[id] = person.pin;
    }
}

// What the role may do, as the till and the back office's module rights allow it.
const char* mayDo(const std::string& role)
{
    // Text for the guide only, not worked out from tillPermissionsOf, so a change to a role's
    // rights has to be written here by hand. A role other than owner or manager gets the cashier's
    // text.
    if (role == "owner")
        return "sell and approve at the till, and every back-office module";
    if (role == "manager")
        return "sell and approve at the till, and the back office but the supplier payables, "
               "the online store's settings, the POS and receipt settings and the business";
    return "sell at the till, asking a manager for approvals; no back-office module";
}

} // namespace

std::string teamRoleName(const std::string& role)
{
    // Builds the message's name in camel case: "owner" gives role_owner, then roleOwner. The first
    // word stays as it is, and each later one gets a capital.
    const QString key = QStringLiteral("role_") + QString::fromStdString(role);
    QString name;
    for (const QString& word : key.split(QLatin1Char('_')))
        name += name.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
    const auto id = app::findMessageId(name.toStdString());
    // A role with no message of that name is shown as it was passed in.
    return id ? app::AppLocalizationsEn().messageText(*id).toStdString() : role;
}

const std::vector<DemoPerson>& demoPeople()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. addPeople and demoGuide both read it, which keeps the guide in line with the
    // accounts.
    static const std::vector<DemoPerson> people = {
        {"Amira Haddad", "owner", "owner@corner.test", "1111", "100"},
        {"Jonas Berg", "manager", "manager@corner.test", "2222", "50"},
        {"Lena Ortiz", "cashier", "lena@corner.test", "3333", "10"},
        {"Sam Okafor", "cashier", "sam@corner.test", "4444", "2.5"},
    };
    return people;
}

std::vector<DemoBarcode> demoBarcodes()
{
    // The codes are worked out by the same functions as in addCatalogue, so they stay right when
    // items move in the table; the names, though, must match it exactly.
    const std::size_t plasters = itemOf("Adhesive plasters, assorted 20");
    const std::size_t paracetamol = itemOf("Paracetamol 500 mg");
    // Each code shows a different behaviour of the till. packBarcode gives a code for any item,
    // but only those with a pack have it in the catalogue, so the item chosen for it must have
    // one.
    return {
        {itemBarcode(plasters), itemName(items[plasters])},
        {packBarcode(paracetamol),
         itemName(items[paracetamol]) + ": " + items[paracetamol].pack.name + " (a pack)"},
        {itemBarcode(itemOf("Ibuprofen 200 mg tablets 24")),
         "Ibuprofen 200 mg, sold from a batch (batch IB2311 is recalled)"},
        {itemBarcode(itemOf("Amoxicillin 500 mg capsules 21")),
         "Amoxicillin 500 mg, prescription only: refused at the counter"},
        {itemBarcode(itemOf("Sun cream SPF 50 200 ml")), "Sun cream SPF 50, tax added on top"},
    };
}

void seedDemoBusiness(FakeBusinessServer& server, FakeAccounts& accounts)
{
    FakeBusiness& business = server.business();
    // The register, location and receipt come first, because addMedicines reads the location and
    // addPeople the name on the receipt.
    business.registerInfo = {{"id", "reg-1"}, {"name", "Front counter"}};
    business.location = {{"id", "loc-1"}, {"name", "Main Street"}};
    business.posSettings = {{"refund_approval_threshold", 2000}, {"quotation_validity_days", 30}};
    business.receipt = {{"business", {{"name", "Corner Pharmacy"}}},
                        {"templates",
                         {{"80",
                           {{"header", "12 Main Street, Springfield"},
                            {"tax_number", "VAT 4402 1187"},
                            {"footer", "Thank you, and get well soon"}}}}}};
    // Small, so a person sees them run out and be renewed within a few sales.
    business.blockSize = 25;
    addCatalogue(business);
    // The expiry dates count from the server's own date and not the machine's, so they fit a
    // server whose clock has been set to another day.
    addMedicines(business, utc(business.serverTime()).date());
    // The answer is made anew for each request, so its quarter of an hour starts when the till
    // asks. The handler holds a reference to the server's business, and so reads the clock as it
    // stands then.
    server.on("GET", QStringLiteral("rv/device/denylist"), [&business](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", denylistAt(business.serverTime())}});
    });
    addPeople(business, accounts);
}

std::string demoGuide(const QUrl& address)
{
    const std::string server = address.toString().toStdString();
    std::ostringstream guide;
    // The setting for left alignment lasts for the stream, but each setw holds only for the next
    // value. A text longer than its width is not cut; it pushes the rest of the line to the right.
    guide << "Corner Pharmacy, a business to try the till with, at " << server << "\n"
          << "Start the till with ROVALEN_DEFAULT_SERVER=" << server << "\n\n"
          << "Pair the till by signing in with one of these e-mails and the password "
          << demoPassword << ".\n"
          << "At the till each signs in with a PIN (the owner with the e-mail and password):\n";
    // Taken from the same lists that fill the server, not from the server itself, so the guide can
    // be written without a request to it.
    for (const DemoPerson& person : demoPeople())
        guide << "  " << std::left << std::setw(22) << person.email << std::setw(14) << person.name
              << std::setw(12) << teamRoleName(person.role) << "PIN " << person.pin
              << ", discounts up to " << person.discountLimitPercent << "%\n"
              << "      may: " << mayDo(person.role) << "\n";
    guide << "\nBarcodes to type on the sell screen (F2 goes to the search field):\n";
    for (const DemoBarcode& barcode : demoBarcodes())
        guide << "  " << barcode.code << "  " << barcode.shows << "\n";
    return guide.str();
}

} // namespace pos::test
