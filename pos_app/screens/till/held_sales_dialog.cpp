// Held-sales dialog and the take of one held sale.
#include "pos_app/screens/till/held_sales_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/cart_write_guard.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/till_context.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Lists the open held sales with Resume and Discard on each row and carries out the one pressed.
// showList rebuilds the rows when the provider reports a change, and take refuses a press while
// another take runs or when a resume would meet a filled cart. The work itself is in runTake, a
// static coroutine that holds the dialog by QPointer, because the dialog may be gone before it
// ends. It takes the sale from the records first and sets the cart only after that has succeeded.
constexpr int contentWidth = 420;

} // namespace

HeldSalesDialog::HeldSalesDialog(QWidget* owner, Providers& providers)
    : ScreenDialog(owner, AppLocalizations::of(owner).heldSalesTitle(), contentWidth),
      m_providers(providers), m_rows(new QVBoxLayout), m_message(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    content()->addLayout(m_rows);
    m_message->setObjectName(QStringLiteral("held-message"));
    content()->addWidget(m_message);
    addAction(l.back(), "held-back", false, [this] { accept(); });
    m_subscription = providers.listen(heldSalesProvider, [this] { showList(); });
    showList();
}

void HeldSalesDialog::showList()
{
    // While the list is read again the rows shown stay.
    if (m_providers.read(heldSalesProvider).isLoading() && m_rows->count() > 0)
        return;
    // takeAt hands over only the layout item. The row widget still belongs to the dialog, so it
    // has to be hidden and deleted separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide(); // a button of it may be the one whose click is running
            row->deleteLater();
        }
        delete item;
    }
    const auto* held = m_providers.read(heldSalesProvider).dataOrNull();
    if (!held || held->empty()) {
        auto* none = new ThemedText(AppLocalizations::of(this).noHeldSales(), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
        none->setObjectName(QStringLiteral("held-none"));
        addRow(none);
        return;
    }
    for (const HeldSale& sale : *held)
        addRow(entry(sale));
}

void HeldSalesDialog::addRow(QWidget* row)
{
    m_rows->addWidget(row);
    // At once, not on the next turn of the event loop: the old rows are gone already.
    row->show();
}

QWidget* HeldSalesDialog::entry(const HeldSale& held)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString id = QString::fromStdString(held.id());
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("held-") + id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The count is read as milliseconds since the epoch and shown in local time. It serves as the
    // title only of a sale held without a label.
    const QTime created =
        QDateTime::fromMSecsSinceEpoch(held.createdAt().time_since_epoch().count())
            .toLocalTime()
            .time();
    auto* title = new ThemedText(held.label() ? QString::fromStdString(*held.label())
                                              : timeOfDay(AppLocalizations::of(this), created),
                                 TextRole::titleMedium);
    title->setObjectName(QStringLiteral("held-title-") + id);
    title->setMaxLines(1);
    texts->addWidget(title);
    const QString cashier = nameIsolated(QString::fromStdString(held.staffName()));
    // Lines that do not read are not counted as none: the cashier alone is said.
    const std::optional<int> lines = heldLineCount(held);
    auto* subtitle =
        new ThemedText(lines ? l.heldSaleSubtitle({.cashier = cashier, .count = *lines}) : cashier,
                       TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("held-subtitle-") + id);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto* discard =
        themedButton(QStringLiteral("held-discard-") + id, l.discard(), ButtonLook::text);
    auto* resume =
        themedButton(QStringLiteral("held-resume-") + id, l.resume(), ButtonLook::filled);
    // Each lambda keeps its own copy of the sale, because the list this reference points into may
    // be replaced while the row is still there to be pressed.
    connect(discard, &QPushButton::clicked, this, [this, held] { take(held, false); });
    connect(resume, &QPushButton::clicked, this, [this, held] { take(held, true); });
    layout->addWidget(discard, 0, Qt::AlignVCenter);
    layout->addWidget(resume, 0, Qt::AlignVCenter);
    return row;
}

void HeldSalesDialog::take(const HeldSale& held, bool resume)
{
    if (busy())
        return;
    // Discarding does not touch the cart, so it is allowed with a filled one. This check answers
    // at once, before any work; runTake repeats it after its waits.
    if (resume && !m_providers.read(cartProvider).items.empty()) {
        setMessage(AppLocalizations::of(this).cartNotEmpty());
        return;
    }
    // Set before the coroutine starts, so that a second press already finds the dialog busy.
    // runTake clears it on success and on failure alike.
    setBusy(true);
    runTake(this, m_providers, held, resume);
}

QCoro::Task<> HeldSalesDialog::runTake(QPointer<HeldSalesDialog> dialog, Providers& providers,
                                       HeldSale held, bool resume)
{
    // While the held cart is rebuilt, a scan waits and then joins the resumed cart.
    std::optional<CartWriteGuard> guard;
    // Only a resume writes the cart, so a discard leaves scans running. Being a local of the
    // coroutine, the guard is released however the coroutine ends, early return included.
    if (resume)
        guard.emplace(providers);
    std::optional<QString> message;
    bool done = false;
    try {
        const TillContext till = co_await tillContext(providers);
        ResumedCart resumed;
        if (resume) {
            resumed =
                co_await resumedCart(till.services->database(), till.services->pharmacy(), held);
            // Another road may have filled the cart meanwhile; this sale must not replace it.
            if (!providers.read(cartProvider).items.empty())
                message = dialog ? AppLocalizations::of(dialog).cartNotEmpty() : QString();
        }
        // A message set by now means the cart was found filled. With the dialog gone it is an
        // empty text rather than no value, so the sale is still left in place and the cart
        // untouched.
        if (!message) {
            // The records come before the cart: if takeHeld throws, the cart has not been changed
            // and the same sale is not in both places.
            co_await till.services->records().takeHeld(held, resume, till.staff.userId);
            if (resume)
                providers.notifier(cartProvider).setState(resumed.cart);
            requestSync(providers);
            done = true;
            // The resume has succeeded even so. With 2 lines dropped, the cart holds the rest and
            // the message names the 2.
            if (resumed.dropped > 0 && dialog)
                message = AppLocalizations::of(dialog).heldItemsDropped(resumed.dropped);
        }
    } catch (...) {
        if (dialog)
            message = errorMessage(AppLocalizations::of(dialog), std::current_exception());
    }
    // Past this point the dialog is used directly; there is no further wait in which it could go
    // away.
    if (!dialog)
        co_return;
    dialog->setBusy(false);
    // A message takes precedence over closing, so a refusal, an error or the count of dropped
    // lines can be read. A finished discard closes nothing either, which lets the person go on
    // with the other sales.
    if (message)
        dialog->setMessage(message);
    else if (done && resume)
        dialog->accept();
}

void HeldSalesDialog::setMessage(const std::optional<QString>& message)
{
    m_message->setText(message);
}

} // namespace pos::app
