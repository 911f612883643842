// Return dialog: the typed quantities, the refund they give, and the road that records them.
#include "pos_app/screens/sales/return_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sales/approval_step.h"
#include "pos_app/screens/sales/void_dialog.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_context.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/whole_placeholder.h"
#include "pos_core/money.h"
#include "pos_core/payments.h"
#include "pos_core/rule_violation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

// Turns the quantities typed against a sale's lines into return requests, previews their refund
// and records them. returnRequests() and previewReturn() work on plain values without the dialog;
// both the live total and complete() go through them, so the amount shown and the amount checked
// follow the same rules. complete() validates the form, then waits in turn for the services, the
// approval threshold, an approval if needed, the open shift and the write. The dialog can
// disappear during those waits, so that part works on local copies and a guarded pointer, and
// afterReturn() continues from the page.
constexpr int contentWidth = 480;
constexpr int reasonLimit = 255;

bool isQuantityText(const QString& text)
{
    // "2" and "0.125" pass; ".5", "1." and "1.2345" do not. The field's validator lets through
    // digits and points in any arrangement, so the full form is decided here.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]{1,3})?$"));
    return pattern.match(text).hasMatch();
}

QCoro::Task<> printSlip(QPointer<QWidget> page, Providers& providers, std::string returnId)
{
    PrintRequest slip = ReturnSlip{.id = std::move(returnId)};
    co_await printDocument(page, providers, std::move(slip));
}

// What follows a recorded return, whether or not its dialog is still there: the sync, the drawer
// for cash and the slip when printing is automatic, then the confirmation with its Print.
// Nothing here can make the return look unrecorded: the sync logs its failure, printing tells
// its own beside the confirmation.
QCoro::Task<> afterReturn(QPointer<QWidget> page, Providers& providers, CompletedReturn done,
                          AppLocalizations l)
{
    requestSync(providers);
    // The drawer opens only when cash is handed back: not for another method, nor for a return
    // that comes to zero.
    const bool kick = core::isCash(done.method) && done.total > 0;
    std::optional<PrintRequest> slip = ReturnSlip{.id = done.returnId};
    co_await afterCashDocument(page, providers, kick, std::move(slip));
    // The page may have been destroyed during the wait, which leaves nothing to show the message
    // on.
    if (!page)
        co_return;
    const QString text = l.returnDone({.number = QString::fromStdString(done.number),
                                       .amount = shownAmount(done.total),
                                       .method = methodName(methodNames(l), done.method)});
    SnackBar::of(page)->showMessage(text, l.printReceipt(), [page, &providers, id = done.returnId] {
        startTask(page, providers, printSlip(page, providers, id));
    });
}

} // namespace

// Gives nullopt when some text is malformed, an empty list when nothing is to be returned, and
// otherwise one request per line with a quantity. "2", "" and "0" on three lines give a single
// request; "2", "" and "1." give nullopt, because one bad text rejects the whole form.
ReturnRequests returnRequests(const StoreSaleView& sale,
                              const std::map<std::int64_t, QString>& quantities,
                              const std::map<std::int64_t, bool>& restock)
{
    std::vector<ReturnRequest> requests;
    for (const ReturnableLine& line : sale.lines) {
        const auto typed = quantities.find(line.lineNo);
        if (typed == quantities.end())
            continue;
        const QString text = typed->second.trimmed();
        if (text.isEmpty())
            continue;
        if (!isQuantityText(text))
            return std::nullopt;
        // Parsed only after the pattern has matched, so the parser sees nothing but digits with up
        // to three decimals.
        const core::Decimal quantity = core::Decimal::parse(text.toStdString());
        // "0" and "0.000" count as a blank field, so they neither record an empty line nor stop
        // the others.
        if (quantity.isZero())
            continue;
        const auto back = restock.find(line.lineNo);
        // A line without an entry in `restock` goes back to stock, matching the checkbox, which
        // starts out checked.
        requests.push_back(ReturnRequest{.lineNo = line.lineNo,
                                         .quantity = quantity,
                                         .restock = back == restock.end() || back->second});
    }
    return requests;
}

// Adds up what each requested line refunds: amounts of 500 and 250 give a total of 750. The result
// carries either a total or a message, not both, and an empty request list gives a total of 0
// without a message.
ReturnPreview previewReturn(const AppLocalizations& l, const StoreSaleView& sale,
                            const ReturnRequests& requests)
{
    if (!requests)
        return {.total = std::nullopt, .message = l.returnQuantityInvalid()};
    std::int64_t total = 0;
    for (const ReturnRequest& request : *requests) {
        const auto line = std::ranges::find(sale.lines, request.lineNo, &ReturnableLine::lineNo);
        if (line == sale.lines.end())
            continue;
        // The line itself decides whether the quantity can be taken. One refusal discards the sum
        // so far, so a partial refund is not shown as the whole.
        try {
            total += line->returns().take(request.quantity).amount;
        } catch (const core::RuleViolation&) {
            return {.total = std::nullopt, .message = errorMessage(l, std::current_exception())};
        }
    }
    return {.total = total, .message = std::nullopt};
}

