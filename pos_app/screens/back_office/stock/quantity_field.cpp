// The quantity field of the stock lines.
#include "pos_app/screens/back_office/stock/quantity_field.h"

#include "pos_app/ui/whole_placeholder.h"

#include <QLineEdit>

namespace pos::app {

QLineEdit* quantityField(const QString& key, const QString& label, const QString& text,
                         bool signedQuantity)
{
    constexpr int width = 130;
    auto* field = new QLineEdit(text);
    field->setObjectName(key);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    // Figures are typed left to right in every language, so a minus stays in front.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignRight);
    field->setInputMethodHints(signedQuantity ? Qt::ImhPreferNumbers : Qt::ImhFormattedNumbersOnly);
    // One width down the column, widened where a language's placeholder needs more (and the
    // least width raises the most with it).
    field->setMaximumWidth(width);
    keepPlaceholderWhole(field, width);
    return field;
}

} // namespace pos::app
