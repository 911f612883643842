// The quantity dialog of a scanned line.
#include "pos_app/screens/back_office/stock/quantity_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Asks for one quantity and answers it as plain text, with Enter and OK sharing one handler.
constexpr int dialogWidth = 320;

} // namespace

QuantityDialog::QuantityDialog(QWidget* owner, const QString& title, const QString& initial)
    : ResultDialog(owner, title, dialogWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* field = new QLineEdit(initial);
    field->setObjectName(QStringLiteral("line-quantity"));
    field->setPlaceholderText(l.quantityLabel());
    field->setAccessibleName(l.quantityLabel());
    // The hint only picks the on-screen keyboard; the validator is what holds back other keys.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The signs of every language's quantities: a decimal comma or point, and groups.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9., ]*")), field));
    // With everything selected, the first figure typed replaces the old count: 5 over "12" gives
    // "5", not "125".
    field->selectAll();
    content()->addWidget(captioned(l.quantityLabel(), field));
    // The validator also lets through an empty field or "1,,2", so whoever takes the answer must
    // still read it as a quantity.
    const auto answer = [this, field] { finish(field->text()); };
    onEnter(field, answer);
    addAction(l.cancel(), "quantity-cancel", false, [this] { reject(); });
    addAction(l.ok(), "quantity-ok", true, answer);
    field->setFocus();
}

} // namespace pos::app
