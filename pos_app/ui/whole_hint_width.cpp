// The width a field's whole hint needs, from the field's own size hint.
#include "pos_app/ui/whole_hint_width.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace pos::app {

int wholeHintWidth(const QLineEdit& field)
{
    const QFontMetrics metrics = field.fontMetrics();
    const int chrome = field.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return metrics.horizontalAdvance(field.placeholderText()) + chrome;
}

} // namespace pos::app
