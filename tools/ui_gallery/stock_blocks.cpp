// Stock screens over canned answers, in English and in Arabic.
#include "tools/ui_gallery/stock_blocks.h"

#include "pos_app/manager/barcode_hit.h"
#include "pos_app/screens/back_office/stock/low_stock_screen.h"
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The sample's own canned answers, which live as long as its view.
struct StockSample {
    // The view the block builders return; the struct only passes the pointer on and owns nothing.
    Sample* sample;
    // Kept beside the sample so that a builder can hand it to settleCannedLoads once its screen
    // has asked for something.
    CannedNetwork* network;
};

// Prepares a sample whose providers are answered from a map. The keys are request paths such as
// "transfers/t1" or "barcodes/590123", so a block must list each path it wants answered, spelled
// as its screen asks for it.
StockSample stockSample(Language language, std::map<QString, Json> answers)
{
    auto* sample = new Sample(language);
    auto* network = new CannedNetwork(std::move(answers), sample);
    // The network goes in before the caller builds a screen from these providers, so that the
    // screen's first request already meets the canned answers.
    useCannedNetwork(sample->providers(), *network);
    return {sample, network};
}

// Wraps a value as an object with the single key "data", the envelope that the answers here share.
// The inner braces matter: a pair that starts with a text becomes a key and its value.
Json data(Json value)
{
    return {{"data", std::move(value)}};
}

// The places that the blocks refer to by id. The first two leave out is_active and loc-3 sets it
// to false, so both an absent flag and a closed place are covered. Rows elsewhere name loc-1,
// loc-2 and loc-3; changing an id here means changing it there too.
Json places(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    // The ids stay the same in both languages and only the names are translated, so rows and
    // places match whichever language is drawn.
    return data(
        {{{"id", "loc-1"}, {"name", t("Main street", "الشارع الرئيسي")}},
         {{"id", "loc-2"}, {"name", t("Central warehouse", "المستودع المركزي")}},
         {{"id", "loc-3"}, {"name", t("Old town", "المدينة القديمة")}, {"is_active", false}}});
}

// The same places for the two forms that take their locations as an argument instead of loading
// them. Parsing the canned answer with Place::fromJson keeps both routes on one set of ids and
// names.
std::vector<Place> placeList(Language language)
{
    // The answer needs a name of its own because the loop reads inside it. Before C++23 a
    // temporary in the loop's header would be destroyed before the first row was read.
    const Json answer = places(language);
    std::vector<Place> list;
    for (const Json& row : answer["data"])
        list.push_back(Place::fromJson(row));
    return list;
}

// The answer to a barcode lookup, which leads to variant v1 whatever the code is. The pack is a
// quantity written as text, such as "12.000"; without one the answer describes a single unit.
Json hit(Language language, const char* code, const char* pack = nullptr)
{
    Json found = {{"code", code},
                  {"variant",
                   {{"id", "v1"},
                    {"name", "200 mg"},
                    {"product",
                     {{"id", "p1"},
                      {"name", sampleText(language, "Ibuprofen", "إيبوبروفين").toStdString()}}}}}};
    // Without a pack the key is left out altogether instead of being set to null.
    if (pack)
        found["pack_size"] = {{"name", sampleText(language, "Box", "علبة").toStdString()},
                              {"quantity", pack}};
    return data(found);
}

// Two codes for one variant: 590123 is the single unit and 590999 a box of 12. A form that scans
// both therefore has to deal with the same product in two pack sizes.
std::map<QString, Json> scanAnswers(Language language)
{
    return {{QStringLiteral("barcodes/590123"), hit(language, "590123")},
            {QStringLiteral("barcodes/590999"), hit(language, "590999", "12.000")}};
}

// Acts as a scanner that types a code and ends it with Enter. Setting the text alone does not emit
// returnPressed, so the signal is emitted by hand. The lookup this starts is settled by the
// caller, not here.
void scan(QWidget* form, const QString& code)
{
    // The pointer is used without a check, so the widget passed in must already contain a line
    // edit named "scan-field".
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("scan-field"));
    field->setText(code);
    emit field->returnPressed();
}

