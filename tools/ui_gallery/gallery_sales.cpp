// Sales history screens and dialogs over sample sales.
#include "tools/ui_gallery/gallery_sales.h"

#include "pos_app/screens/sales/return_dialog.h"
#include "pos_app/screens/sales/sale_view.h"
#include "pos_app/screens/sales/sales_screen.h"
#include "pos_app/screens/sales/void_dialog.h"
#include "pos_app/state/pos_state.h"
#include "pos_core/decimal.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <map>
#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;
using core::Decimal;

DateTime at(int hour, int minute)
{
    using namespace std::chrono;
    return DateTime(milliseconds(1'773'100'000'000LL) + hours(hour) + minutes(minute));
}

std::string registerName(Language language, bool front)
{
    return (front ? sampleText(language, "Front counter", "الصندوق الأمامي")
                  : sampleText(language, "Back counter", "الصندوق الخلفي"))
        .toStdString();
}

std::vector<SaleSummary> sampleSales(Language language)
{
    return {
        {"s-5", "R1-000125", registerName(language, true), at(6, 42), 128050, false},
        {"s-4", "R1-000124", registerName(language, true), at(6, 15), 4500, true},
        {"s-3", "B2-000311", registerName(language, false), at(5, 58), 23000, false},
        {"s-2", "R1-000123", registerName(language, true), at(5, 30), 76000, false},
        {"s-1", "B2-000310", registerName(language, false), at(4, 2), 1250, false},
    };
}

ReturnableLine sampleLine(std::int64_t lineNo, const QString& name, const char* quantity,
                          const char* base, const char* returned, std::int64_t total)
{
    ReturnableLine line;
    line.lineNo = lineNo;
    line.name = name.toStdString();
    line.quantity = Decimal::parse(quantity);
    line.baseQuantity = Decimal::parse(base);
    line.returnedBaseQuantity = Decimal::parse(returned);
    line.lineTotal = total;
    return line;
}

StoreSaleView sampleSale(Language language)
{
    ReturnableLine medicine = sampleLine(
        2, sampleText(language, "Amoxicillin 250 mg capsules", "أموكسيسيلين 250 ملغ كبسولات"), "2",
        "2", "0", 9000);
    medicine.lot = core::LineLot{"lot-a", "A-17", "2026-09-01"};
    return StoreSaleView{
        .saleId = "s-2",
        .number = "R1-000123",
        .registerName = registerName(language, true),
        .occurredAt = at(5, 30),
        .total = 76000,
        .voided = false,
        .lines = {sampleLine(1,
                             sampleText(language, "Paracetamol 500 mg (pack of 10)",
                                        "باراسيتامول 500 ملغ (علبة 10)"),
                             "1", "10", "4", 12000),
                  medicine,
                  sampleLine(3, sampleText(language, "Baby soap", "صابون أطفال"), "5", "5", "0",
                             55000)},
        .payments = {core::Payment{"cash", 50000}, core::Payment{"mobile_money", 26000}},
        .shiftId = std::string("shift-1"),
    };
}

// A container whose sales, sale and open shift are the samples.
Providers& sampleProviders(Language language)
{
    static std::map<Language, std::unique_ptr<Providers>> containers;
    auto& made = containers[language];
    if (made)
        return *made;
    made = std::make_unique<Providers>();
    offTheMachine(*made);
    const auto sales = sampleSales(language);
    made->overrideWith(
        recentSalesProvider(""),
        StreamProvider<std::vector<SaleSummary>>(
            [sales](Ref, StreamSink<std::vector<SaleSummary>> sink) -> QCoro::Task<> {
                sink.add(sales);
                co_return;
            }));
    const auto sale = sampleSale(language);
    made->overrideWith(
        storeSaleProvider("s-2"),
        StreamProvider<std::optional<StoreSaleView>>(
            [sale](Ref, StreamSink<std::optional<StoreSaleView>> sink) -> QCoro::Task<> {
                sink.add(sale);
                co_return;
            }));
    const Shift shift("shift-1", "act-1", 1, "u-1", 5000, at(1, 0), std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    made->overrideWith(openShiftProvider,
                       StreamProvider<std::optional<Shift>>(
                           [shift](Ref, StreamSink<std::optional<Shift>> sink) -> QCoro::Task<> {
                               sink.add(shift);
                               co_return;
                           }));
    return *made;
}

// The screen with the second sale chosen; wide enough, it shows beside the list. It is made
// inside a page of its language, as the router makes it inside the window: a screen reads its
// texts while it is built.
QWidget* salesScreen(Language language)
{
    auto* page = new QWidget;
    page->setLocale(localeOf(language));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new SalesScreen(sampleProviders(language), page);
    column->addWidget(screen);
    QMetaObject::invokeMethod(
        screen,
        [screen] {
            if (auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("sale-s-2")))
                if (screen->width() >= SalesScreen::wideFrom)
                    row->click();
        },
        Qt::QueuedConnection);
    return page;
}

QWidget* saleDialog(Language language)
{
    return embedded(new SaleDialog(dialogOwner(language), sampleProviders(language), "s-2"),
                    language);
}

QWidget* returnDialog(Language language)
{
    auto* dialog =
        new ReturnDialog(dialogOwner(language), sampleProviders(language), sampleSale(language));
    dialog->findChild<QLineEdit*>(QStringLiteral("return-1"))->setText(QStringLiteral("0.5"));
    dialog->findChild<QLineEdit*>(QStringLiteral("return-reason"))
        ->setText(sampleText(language, "Damaged box", "علبة تالفة"));
    return embedded(dialog, language);
}

QWidget* voidDialog(Language language)
{
    auto* dialog =
        new VoidDialog(dialogOwner(language), sampleProviders(language), sampleSale(language));
    // The refusal of an empty reason, under the field.
    dialog->findChild<QPushButton*>(QStringLiteral("void-confirm"))->click();
    return embedded(dialog, language);
}

} // namespace

QList<GalleryBlock> salesBlocks()
{
    return {
        {QStringLiteral("sales-desktop"), QSize(1200, 640), salesScreen, BlockKind::screen},
        {QStringLiteral("sales-tablet"), QSize(760, 640), salesScreen, BlockKind::screen},
        {QStringLiteral("sales-phone"), QSize(420, 720), salesScreen, BlockKind::screen},
        {QStringLiteral("sales-sale-dialog"), QSize(520, 720), saleDialog, BlockKind::dialog},
        {QStringLiteral("sales-return-dialog"), QSize(580, 640), returnDialog, BlockKind::dialog},
        {QStringLiteral("sales-void-dialog"), QSize(500, 360), voidDialog, BlockKind::dialog},
    };
}

} // namespace pos::gallery
