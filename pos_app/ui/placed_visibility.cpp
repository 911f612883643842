// Shows placed widgets only.
#include "pos_app/ui/placed_visibility.h"

#include <QWidget>

namespace pos::app {

void setShownWhenPlaced(QWidget* widget, bool shown)
{
    if (!shown)
        widget->hide();
    else if (widget->parentWidget())
        widget->show();
}

} // namespace pos::app
