// The small pill that shows a count beside a row or on an icon.
#pragma once

#include <QString>

class QWidget;

namespace pos::app {

// `height` 20 beside text, 16 on an icon.
QWidget* makeCountBadge(const QString& count, int height = 20);

} // namespace pos::app