ReturnDialog::ReturnDialog(QWidget* owner, Providers& providers, StoreSaleView sale)
    : ScreenDialog(owner,
                   AppLocalizations::of(owner).returnTitle(QString::fromStdString(sale.number)),
                   contentWidth),
      m_providers(providers), m_sale(std::move(sale)), m_page(pageWindow(owner))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(12);
    for (const ReturnableLine& line : m_sale.lines) {
        // Every line gets a restock entry, but one with nothing left gets no row. It then has no
        // quantity field either, and returnRequests() passes over it.
        m_restock[line.lineNo] = true;
        if (!line.left().isZero())
            lineColumn->addWidget(lineRow(line));
    }
    auto* scroll = verticalScroll(lines);
    // The lines scroll beyond this height, so a long sale does not push the reason, the method and
    // the total out of the dialog.
    scroll->setMaximumHeight(320);
    content()->addWidget(scroll);

    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("return-reason"));
    m_reason->setPlaceholderText(l.reasonLabel());
    m_reason->setAccessibleName(l.reasonLabel());
    m_reason->setMaxLength(reasonLimit);
    content()->addWidget(m_reason);
    content()->addWidget(new ThemedText(l.refundMethodLabel(), TextRole::labelLarge));
    content()->addWidget(methodChoice());
    m_total = new TotalRow(l.refundTotal(), 0, true);
    m_total->setObjectName(QStringLiteral("refund-total"));
    content()->addWidget(m_total);
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("return-error"));
    content()->addWidget(m_error);

    addAction(l.cancel(), "return-cancel", false, [this] { reject(); });
    addAction(l.completeReturn(), "return-complete", true, [this] { complete(); });
}

QWidget* ReturnDialog::lineRow(const ReturnableLine& line)
{
    const AppLocalizations l = AppLocalizations::of(parentWidget() ? parentWidget() : this);
    auto* row = new QWidget;
    auto* name = new ThemedText(QString::fromStdString(line.name), TextRole::bodyLarge);
    name->setMaxLines(0); // a product's whole name, on as many lines as it takes
    auto* left = new ThemedText(l.returnLeft(formatQuantity(line.left())), TextRole::bodySmall,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name);
    texts->addWidget(left);

    auto* quantity = new QLineEdit;
    quantity->setObjectName(QStringLiteral("return-%1").arg(line.lineNo));
    quantity->setPlaceholderText(l.returnQuantityLabel());
    quantity->setAccessibleName(l.returnQuantityLabel());
    // Narrow, yet never narrower than "Quantity": a least width above the most makes both it.
    quantity->setMaximumWidth(96);
    keepPlaceholderWhole(quantity, 96);
    // Only digits and the point can be typed; the form is checked on the whole text.
    quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), quantity));
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // An error from an earlier attempt may no longer apply once a quantity changes, so it is
    // cleared before the total is worked out again.
    connect(quantity, &QLineEdit::textChanged, this, [this] {
        m_error->setText(std::nullopt);
        showPreview();
    });
    // requests() reads the typed texts through this map, keyed by line number. The row owns the
    // field; the map merely points to it.
    m_quantities[line.lineNo] = quantity;

    auto* restock = new QCheckBox(l.returnRestock());
    restock->setObjectName(QStringLiteral("return-restock-%1").arg(line.lineNo));
    restock->setChecked(true);
    connect(restock, &QCheckBox::toggled, this,
            [this, lineNo = line.lineNo](bool on) { m_restock[lineNo] = on; });

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(quantity, 0, Qt::AlignVCenter);
    layout->addWidget(restock, 0, Qt::AlignVCenter);
    return row;
}

QWidget* ReturnDialog::methodChoice()
{
    const AppLocalizations l = AppLocalizations::of(parentWidget() ? parentWidget() : this);
    auto* choice = new QWidget;
    choice->setObjectName(QStringLiteral("refund-method"));
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(choice);
    group->setExclusive(true);
    for (const auto& [method, label] : methodNames(l)) {
        auto* segment =
            segmentButton(label, QStringLiteral("refund-method-") + QString::fromStdString(method));
        // The button matching m_method starts checked, so the choice shown is the one recorded if
        // nobody touches it. The exclusive group unchecks the previous button on a click.
        segment->setChecked(method == m_method);
        connect(segment, &QPushButton::clicked, this, [this, method] { m_method = method; });
        group->addButton(segment);
        // Each as wide as its label: equal shares would cut "Mobile money" on a phone.
        row->addWidget(segment);
    }
    row->addStretch(1);
    return choice;
}

