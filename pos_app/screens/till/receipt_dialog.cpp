// Receipt dialog and the after-sale road.
#include "pos_app/screens/till/receipt_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/sale_receipt_loader.h"
#include "pos_app/state/started_task.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/decimal.h"
#include "pos_core/money.h"
#include "pos_core/payments.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

// Shows a recorded sale as a receipt and runs the steps that follow a sale. showSaleReceipt reads
// the print settings, leaves the drawer and the automatic print to afterCashDocument, then opens a
// ReceiptDialog if the owner still exists. The dialog starts with a turning indicator and hidden
// buttons; load fetches the record by its id, and fill turns it into rows from letterhead to
// footer and reveals the buttons. Waits can outlast the widgets, so guarded pointers are tested
// before a widget is touched again. m_printed remembers whether a print was already attempted,
// which decides between first print and copy.
constexpr int contentWidth = 360;
constexpr int bodyHeight = 440;

// Only a missing text gives nullopt: a present but empty one still counts as shown and gets its
// row.
std::optional<QString> shown(const std::optional<std::string>& text)
{
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

ThemedText* centred(const QString& text, TextRole role, const char* key)
{
    // The business's own words and names, each line in its own direction.
    auto* label = valueText(text, role);
    label->setObjectName(QString::fromLatin1(key));
    label->setAlignment(Qt::AlignHCenter);
    label->setMaxLines(0);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

TotalRow* totalRow(const QString& label, std::int64_t amount, const QString& key, bool bold = false)
{
    auto* row = new TotalRow(label, amount, bold);
    row->setObjectName(key);
    return row;
}

// The line's texts at the start, its total at the end.
QWidget* lineRow(const AppLocalizations& l, const SaleLine& line,
                 const std::map<std::int64_t, core::LineLot>& lots)
{
    // All texts of the line go into one label, joined by line breaks, so the discount and the
    // batch take up room only when the line has them.
    QStringList texts{
        nameIsolated(QString::fromStdString(line.name())),
        l.lineQuantity({.quantity = formatQuantity(core::Decimal::parse(line.quantity())),
                        .price = ltrIsolated(money(line.unitPrice()))})};
    if (line.lineDiscountAmount() > 0)
        texts << l.amountOff(ltrIsolated(money(line.lineDiscountAmount())));
    // Batches are keyed by line number, not by product, so two lines of the same medicine can name
    // different batches.
    if (const auto lot = lots.find(line.lineNo()); lot != lots.end())
        texts << lotLabel(l, lot->second);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("receipt-line-%1").arg(line.lineNo()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* start = new ThemedText(texts.join(QChar::fromLatin1('\n')), TextRole::bodyMedium);
    start->setMaxLines(0);
    layout->addWidget(start, 1);
    // Aligned to the top so that the total stands beside the name, however many texts follow below
    // it.
    layout->addWidget(numberText(money(line.lineTotal()), TextRole::bodyMedium), 0,
                      Qt::AlignTrailing | Qt::AlignTop);
    return row;
}

} // namespace

ReceiptDialog::ReceiptDialog(QWidget* owner, Providers& providers, std::string saleId,
                             bool wasPrinted)
    : ScreenDialog(owner, QString(), contentWidth), m_providers(providers),
      m_saleId(std::move(saleId)), m_printed(wasPrinted)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    setTitle(QString());
    auto* progress = new QProgressBar;
    progress->setRange(0, 0); // no end known: the indicator only turns
    progress->setTextVisible(false);
    progress->setObjectName(QStringLiteral("receipt-loading"));
    m_loading = progress;
    content()->addWidget(progress);
    m_print = addAction(l.printReceipt(), "receipt-print", false,
                        [this] { startTask(this, m_providers, print()); });
    m_print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    m_newSale = addAction(l.newSale(), "receipt-new-sale", true, [this] { accept(); });
    // Hidden until fill has put the receipt on screen, so nothing can be printed from here while
    // the sale is still loading.
    m_print->hide();
    m_newSale->hide();
    // The id is copied, not moved: load keeps its own while it waits, and print needs m_saleId
    // later. The task is not kept, as a QCoro task starts at once and runs on without its handle.
    load(this, providers, m_saleId);
}

// Static, with a guarded pointer in place of `this`, because the dialog can be closed and deleted
// while the record is being read. `providers` is held by reference and must outlive the wait.
QCoro::Task<> ReceiptDialog::load(QPointer<ReceiptDialog> dialog, Providers& providers,
                                  std::string saleId)
{
    std::optional<SaleReceiptRecord> receipt;
    try {
        // A named local, so that the loader lives in the coroutine's frame until its load has
        // finished.
        const SaleReceiptLoader loader = providers.read(saleReceiptLoaderProvider);
        receipt = co_await loader.load(providers, std::move(saleId));
    } catch (...) {
        // The indicator stays; the dialog can still be dismissed.
        co_return;
    }
    if (dialog)
        dialog->fill(*receipt);
}

// Meant to run once per dialog: it appends a new scroll area to the content and does not clear an
// earlier one.
void ReceiptDialog::fill(const SaleReceiptRecord& receipt)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const Sale& sale = receipt.sale;
    setTitle(l.receiptTitle(QString::fromStdString(sale.number())));
    m_loading->hide();

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const Letterhead& top = receipt.letterhead;
    if (const auto name = shown(top.businessName))
        column->addWidget(centred(*name, TextRole::titleLarge, "receipt-business"));
    if (const auto header = shown(top.header))
        column->addWidget(centred(*header, TextRole::bodyMedium, "receipt-header"));
    // The separator stays even when the location or the register has no name; the missing side is
    // simply empty.
    const QString place = nameIsolated(shown(top.locationName).value_or(QString())) +
        QStringLiteral(" · ") + nameIsolated(shown(top.registerName).value_or(QString()));
    column->addWidget(centred(place, TextRole::bodyMedium, "receipt-place"));
    // The count is taken as milliseconds since the epoch and turned into the till's local day: a
    // sale at 23:30 UTC is dated the next day on a till two hours ahead.
    const QDate day = QDateTime::fromMSecsSinceEpoch(sale.occurredAt().time_since_epoch().count())
                          .toLocalTime()
                          .date();
    column->addWidget(centred(longDate(l, day), TextRole::bodyMedium, "receipt-date"));

    column->addWidget(divider());
    for (const SaleLine& line : receipt.lines)
        column->addWidget(lineRow(l, line, receipt.lots));

    column->addWidget(divider());
    column->addWidget(totalRow(l.subtotal(), sale.subtotal(), QStringLiteral("receipt-subtotal")));
    // The discount is stored as a positive amount and negated for display, so 150 appears as -150.
    // Without a discount the row is left out, while tax and total are always listed.
    if (sale.discountTotal() > 0)
        column->addWidget(
            totalRow(l.discount(), -sale.discountTotal(), QStringLiteral("receipt-discount")));
    column->addWidget(totalRow(l.tax(), sale.taxTotal(), QStringLiteral("receipt-tax")));
    column->addWidget(totalRow(l.total(), sale.total(), QStringLiteral("receipt-total"), true));
    if (receipt.approverName) {
        auto* approver = new ThemedText(
            l.approvedBy(nameIsolated(QString::fromStdString(*receipt.approverName))),
            TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant));
        approver->setObjectName(QStringLiteral("receipt-approver"));
        column->addWidget(approver, 0, Qt::AlignTrailing);
    }

    column->addWidget(divider());
    const MethodNames names = methodNames(l);
    for (const SalePayment& payment : receipt.payments)
        column->addWidget(totalRow(methodName(names, payment.method()), payment.amount(),
                                   QStringLiteral("receipt-payment-%1").arg(payment.position())));
    // Tested for presence, not for size: a sale without a tendered amount gets no row, yet the
    // change row below is always added.
    if (sale.tendered())
        column->addWidget(
            totalRow(l.receiptTendered(), *sale.tendered(), QStringLiteral("receipt-tendered")));
    column->addWidget(totalRow(l.change(), sale.changeGiven(), QStringLiteral("receipt-change")));
    if (const auto footer = shown(top.footer)) {
        column->addSpacing(12);
        column->addWidget(centred(*footer, TextRole::bodyMedium, "receipt-footer"));
    }
    column->addStretch(1);

    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    scroll->setMaximumHeight(bodyHeight);
    // Read after all rows are in, as the hint depends on them. A page 300 high gets a minimum of
    // 300; one of 900 is held at 440 by both limits and scrolls.
    scroll->setMinimumHeight(std::min(bodyHeight, page->sizeHint().height()));
    content()->addWidget(scroll);
    // At once: added to a shown dialog, it would otherwise appear one event-loop turn later.
    scroll->show();

    m_print->show();
    m_newSale->show();
    m_newSale->setFocus();
}

