// The buttons a write holds.
#include "pos_app/screens/back_office/kit/held_buttons.h"

#include <QAbstractButton>
#include <QWidget>

namespace pos::app {

QList<QWidget*> buttonsIn(const QWidget* area)
{
    QList<QWidget*> held;
    if (area)
        for (QAbstractButton* button : area->findChildren<QAbstractButton*>())
            held << button;
    return held;
}

} // namespace pos::app
