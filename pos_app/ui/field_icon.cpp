// Field marks that follow the theme.
#include "pos_app/ui/field_icon.h"

#include "pos_app/ui/palette_tint.h"

#include <QAction>
#include <QIcon>
#include <QStyle>

namespace pos::app {

QAction* addFieldIcon(QLineEdit* field, const QIcon& icon, QLineEdit::ActionPosition position)
{
    QAction* action = field->addAction(QIcon(), position);
    setFieldIcon(action, field, icon);
    return action;
}

void setFieldIcon(QAction* action, QLineEdit* field, const QIcon& icon)
{
    // Drawn at the size the field shows its marks at, so it is not scaled into a blur.
    const int size = field->style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, field);
    keepTinted(action, field, icon, size, QPalette::Text,
               [action](const QIcon& tinted) { action->setIcon(tinted); });
}

} // namespace pos::app