// The flag is set before the wait, so a second press during a running print already asks for a
// copy. With wasPrinted false the first press sends reprint = false and later ones true, even if
// the first failed. printDocument reports failures itself, so its outcome is not used.
QCoro::Task<> ReceiptDialog::print()
{
    const bool reprint = std::exchange(m_printed, true);
    SaleReceipt request{.id = m_saleId, .reprint = reprint};
    co_await printDocument(this, m_providers, std::move(request));
}

QCoro::Task<> showSaleReceipt(QWidget* owner, Providers& providers, CompletedSale sale)
{
    // Guarded before the first wait, since the owner may be deleted during any of the waits below.
    const QPointer<QWidget> shown(owner);
    // One cash row above zero is enough: 500 in cash and 700 by card asks for the drawer, a sale
    // paid by card alone does not.
    const bool cashTaken = std::ranges::any_of(sale.settled.rows, [](const core::PaymentRow& row) {
        return core::isCash(row.method) && row.amount > 0;
    });
    bool autoPrint = false;
    try {
        autoPrint = (co_await afterSalePrinting(providers)).autoPrint;
    } catch (...) {
        // afterCashDocument says so; without settings nothing printed by itself.
    }
    std::optional<PrintRequest> receipt = SaleReceipt{.id = sale.saleId};
    co_await afterCashDocument(shown, providers, cashTaken, std::move(receipt));
    if (!shown)
        co_return;
    // autoPrint stands for an attempt, not a success: with automatic printing on, the first press
    // in the dialog already makes a copy.
    auto* dialog = new ReceiptDialog(shown, providers, sale.saleId, autoPrint);
    co_await dialog->run();
}

} // namespace pos::app