// Builds the form directly, with its places and loc-1 given, then scans and tries to save. The
// form is held by the sample before the first scan, and the sample is what the gallery gets.
QWidget* transferForm(Language language)
{
    auto [sample, network] = stockSample(language, scanAnswers(language));
    const std::vector<Place> locations = placeList(language);
    auto* form =
        new NewTransferForm(sample->providers(), {.items = locations}, std::string("loc-1"));
    sample->hold(form);
    // The single unit, the box, then the single unit again: the repeated code comes after a
    // different one, so it is not just the last line scanned twice.
    for (const char* code : {"590123", "590999", "590123"})
        scan(form, QString::fromLatin1(code));
    // The lookups must be answered before the save below is clicked; otherwise the form could be
    // asked to save while its lines are still missing.
    settleCannedLoads(*network);
    // No destination chosen yet: saving is refused under the lines.
    form->findChild<QAbstractButton*>(QStringLiteral("transfer-save-draft"))->click();
    return sample;
}

// The receiving counterpart of transferForm: it also takes a list of suppliers, and its error
// comes from a scan and not from a refused save.
QWidget* receiveForm(Language language)
{
    auto [sample, network] = stockSample(language, scanAnswers(language));
    const std::vector<Place> locations = placeList(language);
    // The supplier's third value is left unset with std::nullopt; only its id and name are filled.
    const std::vector<NamedEntry> suppliers{
        {"sup-1", sampleText(language, "Acme Health", "أكمي للصحة").toStdString(), std::nullopt}};
    auto* form = new ReceiveForm(sample->providers(), {.items = locations}, {.items = suppliers},
                                 std::string("loc-1"));
    sample->hold(form);

    // The first two codes are in scanAnswers. 5901234567 is not, although it begins with 590123,
    // so that lookup finds no canned product.
    for (const char* code : {"590123", "590999", "5901234567"})
        scan(form, QString::fromLatin1(code));
    settleCannedLoads(*network);
    return sample;
}

// One transfer as the server would list it. Places are given as ids, so a screen needs the
// "locations" answer to show their names. The note is null and the items are empty until a caller
// replaces them, as draftTransfer does.
Json transferRow(const char* id, int number, const char* status, const char* from, const char* to)
{
    // Json::array() makes the items an empty list; empty braces in its place would not.
    return {
        {"id", id},         {"number", number}, {"from_location_id", from}, {"to_location_id", to},
        {"status", status}, {"note", nullptr},  {"items", Json::array()}};
}

