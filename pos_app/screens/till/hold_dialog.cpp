// Hold dialog and the hold road.
#include "pos_app/screens/till/hold_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/cart_write_guard.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/till_context.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Asks for an optional label and parks the current cart under it as a held sale. The dialog gives
// back only the text; holdCurrentCart then makes scans wait, writes the sale to the records and
// empties the cart once that write has succeeded. When the write fails, the error goes to the
// snack bar and the cart keeps its lines.
constexpr int contentWidth = 340;

QString counterText(const QString& text)
{
    // size() counts UTF-16 units, as the field's maximum length does, so the two agree at the
    // limit. An empty field shows 0/60, and one emoji outside the basic plane adds 2.
    return QStringLiteral("%1/%2").arg(text.size()).arg(HoldDialog::labelLimit);
}

} // namespace

HoldDialog::HoldDialog(QWidget* owner)
    : ResultDialog(owner, AppLocalizations::of(owner).holdTitle(), contentWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* caption = new ThemedText(l.holdLabel(), TextRole::labelMedium,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_label = new QLineEdit;
    m_label->setObjectName(QStringLiteral("hold-label"));
    m_label->setAccessibleName(l.holdLabel());
    m_label->setMaxLength(labelLimit);
    m_counter = new ThemedText(counterText(QString()), TextRole::bodySmall,
                               ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_counter->setObjectName(QStringLiteral("hold-counter"));
    connect(m_label, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_counter->setText(counterText(text)); });
    onEnter(m_label, [this] { finish(m_label->text()); });
    auto* field = new QVBoxLayout;
    field->setSpacing(4);
    field->addWidget(caption);
    field->addWidget(m_label);
    field->addWidget(m_counter, 0, Qt::AlignTrailing);
    content()->addLayout(field);

    addAction(l.cancel(), "hold-cancel", false, [this] { reject(); });
    addAction(l.holdButton(), "hold-confirm", true, [this] { finish(m_label->text()); });
    m_label->setFocus();
}

QCoro::Task<> holdCurrentCart(QWidget* owner, Providers& providers)
{
    const QPointer<QWidget> shown(owner);
    if (providers.read(cartProvider).items.empty())
        co_return;
    const auto typed = co_await (new HoldDialog(owner))->run();
    // An empty label still means hold; only a cancel gives no value. Nothing is held either when
    // the owner went away during the wait.
    if (!typed || !shown)
        co_return;
    const QString trimmed = typed->trimmed();
    // Scans while the cart is written wait, so they are neither held nor cleared away.
    const CartWriteGuard guard(providers);
    try {
        const TillContext till = co_await tillContext(providers);
        // The cart is read only now, after the waits, so lines added while the dialog was open are
        // held too. A label of nothing but blanks counts as none.
        HoldCartRequest request{
            .cart = providers.read(cartProvider),
            .label = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toStdString()),
            .shift = till.shift,
            .staffId = till.staff.userId,
            .staffName = till.staff.name,
        };
        co_await till.services->records().holdCart(std::move(request));
    } catch (...) {
        if (shown)
            SnackBar::of(shown)->showMessage(
                errorMessage(AppLocalizations::of(shown), std::current_exception()));
        co_return;
    }
    // Reached only after holdCart has succeeded. The guard is still in force here, so what is
    // cleared is what was written.
    providers.notifier(cartProvider).clear();
    requestSync(providers);
}

} // namespace pos::app
