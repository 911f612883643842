// Sale details, the actions a sale allows and the roads behind them.
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sales/return_dialog.h"
#include "pos_app/screens/sales/void_dialog.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/started_task.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

QFrame* divider()
{
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    return line;
}

// What came back of the line, in the sale's units: what was sold less what is left.
QString lineSubtitle(const AppLocalizations& l, const ReturnableLine& line)
{
    QString text = formatQuantity(line.quantity);
    if (!line.returnedBaseQuantity.isZero()) {
        const core::Decimal returned = line.quantity.subtractAtScale3(line.left());
        text += QStringLiteral(" · ") + l.saleLineReturned(formatQuantity(returned));
    }
    // The lot goes on a line of its own below the quantities, and only for lines that carry one.
    if (line.lot)
        text += QLatin1Char('\n') + lotLabel(l, *line.lot);
    return text;
}

QWidget* lineEntry(const AppLocalizations& l, const ReturnableLine& line)
{
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("sale-line-%1").arg(line.lineNo));
    auto* title = valueText(QString::fromStdString(line.name), TextRole::bodyLarge);
    title->setMaxLines(0);
    auto* subtitle = new ThemedText(lineSubtitle(l, line), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("sale-line-subtitle"));
    subtitle->setMaxLines(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The texts take all the spare width and the amount only what it needs, so a long name gives
    // way before the amount does.
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 4, 0, 4);
    row->addLayout(texts, 1);
    row->addWidget(numberText(formattedAmount(line.lineTotal), TextRole::bodyMedium), 0,
                   Qt::AlignTrailing | Qt::AlignVCenter);
    return entry;
}

// The id is taken by value because the coroutine outlives the click that starts it: a reference
// into the `SaleActions` could dangle once a changed sale has that widget replaced. `owner` and
// `providers` are not copied and must last as long as the printing uses them.
QCoro::Task<> reprint(QWidget* owner, Providers& providers, std::string saleId)
{
    PrintRequest receipt = SaleReceipt{.id = std::move(saleId), .reprint = true};
    co_await printDocument(owner, providers, std::move(receipt));
}

} // namespace

// Forms both texts and keeps one; a caller that needs date and time together should take them from
// `saleWhenTexts`.
QString saleDateText(const AppLocalizations& l, DateTime when)
{
    return saleWhenTexts(l, when).date;
}

QString saleTimeText(const AppLocalizations& l, DateTime when)
{
    return saleWhenTexts(l, when).time;
}

SaleWhenTexts saleWhenTexts(const AppLocalizations& l, DateTime when)
{
    // Date and time come from the same converted moment, so they agree around midnight: a sale at
    // 23:30 UTC on the 4th, on a till two hours ahead, gives the 5th and 01:30, not the 4th and
    // 01:30.
    const QDateTime local = localTime(when);
    return {.date = shownDate(local.date()), .time = timeOfDay(l, local.time())};
}

QString saleSubtitleText(const AppLocalizations& l, const std::string& registerName, DateTime when)
{
    return saleSubtitleText(l, registerName, saleWhenTexts(l, when));
}

// Both overloads end here, so the order and the isolation of the parts are settled in one place.
// This one suits a caller that already holds the two texts.
QString saleSubtitleText(const AppLocalizations& l, const std::string& registerName,
                         const SaleWhenTexts& when)
{
    // The register's name as one piece: whatever its script and the marks it holds, the date and
    // time beside it keep their places in either direction.
    return l.saleSubtitle({.registerName = nameIsolated(QString::fromStdString(registerName)),
                           .date = ltrIsolated(when.date),
                           .time = ltrIsolated(when.time)});
}

