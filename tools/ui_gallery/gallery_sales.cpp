// Sales history screens and dialogs over sample sales.
#include "tools/ui_gallery/gallery_sales.h"

#include "pos_app/screens/sales/return_dialog.h"
#include "pos_app/screens/sales/sale_view.h"
#include "pos_app/screens/sales/sales_screen.h"
#include "pos_app/screens/sales/void_dialog.h"
#include "pos_app/state/pos_state.h"
#include "pos_core/decimal.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QEvent>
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

// A sale of the open shift; with a part returned it can no longer be voided.
StoreSaleView sampleSale(Language language, bool partReturned)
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
                             "1", "10", partReturned ? "4" : "0", 12000),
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
    // Nothing returned yet: the pane and the dialog offer every action, the widest row of them.
    const auto sale = sampleSale(language, false);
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

// Chooses the second sale once the screen is wide enough to show it beside the list. The screen
// gets its width only when its window lays it out, after it is made: chosen any earlier, the
// pane would show its invitation and no sale, and nothing of the sale would be checked.
class ChosenWhenWide : public QObject {
public:
    explicit ChosenWhenWide(SalesScreen* screen) : QObject(screen)
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A plain widget's view of it: the screen may be on its way out.
        auto* screen = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Resize || screen->width() < SalesScreen::wideFrom)
            return false;
        // Its rows follow the width once the screen has taken it.
        screen->removeEventFilter(this);
        QMetaObject::invokeMethod(
            screen,
            [screen] {
                if (auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("sale-s-2")))
                    row->click();
            },
            Qt::QueuedConnection);
        return false;
    }
};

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
    new ChosenWhenWide(screen);
    return page;
}

QWidget* saleDialog(Language language)
{
    return embedded(new SaleDialog(dialogOwner(language), sampleProviders(language), "s-2"),
                    language);
}

QWidget* returnDialog(Language language)
{
    auto* dialog = new ReturnDialog(dialogOwner(language), sampleProviders(language),
                                    sampleSale(language, true));
    dialog->findChild<QLineEdit*>(QStringLiteral("return-1"))->setText(QStringLiteral("0.5"));
    dialog->findChild<QLineEdit*>(QStringLiteral("return-reason"))
        ->setText(sampleText(language, "Damaged box", "علبة تالفة"));
    return embedded(dialog, language);
}

QWidget* voidDialog(Language language)
{
    auto* dialog = new VoidDialog(dialogOwner(language), sampleProviders(language),
                                  sampleSale(language, false));
    // The refusal of an empty reason, under the field.
    dialog->findChild<QPushButton*>(QStringLiteral("void-confirm"))->click();
    return embedded(dialog, language);
}

} // namespace

QList<GalleryBlock> salesBlocks()
{
    return {
        {QStringLiteral("sales-desktop"), QSize(1200, 640), salesScreen, BlockKind::screen},
        // The till's window of 1280 leaves the screen the room beside its expanded sidebar.
        {QStringLiteral("sales-beside-sidebar"), QSize(1280, 720),
         [](Language l) { return besideTheSidebar(salesScreen(l)); }, BlockKind::screen, 1280},
        {QStringLiteral("sales-tablet"), QSize(760, 640), salesScreen, BlockKind::screen},
        {QStringLiteral("sales-phone"), QSize(420, 720), salesScreen, BlockKind::screen},
        {QStringLiteral("sales-sale-dialog"), QSize(520, 720), saleDialog, BlockKind::dialog},
        {QStringLiteral("sales-return-dialog"), QSize(580, 640), returnDialog, BlockKind::dialog},
        {QStringLiteral("sales-void-dialog"), QSize(500, 360), voidDialog, BlockKind::dialog},
    };
}

} // namespace pos::gallery
