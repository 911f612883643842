// Stock screens over canned answers, in English and in Arabic.
#include "tools/ui_gallery/stock_blocks.h"

#include "pos_app/manager/barcode_hit.h"
#include "pos_app/screens/back_office/stock/low_stock_screen.h"
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace pos::gallery {
namespace {

using namespace pos::app;
using Json = nlohmann::ordered_json;

// The sample's own canned answers, which live as long as its view.
struct StockSample {
    Sample* sample;
    CannedNetwork* network;
};

StockSample stockSample(Language language, std::map<QString, Json> answers)
{
    auto* sample = new Sample(language);
    auto* network = new CannedNetwork(std::move(answers), sample);
    useCannedNetwork(sample->providers(), *network);
    return {sample, network};
}

Json data(Json value)
{
    return {{"data", std::move(value)}};
}

Json places(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    return data(
        {{{"id", "loc-1"}, {"name", t("Main street", "الشارع الرئيسي")}},
         {{"id", "loc-2"}, {"name", t("Central warehouse", "المستودع المركزي")}},
         {{"id", "loc-3"}, {"name", t("Old town", "المدينة القديمة")}, {"is_active", false}}});
}

std::vector<Place> placeList(Language language)
{
    const Json answer = places(language);
    std::vector<Place> list;
    for (const Json& row : answer["data"])
        list.push_back(Place::fromJson(row));
    return list;
}

Json hit(Language language, const char* code, const char* pack = nullptr)
{
    Json found = {{"code", code},
                  {"variant",
                   {{"id", "v1"},
                    {"name", "200 mg"},
                    {"product",
                     {{"id", "p1"},
                      {"name", sampleText(language, "Ibuprofen", "إيبوبروفين").toStdString()}}}}}};
    if (pack)
        found["pack_size"] = {{"name", sampleText(language, "Box", "علبة").toStdString()},
                              {"quantity", pack}};
    return data(found);
}

std::map<QString, Json> scanAnswers(Language language)
{
    return {{QStringLiteral("barcodes/590123"), hit(language, "590123")},
            {QStringLiteral("barcodes/590999"), hit(language, "590999", "12.000")}};
}

void scan(QWidget* form, const QString& code)
{
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("scan-field"));
    field->setText(code);
    emit field->returnPressed();
}

QWidget* transferForm(Language language)
{
    auto [sample, network] = stockSample(language, scanAnswers(language));
    const std::vector<Place> locations = placeList(language);
    auto* form = new NewTransferForm(sample->providers(), locations, std::string("loc-1"));
    sample->hold(form);
    for (const char* code : {"590123", "590999", "590123"})
        scan(form, QString::fromLatin1(code));
    settleCannedLoads(*network);
    // No destination chosen yet: saving is refused under the lines.
    form->findChild<QAbstractButton*>(QStringLiteral("transfer-save-draft"))->click();
    return sample;
}

QWidget* receiveForm(Language language)
{
    auto [sample, network] = stockSample(language, scanAnswers(language));
    const std::vector<Place> locations = placeList(language);
    const std::vector<NamedEntry> suppliers{
        {"sup-1", sampleText(language, "Acme Health", "أكمي للصحة").toStdString(), std::nullopt}};
    auto* form = new ReceiveForm(sample->providers(), locations, suppliers, std::string("loc-1"));
    sample->hold(form);

    for (const char* code : {"590123", "590999", "5901234567"})
        scan(form, QString::fromLatin1(code));
    settleCannedLoads(*network);
    return sample;
}

Json transferRow(const char* id, int number, const char* status, const char* from, const char* to)
{
    return {
        {"id", id},         {"number", number}, {"from_location_id", from}, {"to_location_id", to},
        {"status", status}, {"note", nullptr},  {"items", Json::array()}};
}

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
    sample->hold(new TransfersScreen(sample->providers()));
    settleCannedLoads(*network);
    return sample;
}

QWidget* draftTransfer(Language language)
{
    Json draft = transferRow("t1", 105, "draft", "loc-1", "loc-2");
    draft["note"] =
        sampleText(language, "For the weekend rush", "لزحمة عطلة نهاية الأسبوع").toStdString();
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
    sample->hold(new TransferDetailScreen(sample->providers(), "t1"));
    settleCannedLoads(*network);
    return sample;
}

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

} // namespace

QList<GalleryBlock> stockBlocks()
{
    return {
        {QStringLiteral("stock-transfer-form"), QSize(720, 720), transferForm},
        {QStringLiteral("stock-receive-form"), QSize(720, 820), receiveForm},
        {QStringLiteral("stock-transfers"), QSize(720, 480), transfersList},
        {QStringLiteral("stock-transfer-draft"), QSize(720, 560), draftTransfer},
        {QStringLiteral("stock-low-stock"), QSize(720, 360), lowStock},
    };
}

} // namespace pos::gallery