ReturnRequests ReturnDialog::requests() const
{
    std::map<std::int64_t, QString> typed;
    for (const auto& [lineNo, field] : m_quantities)
        typed[lineNo] = field->text();
    return returnRequests(m_sale, typed, m_restock);
}

void ReturnDialog::showPreview()
{
    // The preview's message is left out on purpose while typing: on the way to "2.5" the text "2."
    // is invalid for a moment and the total simply drops to 0. complete() shows the message.
    const ReturnPreview preview = previewReturn(AppLocalizations::of(this), m_sale, requests());
    m_total->setAmount(preview.total.value_or(0));
}

QCoro::Task<> ReturnDialog::complete()
{
    if (busy())
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    const ReturnRequests asked = requests();
    const ReturnPreview preview = previewReturn(l, m_sale, asked);
    // The checks down to the reason return before setBusy(true), so the form stays open for
    // correction.
    if (preview.message || !preview.total) {
        m_error->setText(preview.message.value_or(l.returnQuantityInvalid()));
        co_return;
    }
    // previewReturn() gives a message for an unset `asked`, so past the check above it holds a
    // list and can be dereferenced.
    if (asked->empty()) {
        m_error->setText(l.returnNothing());
        co_return;
    }
    if (m_reason->text().trimmed().isEmpty()) {
        m_error->setText(l.reasonRequired());
        co_return;
    }
    // Busy from the first wait to the end, the approval included: a second press while the
    // threshold is read or the manager types their PIN would record the return twice.
    const QPointer<ReturnDialog> self(this);
    setBusy(true);
    m_error->setText(std::nullopt);
    // What the later steps need is copied out of the members before the first wait, because the
    // dialog may be destroyed during it. From then on `self` tells whether the dialog can still be
    // touched.
    Providers& providers = m_providers;
    const QPointer<QWidget> page = m_page;
    std::vector<ReturnRequest> lines = *asked;
    std::string reason = m_reason->text().toStdString();
    std::string method = m_method;
    std::string saleId = m_sale.saleId;
    CompletedReturn done;
    try {
        // Called inside the try, so that a missing session ends up in the dialog's error text like
        // other refusals.
        std::string staffId = signedInStaffId(providers);
        const auto services = co_await settledValue(providers, posServicesProvider);
        const std::int64_t threshold = co_await services->records().refundApprovalThreshold();
        std::optional<std::string> approverId;
        // Strictly above: with a threshold of 5000, a refund of 5000 goes through and one of 5001
        // needs the permission or an approver.
        if (*preview.total > threshold) {
            const ApprovalStep approval =
                co_await approveUnlessHeld(this, providers, *services, staffId, "returns.approve",
                                           {.title = l.refundApprovalTitle(),
                                            .body = l.refundApprovalBody(),
                                            .dismiss = l.cancel()});
            // Nothing has been recorded yet. A cancelled approval unlocks the form with its
            // entries intact; if the dialog is gone, there is nothing to unlock.
            if (approval.cancelled || !self) {
                if (self)
                    self->setBusy(false);
                co_return;
            }
            approverId = approval.approverId;
        }
        // The shift is read after the approval, which can take a while, so the return gets the
        // shift that is open now. This is also the last point where a closed dialog stops the
        // return.
        auto shift = co_await settledValue(providers, openShiftProvider);
        if (!self)
            co_return; // the page went away before anything was recorded
        if (!shift)
            throw core::RuleViolation(core::rule_code::shiftClosed);
        CompleteReturnRequest request{.approverId = std::move(approverId),
                                      .lines = std::move(lines),
                                      .reason = std::move(reason),
                                      .refundMethod = std::move(method),
                                      .saleId = std::move(saleId),
                                      .shift = std::move(*shift),
                                      .staffId = std::move(staffId)};
        // Once this succeeds the return exists, so a vanished dialog no longer ends the work: the
        // steps that follow have to run either way.
        done = co_await services->records().completeReturn(std::move(request));
    } catch (...) {
        // Failures from the waits above and rule refusals both land here. The dialog is unlocked
        // with its fields as they were, so the return can be tried again.
        if (self) {
            self->setBusy(false);
            self->m_error->setText(errorMessage(l, std::current_exception()));
        }
        co_return;
    }
    // Recorded: the dialog closes and confirms whatever the sync, drawer or printer do next.
    if (self) {
        self->setBusy(false);
        self->accept();
    }
    // Uses locals only, because the dialog may already be gone after accept().
    co_await afterReturn(page, providers, std::move(done), l);
}

} // namespace pos::app
