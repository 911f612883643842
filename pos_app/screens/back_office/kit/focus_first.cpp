// Focusing a loaded form's first field.
#include "pos_app/screens/back_office/kit/focus_first.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace pos::app {

void focusWhenShown(QWidget* field)
{
    // Queued: the form is made before the loader shows it, and a hidden field keeps no focus.
    QMetaObject::invokeMethod(
        field,
        [shown = QPointer<QWidget>(field)] {
            if (shown)
                shown->setFocus();
        },
        Qt::QueuedConnection);
}

} // namespace pos::app