// Three sent transfers seen from different sides: loc-1 to loc-2, loc-2 to loc-1, and one to
// loc-gone, an id that places() does not contain, so no name can be found for it. The meta says
// page 1 of 3, so the list has more to load.
QWidget* transfersList(Language language)
{
    auto [sample, network] = stockSample(language,
                                         {{QStringLiteral("transfers"),
                                           {{"data",
                                             {transferRow("t1", 104, "sent", "loc-1", "loc-2"),
                                              transferRow("t2", 103, "sent", "loc-2", "loc-1"),
                                              transferRow("t3", 99, "sent", "loc-2", "loc-gone")}},
                                            {"meta", {{"current_page", 1}, {"last_page", 3}}}}},
                                          {QStringLiteral("locations"), places(language)}});
    // The screen is built and held first and settled after, because its requests exist only once
    // it does.
    sample->hold(new TransfersScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

// One transfer that is still a draft, with a note and two lines. It starts from transferRow and
// fills in the two fields that the list rows leave empty.
QWidget* draftTransfer(Language language)
{
    Json draft = transferRow("t1", 105, "draft", "loc-1", "loc-2");
    draft["note"] =
        sampleText(language, "For the weekend rush", "لزحمة عطلة نهاية الأسبوع").toStdString();
    // The lines carry a ready label, so no variant lookup needs an answer. The quantities are
    // texts with three decimals: 14.000 is whole, while 0.999 lies just below one and would show
    // any careless rounding.
    draft["items"] = {
        {{"variant_id", "v1"},
         {"label",
          sampleText(language, "Ibuprofen – 200 mg", "إيبوبروفين – 200 ملغ").toStdString()},
         {"quantity", "14.000"}},
        {{"variant_id", "v2"},
         {"label", sampleText(language, "Plasters", "لاصقات طبية").toStdString()},
         {"quantity", "0.999"}}};
    auto [sample, network] = stockSample(language,
                                         {{QStringLiteral("transfers/t1"), data(draft)},
                                          {QStringLiteral("locations"), places(language)}});
    // The id must agree with the "transfers/t1" key above, since that is the path the answer waits
    // under.
    sample->hold(new TransferDetailScreen(sample->providers(), "t1"));
    settleCannedLoads(*network);
    return sample;
}

// The rows name their location in words instead of by id, so this block cans no "locations"
// answer. Together they cover a fractional reorder level (10.500), one without decimals (24) and
// stock below zero (-2.000).
QWidget* lowStock(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    const Json rows = {
        {{"name", t("Ibuprofen – 200 mg", "إيبوبروفين – 200 ملغ")},
         {"location", t("Main street", "الشارع الرئيسي")},
         {"reorder_level", "10.500"},
         {"on_hand", "4.000"}},
        {{"name", t("Paracetamol 500 mg · 20 tablets", "باراسيتامول 500 ملغ · 20 قرصاً")},
         {"location", t("Central warehouse", "المستودع المركزي")},
         {"reorder_level", "24"},
         {"on_hand", "-2.000"}}};
    auto [sample, network] = stockSample(language, {{QStringLiteral("stock/low"), data(rows)}});
    sample->hold(new LowStockScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

// A variant as the stock lists nest it. With an own name it reads like "Ibuprofen" plus "200 mg";
// without one, its name is null and only the product's name is left to show. Pass own and ownAr
// together, since both go to sampleText.
Json variantOf(Language language, const char* id, const char* product, const char* productAr,
               const char* own = nullptr, const char* ownAr = nullptr)
{
    // Both arms of the choice below are made Json so that they share one type; an empty Json() is
    // null.
    return {{"id", id},
            {"name", own ? Json(sampleText(language, own, ownAr).toStdString()) : Json()},
            {"product", {{"name", sampleText(language, product, productAr).toStdString()}}}};
}

// Adds the paging data to a list. The current page is fixed at 1, so lastPage decides whether more
// can be loaded: paged(rows, 2) leaves a page to come, paged(rows, 1) is complete.
Json paged(Json rows, int lastPage)
{
    return {{"data", std::move(rows)}, {"meta", {{"current_page", 1}, {"last_page", lastPage}}}};
}

// Four levels chosen for their differences: whole, negative, fractional and without decimals, with
// and without a variant name, and one at loc-3, the inactive place.
QWidget* stockLevels(Language language)
{
    const Json rows = {
        {{"variant", variantOf(language, "v1", "Ibuprofen", "إيبوبروفين", "200 mg", "200 ملغ")},
         {"location_id", "loc-1"},
         {"quantity", "12.000"}},
        {{"variant", variantOf(language, "v2", "Cough syrup 100 ml", "شراب للسعال 100 مل")},
         {"location_id", "loc-1"},
         {"quantity", "-3.250"}},
        {{"variant", variantOf(language, "v3", "Plasters", "لاصقات طبية")},
         {"location_id", "loc-2"},
         {"quantity", "0.500"}},
        {{"variant",
          variantOf(language, "v4", "Greeting card", "بطاقة تهنئة", "Design 7", "التصميم 7")},
         {"location_id", "loc-3"},
         {"quantity", "7"}}};
    auto [sample, network] = stockSample(language,
                                         {{QStringLiteral("stock-levels"), paged(rows, 2)},
                                          {QStringLiteral("locations"), places(language)}});
    sample->hold(new StockLevelsScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

// The variant and the reason are Json so that a caller can pass nullptr for a missing one; the
// other fields are plain text and must be given. The time is in UTC, as its trailing Z says.
Json movement(const char* id, const char* type, Json variant, const char* location,
              const char* when, Json reason, const char* quantity)
{
    return {{"id", id},
            {"type", type},
            {"variant", std::move(variant)},
            {"location_id", location},
            {"occurred_at", when},
            {"reason", reason},
            {"quantity", quantity}};
}

// Movements from newest to oldest. The reason is a document number, a remark typed by a person or
// null, and the quantity is signed: -2.000 takes stock away, 24.000 brings it in.
QWidget* stockMovements(Language language)
{
    const Json ibuprofen =
        variantOf(language, "v1", "Ibuprofen", "إيبوبروفين", "200 mg", "200 ملغ");
    const Json syrup = variantOf(language, "v2", "Cough syrup 100 ml", "شراب للسعال 100 مل");
    const Json rows = {
        movement("m1", "count_adjustment", ibuprofen, "loc-1", "2024-05-01T10:15:00.000Z",
                 "SC-1002", "-2.000"),
        movement("m2", "adjustment", syrup, "loc-1", "2024-05-01T09:40:12.000Z",
                 sampleText(language, "Dropped on the floor", "سقط على الأرض").toStdString(),
                 "-0.500"),
        movement("m3", "purchase_receive", ibuprofen, "loc-2", "2024-04-30T16:02:00.000Z",
                 "GR-1001", "24.000"),
        movement("m4", "transfer_in", syrup, "loc-1", "2024-04-30T11:00:00.000Z", nullptr,
                 "12.000"),
        movement("m5", "sale", ibuprofen, "loc-1", "2024-04-29T18:21:55.000Z", nullptr, "-1.000"),
        // Neither a product nor a known place: only what is there.
        movement("m6", "shrink_wrap", nullptr, "loc-9", "2024-04-29T08:00:00.000Z", nullptr, "3")};
    auto [sample, network] = stockSample(language,
                                         {{QStringLiteral("stock-movements"), paged(rows, 1)},
                                          {QStringLiteral("locations"), places(language)}});
    sample->hold(new StockMovementsScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

// One line of a count. A null counted value means that nobody has counted the product yet, which
// differs from "0.000", a product counted and found missing.
Json countLine(Language language, const char* variant, const char* name, const char* nameAr,
               const char* expected, Json counted, Json difference)
{
    return {{"variant_id", variant},
            {"name", sampleText(language, name, nameAr).toStdString()},
            {"expected", expected},
            {"counted", std::move(counted)},
            {"difference", std::move(difference)}};
}

// The same count, open or completed. The difference is counted less expected: 10 - 12 gives -2,
// and 0 - (-3) gives 3. Plasters stay uncounted in both, so even a completed count has a line
// without a result. The status and done must agree; stockCount derives one from the other.
Json countOf(Language language, const char* status, bool done)
{
    // Differences are null while the count is open and filled in once it is done.
    const auto diff = [done](const char* value) { return done ? Json(value) : Json(); };
    return {{"number", "SC-1002"},
            {"location", sampleText(language, "Main street", "الشارع الرئيسي").toStdString()},
            {"status", status},
            {"items",
             {countLine(language, "v1", "Ibuprofen – 200 mg", "إيبوبروفين – 200 ملغ", "12.000",
                        "10.000", diff("-2.000")),
              countLine(language, "v2", "Cough syrup 100 ml", "شراب للسعال 100 مل", "-3.000",
                        "0.000", diff("3.000")),
              countLine(language, "v3", "Plasters", "لاصقات طبية", "0.500", nullptr, nullptr)}}};
}

// Draws either state of count sc1 from one builder; the flag also decides whether a scan follows
// the loading.
QWidget* stockCount(Language language, bool done)
{
    // The scan answers are the starting point because the open count looks up a barcode after it
    // has loaded.
    std::map<QString, Json> answers = scanAnswers(language);
    answers[QStringLiteral("stock-counts/sc1")] =
        data(countOf(language, done ? "completed" : "counting", done));
    auto [sample, network] = stockSample(language, std::move(answers));
    sample->hold(new StockCountScreen(sample->providers(), "sc1"));
    // The count is loaded before the scan, so the scanned product meets its existing line; the
    // second settling below is for the barcode lookup.
    settleCannedLoads(*network);
    if (!done) {
        // Ibuprofen scanned once more on its line, as the person counts with a scanner.
        scan(sample, QStringLiteral("590123"));
        settleCannedLoads(*network);
    }
    return sample;
}

// One count for each of three statuses, counting, completed and cancelled, the last with no items
// at all.
QWidget* stockCounts(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    const Json rows = {{{"id", "sc2"},
                        {"number", "SC-1002"},
                        {"location", t("Main street", "الشارع الرئيسي")},
                        {"status", "counting"},
                        {"items_count", 84}},
                       {{"id", "sc1"},
                        {"number", "SC-1001"},
                        {"location", t("Central warehouse", "المستودع المركزي")},
                        {"status", "completed"},
                        {"items_count", 61}},
                       {{"id", "sc0"},
                        {"number", "SC-1000"},
                        {"location", t("Old town", "المدينة القديمة")},
                        {"status", "cancelled"},
                        {"items_count", 0}}};
    auto [sample, network] =
        stockSample(language, {{QStringLiteral("stock-counts"), paged(rows, 1)}});
    sample->hold(new StockCountsScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

// The page keeps to its end whatever size it is drawn at.
void scrolledToEnd(QWidget* view)
{
    // Only scroll areas that exist at this moment are found, so call this after the screen has
    // been built and loaded.
    for (auto* area : view->findChildren<QScrollArea*>(QStringLiteral("page-body"))) {
        QScrollBar* bar = area->verticalScrollBar();
        // Setting the value once would not last: the range is worked out during layout and changes
        // with the size. Following rangeChanged moves the bar again each time, and using the bar
        // as context ends the connection with it.
        QObject::connect(bar, &QScrollBar::rangeChanged, bar,
                         [bar](int, int end) { bar->setValue(end); });
    }
}

// More counts than the page shows, scrolled to the end: the last one stands clear above the
// floating "Start a count".
QWidget* longCountList(Language language)
{
    Json rows = Json::array();
    // Counts down from 1030 to 1001, which makes 30 rows with the newest first. Only 1030 is still
    // counting, and the item counts run from 40 down to 11.
    for (int n = 1030; n > 1000; --n)
        rows.push_back({{"id", "sc" + std::to_string(n)},
                        {"number", "SC-" + std::to_string(n)},
                        {"location", sampleString(language, "Main street", "الشارع الرئيسي")},
                        {"status", n == 1030 ? "counting" : "completed"},
                        {"items_count", n - 990}});
    auto [sample, network] =
        stockSample(language, {{QStringLiteral("stock-counts"), paged(rows, 1)}});
    sample->hold(new StockCountsScreen(sample->providers()));
    settleCannedLoads(*network);
    scrolledToEnd(sample);
    return sample;
}

// Fills the form through addLine and its quantity fields instead of through scans, so the places
// are the only answer needed. One line lowers stock and the other raises it by a fraction.
QWidget* stockAdjust(Language language)
{
    auto [sample, network] =
        stockSample(language, {{QStringLiteral("locations"), places(language)}});
    sample->hold(new StockAdjustScreen(sample->providers()));
    settleCannedLoads(*network);
    auto* form = sample->findChild<StockAdjustForm*>();
    form->addLine("v1", sampleText(language, "Ibuprofen · 200 mg", "إيبوبروفين · 200 ملغ"));
    form->addLine("v2", sampleText(language, "Cough syrup 100 ml", "شراب للسعال 100 مل"));
    const char* quantities[] = {"-2", "1.5"};
    // The field names count from zero in the order the lines were added: "adjust-line-0-quantity"
    // gets -2 for Ibuprofen and "adjust-line-1-quantity" gets 1.5 for the syrup.
    for (int line = 0; line < 2; ++line)
        form->findChild<QLineEdit*>(QStringLiteral("adjust-line-%1-quantity").arg(line))
            ->setText(QString::fromLatin1(quantities[line]));
    return sample;
}

} // namespace

// Lists each block as a name, a size and a builder, with a kind where the default is not wanted.
// No screen is built here; the builders run when they are called with a language. The two count
// blocks use lambdas because a builder takes only the language, and stockCount needs its flag as
// well.
QList<GalleryBlock> stockBlocks()
{
    return {
        {QStringLiteral("stock-transfer-form"), QSize(720, 720), transferForm},
        {QStringLiteral("stock-receive-form"), QSize(720, 820), receiveForm},
        {QStringLiteral("stock-transfers"), QSize(720, 480), transfersList},
        {QStringLiteral("stock-transfer-draft"), QSize(720, 560), draftTransfer},
        {QStringLiteral("stock-low-stock"), QSize(720, 360), lowStock},
        {QStringLiteral("stock-levels"), QSize(800, 480), stockLevels},
        {QStringLiteral("stock-movements"), QSize(800, 560), stockMovements, BlockKind::screen},
        {QStringLiteral("stock-counts"), QSize(720, 420), stockCounts},
        {QStringLiteral("stock-counts-long"), QSize(720, 560), longCountList, BlockKind::screen},
        {QStringLiteral("stock-count-open"), QSize(720, 620),
         [](Language l) { return stockCount(l, false); }, BlockKind::screen},
        {QStringLiteral("stock-count-done"), QSize(720, 480),
         [](Language l) { return stockCount(l, true); }, BlockKind::screen},
        {QStringLiteral("stock-adjust"), QSize(720, 640), stockAdjust},
    };
}

} // namespace pos::gallery