// Builds the whole column once and keeps no reference to the sale. A sale that changes, for
// example after a return, therefore needs a new `SaleDetails`; the pane and the dialog make one on
// each rebuild.
SaleDetails::SaleDetails(const StoreSaleView& sale, QWidget* parent) : QWidget(parent)
{
    // The language is looked up from the parent when there is one, so callers pass a parent that
    // already stands in the right surroundings.
    const AppLocalizations l = AppLocalizations::of(parent ? parent : this);
    setObjectName(QStringLiteral("sale-details"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* subtitle =
        new ThemedText(saleSubtitleText(l, sale.registerName, sale.occurredAt),
                       TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("sale-subtitle"));
    column->addWidget(subtitle);
    if (sale.voided) {
        auto* voided = new ThemedText(l.saleVoided(), TextRole::labelLarge,
                                      ColorRef::role(&ColorScheme::error));
        voided->setObjectName(QStringLiteral("sale-voided"));
        column->addWidget(voided);
    }
    column->addWidget(divider());
    for (const ReturnableLine& line : sale.lines)
        column->addWidget(lineEntry(l, line));
    column->addWidget(divider());
    auto* total = new TotalRow(l.total(), sale.total, true);
    total->setObjectName(QStringLiteral("sale-total"));
    column->addWidget(total);
    // The names are looked up once, ahead of the loop, rather than for each payment.
    const MethodNames names = methodNames(l);
    for (const core::Payment& payment : sale.payments) {
        auto* row = new TotalRow(methodName(names, payment.method), payment.amount, false);
        row->setObjectName(QStringLiteral("sale-payment-") +
                           QString::fromStdString(payment.method));
        column->addWidget(row);
    }
    // A pane taller than the sale keeps its rows together at the top.
    column->addStretch(1);
}

OfferedActions offeredActions(const StoreSaleView& sale, const std::optional<Shift>& openShift)
{
    // Part of a line is enough: with one line fully returned and another with 0.5 left, there is
    // still something to return.
    const bool anythingLeft = std::ranges::any_of(
        sale.lines, [](const ReturnableLine& line) { return !line.left().isZero(); });
    // The tests for an open shift and for a shift on the sale stand before the comparison, which
    // reads both. A sale of shift 7 can be voided while shift 7 is open; under shift 8, or with no
    // shift open, only the return remains, if anything is left. A voided sale offers neither.
    return OfferedActions{
        .voidSale = !sale.voided && !sale.hasReturns() && openShift && sale.shiftId &&
            *sale.shiftId == openShift->id(),
        .returnGoods = !sale.voided && anythingLeft,
        .print = true,
    };
}

// The sale is a copy fixed for the widget's life; only the open shift is listened to. Whoever
// shows the buttons must replace the widget when the sale itself changes.
SaleActions::SaleActions(Providers& providers, StoreSaleView sale, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_sale(std::move(sale))
{
    setObjectName(QStringLiteral("sale-actions"));
    // Three actions in the longer languages outgrow the pane's width: they wrap to a second line.
    auto* row = new FlowLayout(8, 8, false, this);
    row->setEndAligned(true);
    m_shiftChanges = m_providers.listen(openShiftProvider, [this] { rebuild(); });
    // The first build comes last because `rebuild` fetches the row through `layout()`, which must
    // exist by then.
    rebuild();
}

void SaleActions::rebuild()
{
    QLayout* row = layout();
    // `takeAt` hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. The loop ends when the row has no item left.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    const auto& shift = m_providers.read(openShiftProvider);
    // A shift that is not loaded counts as no open shift, so the void button is held back until
    // the provider has data. The listener then builds the row again; return and print do not
    // depend on the shift.
    const std::optional<Shift> open = shift.hasData() ? shift.value() : std::optional<Shift>();
    const OfferedActions offered = offeredActions(m_sale, open);
    // Shown at once: a button added to a row already on screen would otherwise appear only on
    // the next turn of the event loop, leaving a moment with no actions.
    const auto add = [row](QPushButton* button) {
        row->addWidget(button);
        button->show();
    };
    if (offered.voidSale) {
        auto* button = themedButton(QStringLiteral("sale-void"), l.voidButton(), ButtonLook::text);
        connect(button, &QPushButton::clicked, this,
                [this] { (new VoidDialog(this, m_providers, m_sale))->openModal(); });
        add(button);
    }
    if (offered.returnGoods) {
        auto* button =
            themedButton(QStringLiteral("sale-return"), l.returnButton(), ButtonLook::outlined);
        // No pointer to the dialog is kept, as it deletes itself once closed. It gets its own copy
        // of the sale, so it does not rely on this widget's copy while open.
        connect(button, &QPushButton::clicked, this,
                [this] { (new ReturnDialog(this, m_providers, m_sale))->openModal(); });
        add(button);
    }
    auto* print = themedButton(QStringLiteral("sale-print"), l.printReceipt(), ButtonLook::text);
    setButtonIcon(print, appIcon(Icon::receipt), print->iconSize().width());
    connect(print, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, reprint(this, m_providers, m_sale.saleId)); });
    add(print);
}

} // namespace pos::app
