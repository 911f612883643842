// What a write holds of a loaded screen: every button and box its loader shows now.
#pragma once

#include <QList>

class QWidget;

namespace pos::app {

// Every button and check box under `area` (none when it is gone), for ScreenWrite's hold: the
// reload after a write makes new ones, so the hold asks again at each press.
QList<QWidget*> buttonsIn(const QWidget* area);

} // namespace pos::app
