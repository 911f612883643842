// The dialog after a recorded delivery.
#include "pos_app/screens/back_office/stock/delivery_done_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/themed_text.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Builds a one-button message about a recorded delivery and shows it as an awaitable step.
// showDeliveryDone creates the dialog, waits for its run to end and drops the answer, so its
// caller learns only that the message is over.
DeliveryDoneDialog::DeliveryDoneDialog(QWidget* owner, const QString& number, std::size_t lines,
                                       const QString& location)
    : ResultDialog(owner, AppLocalizations::of(owner).receiveDone(number), 380)
{
    setObjectName(QStringLiteral("delivery-done"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* text = new ThemedText(
        l.receiveDoneHelp({.count = static_cast<std::int64_t>(lines), .location = location}),
        TextRole::bodyLarge, ColorRef::role(&ColorScheme::onSurface));
    text->setObjectName(QStringLiteral("delivery-done-text"));
    text->setMaxLines(0);
    content()->addWidget(text);
    // OK has the focus from the start, so the keyboard alone can close the message.
    addAction(l.ok(), "delivery-done-ok", true, [this] { finish(true); })->setFocus();
}

QCoro::Task<> showDeliveryDone(QWidget* owner, QString number, std::size_t lines, QString location)
{
    co_await (new DeliveryDoneDialog(owner, number, lines, location))->run();
}

} // namespace pos::app
